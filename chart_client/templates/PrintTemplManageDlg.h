// The list of every print template on the chart server, where the
// administrator makes (Ctrl+N), edits (Enter or Ctrl+O), deletes (Ctrl+D),
// duplicates (Ctrl+P) and renames (Ctrl+R) them; the same commands are in
// the menu "印刷雛型(&T)".
#pragma once

#include "PrintTemplManageModel.h"
#include "ZvMenuDialogBase.h"
#include "ZvVListCtrl.h"

#include <QLabel>

class CPrintTemplManageDlg : public CZvMenuDialogBase {
 public:
  static constexpr unsigned kTemplateId = 0;
  static constexpr int kIdHeading = 1000;
  static constexpr int kIdList = 1001;
  // Menu commands.
  static constexpr unsigned kCmdNew = 32811;
  static constexpr unsigned kCmdOpen = 32812;
  static constexpr unsigned kCmdDelete = 32813;
  static constexpr unsigned kCmdDuplicate = 32814;
  static constexpr unsigned kCmdRename = 32815;
  static constexpr unsigned kCmdClose = 32816;

  CPrintTemplManageDlg(CClientSocket& socket, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool PreTranslateKey(QKeyEvent* event) override;

  void OnPrintTemplNew();
  void OnPrintTemplOpen();
  void OnPrintTemplDelete();
  void OnPrintTmplDuplicate();
  void OnPrintTmplRename();

  CZvVListCtrl m_listTemplates;

 private:
  void FillList(int select);
  // The name dialog and the name check; empty when cancelled or refused.
  std::string AskName(const std::string& title, const std::string& name);

  void ShowError(const std::string& error);

  CClientSocket& m_socket;
  CPrintTemplManageModel m_model;
  QLabel m_staticHeading;
};
