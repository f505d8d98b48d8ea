// The postcard address view ("はがき宛名印刷"): the patients to write to,
// each with name, postal code and address and a check box, and one postcard
// address side printed per checked patient. Its commands are on its buttons,
// its keys and the context menu (the menu key or Shift+F10).
#pragma once

#include "DocPrintSource.h"
#include "HagakiAtenaModel.h"
#include "ZvButton.h"
#include "ZvFormViewBase.h"
#include "ZvVListCtrl.h"

#include <QLabel>

#include <functional>
#include <vector>

class IPrintScreenHost;
class CDovraDoc;
class QMenu;

class CPrintHagakiAtenaView : public CZvFormViewBase {
 public:
  static constexpr unsigned kTemplateId = 223;
  static constexpr int kIdCountLabel = 1134;
  static constexpr int kIdPrint = 1086;
  static constexpr int kIdClose = 1076;
  static constexpr int kIdList = 1043;

  CPrintHagakiAtenaView(IPrintScreenHost& app, CDovraDoc& document, QWidget* parent = nullptr);
  ~CPrintHagakiAtenaView() override;

  // What the opener sets before ShowTargetList.
  void SetTemplate(int kind, int templateId, const std::string& name);
  void SetPersonId(int personId) { m_model.personId = personId; }
  // The IDs of every patient of the tree, in tree order (for patient ID -1).
  std::function<std::vector<int>()> personIdList;
  // Opens a patient's record with the focus on an item (a text of theirs did not fit).
  std::function<void(const CPerson& person, const std::string& itemName)> openPersonal;
  // Edits the template's values after a sender's text did not fit; true when confirmed.
  std::function<bool(QWidget* parent, int templateId, const std::string& name, const PrintItemList& items,
                     DataItemMap& values)>
      editTemplate;

  void OnInitialUpdate() override;
  void ShowTargetList(bool maximize, bool second);
  void BuildTargetList();
  void OnUpdate(CZvView* sender, int hint, const HintPayload& payload) override;

  void OnFilePrint();
  void OnPrintSetup();
  void OnOpenRecord();
  void OnCheckAll(bool checked);
  void OnToggleReadAll();
  void OnClose();
  void ReadRowAloud(int row);

  bool PreTranslateKey(QKeyEvent* event) override;

  const CHagakiAtenaModel& Model() const { return m_model; }
  CZvVListCtrl m_listTargets;
  CZvButton m_btnPrint;
  CZvButton m_btnClose;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ShowRow(int row);
  void TakeChecks();
  void ShowMenu(const QPoint& at);
  void AfterFailedPrint(int lastResult, const PrintItemList& items, const DataItemMap& values);

  IPrintScreenHost& m_app;
  CDovraDoc& m_doc;
  CDocPrintSource m_source;
  CHagakiAtenaModel m_model;
  QLabel m_staticCount;
};
