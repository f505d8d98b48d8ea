/*
 * Lets the user type or browse for the path of the mail program and keeps it in the settings file.
 * OnInitDialog reads the stored path into the box, OnBrowse replaces the box's text with a chosen
 * file, and only OnOK writes a path back, so cancelling leaves the setting as it was.
 */
#include "MailerPathDlg.h"

#include "DovraIniFile.h"
#include "MessageBoxService.h"
#include "ZvVFileDialog.h"

CMailerPathDlg::CMailerPathDlg(CDovraIniFile& ini, QWidget* parent) : CZvVDialogBase(kTemplateId, parent), m_ini(ini) {
  setWindowTitle("メールソフトの設定");
  SetTemplateSize(214, 53);
  m_label.setText("メールソフトの場所");
  AddControl(&m_label, kStaticId, 7, 7, 100, 10);
  AddControl(&m_editPath, kIdPath, 7, 18, 150, 12);
  m_btnBrowse.setText("参照(&B)");
  AddControl(&m_btnBrowse, kIdBrowse, 160, 17, 47, 14);
  m_btnOK.setText("OK(&O)");
  AddControl(&m_btnOK, kIdOk, 103, 35, 50, 14);
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");
  AddControl(&m_btnCancel, kIdCancel, 157, 35, 50, 14);
  QObject::connect(&m_btnBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

CMailerPathDlg::~CMailerPathDlg() = default;

bool CMailerPathDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_strPath = m_ini.GetMailer();
  m_editPath.SetInputMode(0);
  m_editPath.setMaxLength(kMaxPath);
  m_editPath.SetText(m_strPath);
  return true;
}

void CMailerPathDlg::OnBrowse() {
  // Programs here carry no extension: every file is offered and the chosen
  // name is kept as it is.
  CZvVFileDialog dialog(true, nullptr, nullptr, ofn::kHideReadOnly | ofn::kNoChangeDir,
                        "すべてのファイル(*.*)|*.*||", this);
  if (dialog.DoModal() != IDOK) return;
  m_strPath = dialog.GetPathName();
  m_editPath.SetText(m_strPath);
}

void CMailerPathDlg::OnOK() {
  // Taken from the box rather than from m_strPath, which lacks whatever was typed after the dialog
  // opened or a file was chosen.
  m_strPath = m_editPath.Text();
  m_ini.SetMailer(m_strPath);
  CZvVDialogBase::OnOK();
}
