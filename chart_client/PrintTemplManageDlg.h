// The list of every print template on the chart server, where the
// administrator deletes (Ctrl+D), duplicates (Ctrl+P) and renames (Ctrl+R)
// them.
#pragma once

#include "PrintTemplManageModel.h"
#include "ZvVDialogBase.h"
#include "ZvVListCtrl.h"

#include <QLabel>

class CPrintTemplManageDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 0;
  static constexpr int kIdHeading = 1000;
  static constexpr int kIdList = 1001;

  CPrintTemplManageDlg(CClientSocket& socket, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool PreTranslateKey(QKeyEvent* event) override;

  void OnPrintTemplDelete();
  void OnPrintTmplDuplicate();
  void OnPrintTmplRename();

  CZvVListCtrl m_listTemplates;

 private:
  void FillList(int select);
  // The name dialog and the name check; empty when cancelled or refused.
  std::string AskName(const std::string& title, const std::string& name);

  CPrintTemplManageModel m_model;
  QLabel m_staticHeading;
};
