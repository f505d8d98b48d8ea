/*
 * Asks for the kind and name of a new template and writes both back only when OK accepts the name.
 * The box holds display names alone, so its index is translated to and from a print kind through
 * the NewKinds table.
 */
#include "PrintTemplNewDlg.h"

#include "ClientMessage.h"
#include "MessageBoxService.h"
#include "PrintTemplManageModel.h"
#include "TemplItemRules.h"

CPrintTemplNewDlg::CPrintTemplNewDlg(QWidget* parent) : CZvVDialogBase(kTemplateId, parent) {
  setWindowTitle("印刷雛型の新規作成");
  SetTemplateSize(220, 78);
  m_labelKind.setText("雛形の種類");
  m_labelKind.setBuddy(&m_comboKind);
  AddControl(&m_labelKind, -1, 7, 9, 50, 10);
  AddControl(&m_comboKind, kIdKind, 60, 7, 153, 100);
  m_comboKind.SetSpeechInfo("雛形の種類", 0, 0);
  m_labelName.setText("雛型の名前");
  m_labelName.setBuddy(&m_editName);
  m_editName.setAccessibleName("雛型の名前");
  AddControl(&m_labelName, -1, 7, 31, 50, 10);
  AddControl(&m_editName, kIdName, 60, 29, 153, 14);
  m_btnOK.setText("OK(&O)");
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");
  AddControl(&m_btnOK, kIdOk, 105, 56, 52, 14);
  AddControl(&m_btnCancel, kIdCancel, 161, 56, 52, 14);
  for (const auto& [text, kind] : CPrintTemplManageModel::NewKinds()) {
    (void)kind;
    // Added in table order, so box index i stands for entry i.
    m_comboKind.AddString(text);
  }
}

bool CPrintTemplNewDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_editName.SetInputMode(1);  // hiragana
  const auto& kinds = CPrintTemplManageModel::NewKinds();
  // Finds the entry of the preset kind: 5 selects index 0, 8 selects index 3. A kind outside the
  // table selects nothing here.
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].second == m_nKind) m_comboKind.setCurrentIndex(static_cast<int>(i));
  m_editName.SetText(m_strName);
  m_comboKind.setFocus();
  return false;
}

void CPrintTemplNewDlg::OnOK() {
  const std::string name = m_editName.Text();
  // An empty name gets its own message before the general name rule is applied.
  if (name.empty()) {
    ClientMessage(this, kNoName, mb::kOk | mb::kIconWarning);
    m_editName.setFocus();
    return;
  }
  if (!ValidatePrintTemplateName(this, name)) {
    m_editName.setFocus();
    return;
  }
  const auto& kinds = CPrintTemplManageModel::NewKinds();
  const int index = m_comboKind.currentIndex();
  // Index 3 gives kind 8; with no entry selected the preset kind stays.
  if (index >= 0 && index < static_cast<int>(kinds.size())) m_nKind = kinds[static_cast<std::size_t>(index)].second;
  m_strName = name;
  CZvVDialogBase::OnOK();
}
