// The patient form (form 101): a patient's personal data shown, typed,
// checked and saved, with a label and edit box for every item the patient
// template adds. It stands in the data pane of the main split frame for the
// patient selected in the tree, or in a frame of its own for one patient or
// a new one. What it checks and stores is PersonFormModel's; this class
// keeps the controls, the keys, the speech and the server calls.
#pragma once

#include <QLabel>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "DovraDoc.h"
#include "PaneView.h"
#include "PersonFormModel.h"
#include "PersonalViewHost.h"
#include "ViewCommands.h"
#include "ZvButton.h"
#include "ZvEdit.h"
#include "ZvFormViewBase.h"
#include "ZvIntegerEdit.h"
#include "ZvVComboBox.h"

class QPlainTextEdit;

class CPersonalView : public CZvFormViewBase, public IPaneView, public IRecordView, public IViewCommands {
 public:
  static constexpr unsigned kTemplateId = 101;
  static constexpr int kIdCardNumber = 1004;
  static constexpr int kIdName = 1000;
  static constexpr int kIdFurigana = 1009;
  static constexpr int kIdPostalCode = 1020;
  static constexpr int kIdAddress1 = 1021;
  static constexpr int kIdAddress2 = 1022;
  static constexpr int kIdPhone = 1023;
  static constexpr int kIdPhone2 = 1032;
  static constexpr int kIdEmail = 1024;
  static constexpr int kIdYear = 1025;
  static constexpr int kIdMonth = 1006;
  static constexpr int kIdDay = 1007;
  static constexpr int kIdAge = 1026;
  static constexpr int kIdSex = 1034;
  static constexpr int kIdBlood = 1035;
  static constexpr int kIdRh = 1036;
  static constexpr int kIdJob = 1041;
  static constexpr int kIdIntroducer = 1028;
  static constexpr int kIdNote = 1029;
  static constexpr int kIdSave = 1046;
  static constexpr int kIdClose = 1050;
  static constexpr int kIdFrame = 1047;
  static constexpr int kIdMarker = 1033;
  static constexpr int kIdTemplateLabel = 1045;
  static constexpr int kIdTemplateEdit = 1044;
  static constexpr const char* kScreenName = "個人情報画面";
  static constexpr const char* kSaved = "保存しました。";
  // A new patient a link named by a card number the server does not give.
  static constexpr const char* kOtherCardNumber = "診察券番号%sは使えないため、診察券番号%sで登録しました。";

  CPersonalView(IPersonalViewHost& app, CDovraDoc& document, QWidget* parent = nullptr);
  ~CPersonalView() override;

  // Makes the view for the data pane of the split frame.
  static PaneViewFactory PaneFactory(IPersonalViewHost& app);

  // Own frame: one stored patient, a new one, or a new one with one item
  // preset (from the program link).
  void ShowRecord(const CPerson& person, bool hideWhileFilling, const std::string& label = std::string());
  bool StartNewRecord(int templateId);
  bool InitialUpdateNew(int templateId, const std::string& itemName, const std::string& text);

  void SetData(const CPerson& person);
  bool PrepareNewRecord(int templateId);
  // toRecord: form to record; else record to form.
  void ExchangeData(bool toRecord);
  bool Save();
  bool DoSave();
  void OnSave();
  void CloseView();
  void OnPostalCodeToAddress();
  void OnAddressToPostalCode();
  void OnSendMail();
  void OnReadRecord();
  void SpeakScreen();

  void OnInitialUpdate() override;
  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override;
  bool PreTranslateKey(QKeyEvent* event) override;

  // IPaneView, IRecordView, IViewCommands
  DataPaneView PaneKind() const override { return DataPaneView::kPerson; }
  void CollectValues() override { ExchangeData(true); }
  bool IsModified() const override { return m_model.modified; }
  bool HasUnsavedEdits() override {
    CollectValues();
    return IsModified();
  }
  bool SaveEdits() override { return DoSave(); }
  bool CommandState(unsigned id, bool& enabled) override;
  void RunCommand(unsigned id) override;

  const PersonFormModel& Model() const { return m_model; }
  bool OwnFrame() const { return m_bOwnFrame; }
  QWidget* Control(int id) const { return GetDlgItem(id); }
  // The generated edit boxes, in the order of the template items.
  const std::vector<QPlainTextEdit*>& OptionalEdits() const { return m_edits; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  QLabel* AddLabel(const char* text, int x, int y, int cx, bool right = true);
  PersonForm ReadForm() const;
  void ShowForm(const PersonForm& form);
  void FillJobs();
  bool AddJob(const std::string& text, bool append);
  void OnJobKillFocus();
  void CreateOptionalItems();
  void DestroyOptionalItems();
  void OnFocusChanged(QWidget* old, QWidget* now);
  void ShowAge();
  void Message(const std::string& text);
  void FocusDay();
  void SetFrameTitle(const std::string& title);
  void ShowOwnFrame();
  void TakeFocus();

  IPersonalViewHost& m_app;
  CDovraDoc& m_doc;
  PersonFormModel m_model;
  bool m_bOwnFrame = false;
  // The card number a link asked a new patient to have; "" for none.
  std::string m_linkedCardNumber;
  bool m_bInitialized = false;

  QLabel m_cardNumber;
  CZvEdit m_name, m_furigana;
  CZvIntegerEdit m_postalCode;
  CZvEdit m_address1, m_address2;
  CZvIntegerEdit m_phone, m_phone2;
  CZvEdit m_email;
  CZvIntegerEdit m_year, m_month, m_day;
  CZvEdit m_age;
  CZvVComboBox m_sex, m_blood, m_rh, m_job;
  CZvEdit m_introducer, m_note;
  CZvButton m_save, m_close;
  QLabel m_frame, m_marker, m_templateLabel;
  CZvEdit m_templateEdit;
  std::vector<OptionalItemControl> m_optional;
  std::vector<QLabel*> m_optionalLabels;  // owned by the form
  std::vector<QPlainTextEdit*> m_edits;   // owned by the form
};
