/*
 * Lets the user edit a proposed name and returns it in the same field, which changes only when OK
 * accepts the text.
 */
#include "PrintTemplNameDlg.h"

#include "TemplItemRules.h"

CPrintTemplNameDlg::CPrintTemplNameDlg(QWidget* parent) : CZvVDialogBase(kTemplateId, parent) {
  SetTemplateSize(220, 60);
  m_labelName.setText("雛型の名前");
  m_labelName.setBuddy(&m_editName);
  m_editName.setAccessibleName("雛型の名前");
  AddControl(&m_labelName, -1, 7, 9, 50, 10);
  AddControl(&m_editName, kIdName, 60, 7, 153, 14);
  m_btnOK.setText("OK(&O)");
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");
  AddControl(&m_btnOK, kIdOk, 105, 38, 52, 14);
  AddControl(&m_btnCancel, kIdCancel, 161, 38, 52, 14);
}

bool CPrintTemplNameDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  setWindowTitle(QString::fromStdString(m_strTitle));
  m_editName.SetText(m_strName);
  // With the whole name selected, typing replaces it.
  m_editName.selectAll();
  m_editName.setFocus();
  return false;
}

void CPrintTemplNameDlg::OnOK() {
  const std::string name = m_editName.Text();
  // A refused name keeps the dialog open, with the typed text still in the box.
  if (!ValidatePrintTemplateName(this, name)) return;
  m_strName = name;
  CZvVDialogBase::OnOK();
}
