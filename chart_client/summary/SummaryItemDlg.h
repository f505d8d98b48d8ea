// Chooses the user-defined summary items: items of first-visit and
// return-visit chart templates, added to and removed from a list that OK
// hands back in `items`.
#pragma once

#include <QLabel>
#include <QListWidget>

#include "SummaryItemModel.h"
#include "ZvVComboBox.h"
#include "ZvVDialogBase.h"

class CDovraIniFile;
class ITemplateCatalog;

class CSummaryItemDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 145;
  static constexpr int kIdItems = 1128;
  static constexpr int kIdList = 1130;
  static constexpr int kIdAdd = 1131;
  static constexpr int kIdDelete = 1132;

  CSummaryItemDlg(ITemplateCatalog& catalog, CDovraIniFile& settings, QWidget* parent = nullptr);
  ~CSummaryItemDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnDelete();

  std::vector<SearchFieldDef> items;
  CZvVComboBox m_comboItems;
  QListWidget m_list;
  CZvButton m_btnAdd;
  CZvButton m_btnDelete;

 private:
  void FillList(int select);
  void Message(const std::string& text);

  ITemplateCatalog& m_catalog;
  CDovraIniFile& m_settings;
  CSummaryItemModel m_model;
  QLabel m_labelItems;
  QLabel m_labelList;
};
