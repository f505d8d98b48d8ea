/*
 * Lays out the dialog in code, with either a multi-line box for several names or a single-line
 * edit for one, and moves values between the public members and the controls. The constructor
 * picks the layout, OnInitDialog copies the members into the controls, and OnOK writes them back
 * only once AcceptItemAttributes has passed them. m_bSeveral selects the name control in each of
 * these steps, so they must agree on it.
 */
#include "TmplItemAttribDlg.h"

#include "ClientMessage.h"
#include "MessageBoxService.h"
#include "TemplItemRules.h"
#include "Trace.h"
#include "ZvInputScope.h"

CTmplItemAttribDlg::CTmplItemAttribDlg(QWidget* parent) : CZvVDialogBase(kTemplateId, parent) { Build(true); }

CTmplItemAttribDlg::CTmplItemAttribDlg(const std::string& name, bool numeric, const std::string& unit,
                                       QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent), m_strName(name), m_bNumeric(numeric), m_strUnit(unit) {
  Build(false);
}

void CTmplItemAttribDlg::Build(bool several) {
  m_bSeveral = several;
  setWindowTitle("項目の設定");
  const char* label = several ? "項目名（複数入力可）" : "項目名";
  m_labelName.setText(label);
  // The rows below move with this height. With 60, y is 85, the buttons span 121 to 135 and the
  // dialog is 142 high; with 14, y is 39 and the dialog is 96 high.
  const int nameHeight = several ? 60 : 14;
  SetTemplateSize(200, nameHeight + 82);
  AddControl(&m_labelName, -1, 7, 7, 186, 10);
  QWidget* names = several ? static_cast<QWidget*>(&m_editNames) : static_cast<QWidget*>(&m_editName);
  names->setAccessibleName(label);
  m_editNames.SetSpeechName(label);
  // Only one of the two name controls is added, so both layouts can use the same ID.
  AddControl(names, kIdNames, 7, 19, 186, nameHeight);
  if (several)
    m_editName.hide();
  else
    m_editNames.hide();
  const int y = 19 + nameHeight + 6;
  m_checkNumeric.setText("数値項目");
  AddControl(&m_checkNumeric, kIdNumeric, 7, y, 80, 12);
  m_labelUnit.setText("単位名");
  m_labelUnit.setBuddy(&m_editUnit);
  AddControl(&m_labelUnit, -1, 7, y + 18, 40, 10);
  m_editUnit.setAccessibleName("単位名");
  m_editUnit.SetLimitText(10);
  AddControl(&m_editUnit, kIdUnit, 50, y + 16, 80, 14);
  m_btnOK.setText("OK(&O)");
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");
  AddControl(&m_btnOK, kIdOk, 85, y + 36, 52, 14);
  AddControl(&m_btnCancel, kIdCancel, 141, y + 36, 52, 14);
}

bool CTmplItemAttribDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  WriteTrace("[CTmplItemAttribDlg::OnInitDialog] 複数 = %d\n", m_bSeveral ? 1 : 0);
  if (m_bSeveral) {
    m_editNames.SetInputMode(1);  // hiragana
    m_editNames.SetText(m_strName);
  } else {
    m_editName.SetInputMode(1);  // hiragana
    m_editName.SetText(m_strName);
  }
  m_checkNumeric.setChecked(m_bNumeric);
  m_editUnit.SetText(m_strUnit);
  (m_bSeveral ? static_cast<QWidget*>(&m_editNames) : static_cast<QWidget*>(&m_editName))->setFocus();
  return false;
}

void CTmplItemAttribDlg::OnOK() {
  // The multi-line text comes with LF between lines; AcceptItemAttributes rejoins the names with
  // CR LF.
  std::string names = m_bSeveral ? m_editNames.toPlainText().toStdString() : m_editName.Text();
  std::string unit = m_editUnit.Text();
  const bool numeric = m_checkNumeric.isChecked();
  const std::string refusal = AcceptItemAttributes(names, numeric, unit);
  if (!refusal.empty()) {
    ClientMessage(this, refusal, mb::kOk | mb::kIconWarning);
    // Leaves before the base class's OnOK, with the members untouched and the typed text still in
    // the controls.
    return;
  }
  m_strName = names;
  m_bNumeric = numeric;
  m_strUnit = unit;
  CZvVDialogBase::OnOK();
}
