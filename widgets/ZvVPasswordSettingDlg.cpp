/*
 * Hands the typed password to its model on OK, with the field, speech and key handling all taken
 * from CZvPasswordDlgBase.
 */
#include "ZvVPasswordSettingDlg.h"

#include "MessageBoxService.h"

CZvVPasswordSettingDlg::CZvVPasswordSettingDlg(QWidget* parent, std::string registryKey)
    : CZvPasswordDlgBase(kTemplateId, kIdLabel, parent), m_model(std::move(registryKey)) {
  setWindowTitle("パスワード設定");
}

bool CZvVPasswordSettingDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_strTitle = "パスワード設定";
  setWindowTitle(QString::fromStdString(m_strTitle));
  InitPasswordDialog(m_strPrompt);
  return true;
}

void CZvVPasswordSettingDlg::OnOK() {
  const auto result = m_model.Store(m_editPassword.Text());
  // Only Stored closes the dialog; after another result it stays open for a new entry.
  if (result == CZvPasswordSettingModel::Stored) {
    CZvVDialogBase::OnOK();
    return;
  }
  FocusField();
  ZvMessageBox(this, CZvPasswordSettingModel::Message(result));
}
