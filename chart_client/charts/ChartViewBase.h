// The form view the first-visit and the return-visit chart views share: the
// patient header, the date boxes, the fee boxes with their preset lists and
// fixed charges, the optional items built from the chart's template, the
// save and close commands, the keys, hints and speech. The form's rules are
// the model's; this class builds the controls and passes events on.
#pragma once

#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "ChartFormModel.h"
#include "ChartTextBox.h"
#include "ChartViewHost.h"
#include "DovraDoc.h"
#include "PaneView.h"
#include "ViewCommands.h"
#include "ZvButton.h"
#include "ZvFormViewBase.h"
#include "ZvIntegerEdit.h"
#include "ZvVIntegerComboBox.h"

class QLabel;
class QFrame;

class CChartViewBase : public CZvFormViewBase, public IPaneView, public IRecordView, public IViewCommands {
 public:
  // Control IDs of the form.
  enum : int {
    kIdYear = 1000,
    kIdName = 1001,
    kIdSex = 1002,
    kIdAge = 1003,
    kIdRh = 1005,
    kIdMonth = 1006,
    kIdDay = 1007,
    kIdCursor = 1033,
    kIdItemEdit = 1044,
    kIdFixedFrame = 1045,
    kIdSave = 1046,
    kIdBlood = 1049,
    kIdClose = 1050,
    kIdComplaint = 1051,
  };
  static constexpr const char* kSavedSpeech = "保存しました。";
  static constexpr const char* kCloseQuestion = "保存しますか？";

  CChartViewBase(ChartFormModel::Kind kind, unsigned templateId, CDovraDoc& document, IChartViewHost& host,
                 QWidget* parent = nullptr);
  // A view that owns its host.
  CChartViewBase(ChartFormModel::Kind kind, unsigned templateId, CDovraDoc& document,
                 std::unique_ptr<IChartViewHost> host, QWidget* parent = nullptr);
  ~CChartViewBase() override;

  // A stored chart, or a new chart of a template, in a frame of its own.
  void ShowRecord(const CPerson& person, const CIniDovraData* firstVisit, const CDovraDataBase& chart);
  void StartNewRecord(const CPerson& person, const CIniDovraData* firstVisit, int templateId);

  void OnInitialUpdate() override;
  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override;

  // Saves with the user: store, tell the other views, speak. False when
  // nothing was stored or the tree could not follow.
  bool DoSave();
  bool Save();
  // The save command (button, Ctrl+S) and the close command.
  void OnSaveCommand();
  void OnCloseCommand();
  // The receipt dialog for this chart (the program's message 1064).
  void OnOpenReceiptDlg();
  void SpeakScreen();
  void NameScreen(bool fromThisWindow);

  // IRecordView
  void CollectValues() override { m_model.Collect(FormValues()); }
  bool IsModified() const override { return m_model.IsModified(); }
  bool HasUnsavedEdits() override {
    CollectValues();
    return IsModified();
  }
  bool SaveEdits() override { return DoSave(); }

  // IViewCommands: the menu of a chart's own window (save, close, the
  // guide and the edit commands); in the data pane the main menu's stand.
  bool CommandState(unsigned id, bool& enabled) override;
  void RunCommand(unsigned id) override;

  bool PreTranslateKey(QKeyEvent* event) override;

  const ChartFormModel& Model() const { return m_model; }
  ChartFormModel& Model() { return m_model; }
  bool IsOwnWindow() const { return m_bOwnWindow; }
  CZvVIntegerComboBox& FeeBox(int fee) { return m_fee[static_cast<std::size_t>(fee)]; }
  CZvIntegerEdit& DateBox(int part);  // 0 year, 1 month, 2 day
  const std::vector<QPointer<CChartTextBox>>& OptionalEdits() const { return m_itemEdits; }
  CChartTextBox* ComplaintBox() { return m_pComplaint; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void OpenInOwnWindow(const std::function<void()>& load);
  void CreateOptionalItems();
  void FillForm();
  ChartFormValues FormValues() const;
  void OnFocusChanged(QWidget* old, QWidget* now);
  void OnFeeLeft(int fee);
  bool OnFixedChargeKey(QKeyEvent* event);
  void FocusDayBox();
  void LayOutItems();
  void CloseOwnFrame();
  int CommandOf(int firstVisitId, int returnVisitId) const;

  // The patient and first-visit chart a selected chart belongs to.
  bool SelectedOwners(const CDovraDataBase& chart, CPerson& person, CIniDovraData& firstVisit);

  std::unique_ptr<IChartViewHost> m_ownedHost;
  CDovraDoc& m_doc;
  IChartViewHost& m_host;
  ChartFormModel m_model;
  bool m_bOwnWindow = false;
  bool m_bInitialized = false;
  bool m_bFocusInside = false;  // the focus is on the view or one of its fields

  QLabel* m_pName = nullptr;
  QLabel* m_pSex = nullptr;
  QLabel* m_pAge = nullptr;
  QLabel* m_pRh = nullptr;
  QLabel* m_pBlood = nullptr;
  CZvIntegerEdit m_year, m_month, m_day;
  std::array<CZvVIntegerComboBox, 3> m_fee;
  CChartTextBox* m_pComplaint = nullptr;
  CZvButton m_btnSave;
  CZvButton m_btnClose;
  QFrame* m_pCursor = nullptr;
  QFrame* m_pFixedFrame = nullptr;
  QLabel* m_pItemLabel = nullptr;
  std::vector<QPointer<QLabel>> m_itemLabels;
  std::vector<QPointer<CChartTextBox>> m_itemEdits;
  int m_nItemsBottom = 0;
};
