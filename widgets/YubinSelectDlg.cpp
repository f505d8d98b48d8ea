/*
 * Lets the user pick one row from parallel lists of postal codes and addresses. The constructor
 * copies the lists and places the controls; OnInitDialog builds the rows, so the query texts must
 * be set before it runs. OnOK reads the chosen row back from the list control, so the selected
 * code is the hyphenated text shown, not the stored one.
 */
#include "YubinSelectDlg.h"

#include "ScreenSupport.h"

#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>

// Goes through an integer, so missing leading zeros come back: "600001" becomes "0600001" and then
// "060-0001". Empty or non-numeric text gives "000-0000".
std::string FormatPostalCodeForList(const std::string& stored) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%07d", std::atoi(stored.c_str()));
  const std::string code = digits;
  return code.substr(0, 3) + "-" + code.substr(3);
}

CYubinSelectDlg::CYubinSelectDlg(QWidget* parent, const std::vector<std::string>* numbers,
                                 const std::vector<std::string>* addresses)
    : CZvVDialogBase(kTemplateId, parent) {
  if (numbers) m_arrNumbers = *numbers;
  if (addresses) m_arrAddresses = *addresses;
  setWindowTitle("郵便番号・住所選択");
  SetTemplateSize(370, 200);
  m_labelQuery.setText("郵便番号：");
  AddControl(&m_labelQuery, kIdQueryLabel, 7, 7, 60, 10);
  AddControl(&m_textQuery, kIdQuery, 70, 7, 290, 10);
  AddControl(&m_listCandidates, kIdList, 7, 22, 356, 150);
  // The text before the list is the query, not a label of it.
  m_listCandidates.setAccessibleName("郵便番号・住所の候補");
  AddControl(&m_btnOK, kIdOk, 250, 178, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 310, 178, 50, 14);
}

CYubinSelectDlg::~CYubinSelectDlg() = default;

bool CYubinSelectDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_labelQuery.setText(QString::fromStdString(m_strQueryLabel));
  m_textQuery.setText(QString::fromStdString(m_strQuery));
  ApplyColors(&m_listCandidates, AppFontColor(), AppBackColor());
  m_listCandidates.InsertColumn(0, "郵便番号", 100);
  m_listCandidates.InsertColumn(1, "住所", 420);
  for (std::size_t i = 0; i < m_arrNumbers.size(); ++i) {
    const int row = m_listCandidates.InsertItem(static_cast<int>(i), FormatPostalCodeForList(m_arrNumbers[i]));
    // A code without an address at its index gets a blank cell; addresses beyond the last code get
    // no row.
    m_listCandidates.SetItemText(row, 1, i < m_arrAddresses.size() ? m_arrAddresses[i] : std::string());
  }
  return true;
}

// With no row selected both result strings keep their values, and the base class's OnOK still
// runs.
void CYubinSelectDlg::OnOK() {
  const int row = m_listCandidates.GetFirstSelectedRow();
  if (row >= 0) {
    m_strSelectedNumber = m_listCandidates.GetItemText(row, 0);
    m_strSelectedAddress = m_listCandidates.GetItemText(row, 1);
  }
  CZvVDialogBase::OnOK();
}

bool CYubinSelectDlg::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      m_listCandidates.hasFocus()) {
    OnOK();
    return true;
  }
  return CZvVDialogBase::PreTranslateKey(event);
}
