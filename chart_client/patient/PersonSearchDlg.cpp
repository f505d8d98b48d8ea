/*
 * Asks for one search text and works out which column it searches. OnInitDialog fills the list
 * from the stored history; OnOK passes the typed text to Classify, leaves the results in
 * m_strColumn and m_strText, and writes the list back to the settings file with a new text on top.
 * An empty text still closes the dialog, with both results empty and the history untouched.
 */
#include "PersonSearchDlg.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <climits>

#include "DovraIniFile.h"

CPersonSearchDlg::CPersonSearchDlg(CDovraIniFile& ini, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent), m_ini(ini) {
  setWindowTitle("患者さんのフリガナまたは診察券番号を入力して下さい。");
  SetTemplateSize(236, 62);
  m_label.setText("フリガナまたは診察券番号");
  m_cbText.setEditable(true);
  m_cbText.setInsertPolicy(QComboBox::NoInsert);
  m_btnOK.setText("開く(&O)");
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");
  AddControl(&m_label, kIdLabel, 7, 7, 120, 10);
  AddControl(&m_cbText, kIdText, 7, 19, 222, 80);
  AddControl(&m_btnOK, kIdOk, 118, 41, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 179, 41, 50, 14);
}

bool CPersonSearchDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_cbText.clear();
  std::vector<std::string> history;
  m_ini.GetFurigana(history);
  for (const std::string& entry : history) m_cbText.AddString(entry);
  // A combo box selects the first entry it is given; this opens the dialog with an empty text
  // instead.
  m_cbText.setCurrentIndex(-1);
  m_cbText.SetSpeechInfo("フリガナまたは診察券番号", 2, kMaxText);
  return true;
}

void CPersonSearchDlg::setVisible(bool visible) {
  CZvVDialogBase::setVisible(visible);
  // The text is what the dialog is for: the activation brings the focus
  // there (given before, it would be announced twice).
  if (visible) m_cbText.setFocus(Qt::OtherFocusReason);
}

void CPersonSearchDlg::Classify(const std::string& typed, std::string& column, std::string& text) {
  text = typed;
  column.clear();
  if (typed.empty()) return;
  const QString unicode = QString::fromStdString(typed);
  long long number = 0;
  // Full-width digits pass isDigit too, and leading zeros fall away: "００１２" gives column ID and
  // text "12", while "12a" is searched as typed under フリガナ.
  for (const QChar c : unicode) {
    if (!c.isDigit()) {
      column = "フリガナ";
      return;
    }
    // A number too long for a card number reads as the largest one, as a
    // text-to-number conversion does.
    number = std::min<long long>(number * 10 + c.digitValue(), INT_MAX);
  }
  column = "ID";
  text = std::to_string(number);
}

void CPersonSearchDlg::OnOK() {
  const std::string typed = m_cbText.Text();
  Classify(typed, m_strColumn, m_strText);
  if (!m_strText.empty()) {
    // The text is compared and kept as Classify left it, so "0012" and "12" are one entry. A text
    // already listed keeps its place.
    if (m_cbText.findText(QString::fromStdString(m_strText), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
      m_cbText.insertItem(0, QString::fromStdString(m_strText));
    std::vector<std::string> history;
    for (int i = 0; i < m_cbText.count(); ++i) history.push_back(m_cbText.itemText(i).toStdString());
    m_ini.SetFurigana(history);
  }
  CZvVDialogBase::OnOK();
}

bool CPersonSearchDlg::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      m_cbText.lineEdit() && m_cbText.lineEdit()->hasFocus()) {
    // Confirms at once and ends the key here, so that the base class does not act on it as well.
    OnOK();
    return true;
  }
  return CZvVDialogBase::PreTranslateKey(event);
}
