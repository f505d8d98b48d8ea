/*
 * Runs the password dialogs in turn and shows a message only after the last one ends with IDOK;
 * leaving one any other way returns false at once. A change needs the login dialog accepted before
 * the setting dialog is made.
 */
#include "ZvPasswordCommands.h"

#include "MessageBoxService.h"
#include "PasswordStore.h"
#include "ZvVLoginDlg.h"
#include "ZvVPasswordSettingDlg.h"

bool ZvPasswordSetOrRemove(QWidget* parent, const std::string& key, const ZvShowMessage& show) {
  // The switch on with an empty stored key counts as no password, so a new one is asked for.
  if (IsPasswordON(key) && !GetPersonKey(key).empty()) {
    CZvVLoginDlg dlg(parent, key);
    dlg.m_strTitle = "パスワード解除";
    dlg.m_strPrompt = "現在のパスワードを入力してください。";
    if (dlg.DoModal() != IDOK) return false;
    SetPasswordON(key, 0);
    SetPersonKey(key, "");
    show("パスワードが解除されました。");
    return true;
  }
  CZvVPasswordSettingDlg dlg(parent, key);
  dlg.m_strPrompt = "パスワードを入力してください。";
  if (dlg.DoModal() != IDOK) return false;
  show("パスワードが設定されました。");
  return true;
}

bool ZvPasswordChange(QWidget* parent, const std::string& key, const ZvShowMessage& show) {
  CZvVLoginDlg login(parent, key);
  login.m_strTitle = "パスワード変更";
  login.m_strPrompt = "現在のパスワードを入力してください。";
  if (login.DoModal() != IDOK) return false;
  CZvVPasswordSettingDlg setting(parent, key);
  setting.m_strPrompt = "新しいパスワードを入力してください。";
  if (setting.DoModal() != IDOK) return false;
  show("パスワードが変更されました。");
  return true;
}
