/*
 * Lets the user edit m_strText and writes it back only when OK finds real text in the box. The
 * caller's text is loaded fully selected, so typing replaces it.
 */
#include "SearchStringDlg.h"

#include "AppContext.h"
#include "ClientMessage.h"
#include "MessageBoxService.h"
#include "TextHelpers.h"

CSearchStringDlg::CSearchStringDlg(QWidget* parent) : CZvVDialogBase(kTemplateId, parent) {
  setWindowTitle("検索文字列設定");
  SetTemplateSize(220, 56);
  m_label.setText("検索文字列");
  m_label.setBuddy(&m_editText);
  m_editText.setMaxLength(kMaxChars);
  m_btnOK.setText("OK(&O)");
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");
  AddControl(&m_label, -1, 7, 9, 45, 10);
  AddControl(&m_editText, kIdText, 55, 7, 158, 13);
  AddControl(&m_btnOK, kIdOk, 105, 34, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 163, 34, 50, 14);
}

CSearchStringDlg::~CSearchStringDlg() = default;

bool CSearchStringDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_editText.SetText(m_strText);
  m_editText.setFocus();
  m_editText.selectAll();
  return true;
}

void CSearchStringDlg::OnOK() {
  const std::string text = m_editText.Text();
  // Trimming serves the test alone; an accepted text is stored with its leading and trailing
  // spaces.
  if (TrimFullWidthSpaces(text).empty()) {
    ClientMessage(this, kEmptyMessage, mb::kOk | mb::kIconWarning);
    m_editText.setFocus();
    // Leaving before the base OnOK keeps the dialog open and m_strText as it was.
    return;
  }
  m_strText = text;
  CZvVDialogBase::OnOK();
}
