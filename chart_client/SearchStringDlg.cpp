/*
 * Asks for a search text that must hold more than spaces. The caller may set m_strText before
 * opening the dialog and reads it again after OK; after a cancel it is unchanged.
 */
#include "SearchStringDlg.h"

#include "TextHelpers.h"
#include "MessageBoxService.h"

CSearchStringDlg::CSearchStringDlg(QWidget* parent) : CZvVDialogBase(kTemplateId, parent) {
  setWindowTitle("検索文字列設定");
  SetTemplateSize(200, 62);
  m_label.setText("検索文字列");
  AddControl(&m_label, kStaticId, 7, 7, 150, 10);
  AddControl(&m_editText, kIdText, 7, 19, 186, 12);
  m_btnOK.setText("OK(&O)");
  AddControl(&m_btnOK, kIdOk, 87, 41, 50, 14);
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");
  AddControl(&m_btnCancel, kIdCancel, 143, 41, 50, 14);
}

CSearchStringDlg::~CSearchStringDlg() = default;

bool CSearchStringDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  // Counted in characters, whatever their width.
  m_editText.setMaxLength(kMaxChars);
  m_editText.SetText(m_strText);
  return true;
}

void CSearchStringDlg::OnOK() {
  const std::string text = m_editText.Text();
  // Trimming serves only this test, and spaces around a real text are kept in m_strText. Returning
  // without the base OnOK keeps the dialog open for another try.
  if (TrimFullWidthSpaces(text).empty()) {
    ZvMessageBox(this, "文字列を入力してください。");
    m_editText.setFocus(Qt::OtherFocusReason);
    return;
  }
  m_strText = text;
  CZvVDialogBase::OnOK();
}
