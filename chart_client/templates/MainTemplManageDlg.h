// The list of the chart or patient templates of one kind, where the
// administrator makes, edits and deletes them: Ctrl+N new, Enter or Ctrl+O
// open, Ctrl+D delete, also in the menu "雛型(&T)".
#pragma once

#include "MainTemplManageModel.h"
#include "ZvMenuDialogBase.h"
#include "ZvVListCtrl.h"

#include <QLabel>

class CMainTemplManageDlg : public CZvMenuDialogBase {
 public:
  static constexpr unsigned kTemplateId = 0;
  static constexpr int kIdHeading = 1000;
  static constexpr int kIdList = 1001;
  // Menu commands.
  static constexpr unsigned kCmdNew = 32821;
  static constexpr unsigned kCmdOpen = 32822;
  static constexpr unsigned kCmdDelete = 32823;
  static constexpr unsigned kCmdClose = 32824;

  CMainTemplManageDlg(CClientSocket& socket, int kind, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool PreTranslateKey(QKeyEvent* event) override;

  void OnTemplNew();
  void OnTemplOpen();
  void OnTmplDelete();

  CZvVListCtrl m_listTemplates;

 private:
  void FillList(int select);
  void ShowError(const std::string& error);

  CMainTemplManageModel m_model;
  QLabel m_staticHeading;
};
