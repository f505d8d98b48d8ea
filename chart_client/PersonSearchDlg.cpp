/*
 * Asks for one search text, offering earlier ones in an editable combo box, and leaves the result
 * in m_strText and m_strColumn for the caller to read after OK. The history is read from the ini
 * object when the dialog opens and written back when it is confirmed. PersonSearchModel decides
 * what the text means and whether it is new to the history.
 */
#include "PersonSearchDlg.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "DovraIniFile.h"
#include "PersonSearchModel.h"

CPersonSearchDlg::CPersonSearchDlg(CDovraIniFile& ini, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent), m_ini(ini) {
  setWindowTitle("患者さんのフリガナまたは診察券番号を入力して下さい。");
  SetTemplateSize(200, 62);
  m_label.setText("フリガナまたは診察券番号");
  AddControl(&m_label, kStaticId, 7, 7, 150, 10);
  m_cbText.setEditable(true);
  // Keeps Qt from adding the typed text on Enter; OnOK decides what joins the list.
  m_cbText.setInsertPolicy(QComboBox::NoInsert);
  AddControl(&m_cbText, kIdText, 7, 19, 186, 12);
  m_btnOK.setText("開く(&O)");
  AddControl(&m_btnOK, kIdOk, 87, 41, 50, 14);
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");
  AddControl(&m_btnCancel, kIdCancel, 143, 41, 50, 14);
}

CPersonSearchDlg::~CPersonSearchDlg() = default;

bool CPersonSearchDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_cbText.clear();
  std::vector<std::string> history;
  m_ini.GetFurigana(history);
  for (const std::string& text : history) m_cbText.AddString(text);
  // Qt makes the first item added to an empty combo box current, so the edit text is cleared after
  // the filling.
  m_cbText.setEditText(QString());
  m_cbText.SetSpeech("フリガナまたは診察券番号", 2, kMaxChars);
  return true;
}

bool CPersonSearchDlg::PreTranslateKey(QKeyEvent* event) {
  // The focus can be on the combo box or on its inner line edit, so both are tested.
  if (event->type() == QEvent::KeyPress && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (m_cbText.hasFocus() || (m_cbText.lineEdit() && m_cbText.lineEdit()->hasFocus()))) {
    OnOK();
    return true;
  }
  return CZvVDialogBase::PreTranslateKey(event);
}

void CPersonSearchDlg::OnOK() {
  const PersonSearchAnswer answer = PersonSearchModel::Classify(m_cbText.Text());
  m_strText = answer.text;
  m_strColumn = answer.column;
  std::vector<std::string> history;
  // The history takes the classified text, not the typed one: "0012" is kept as "12".
  for (int i = 0; i < m_cbText.count(); ++i) history.push_back(m_cbText.itemText(i).toStdString());
  if (PersonSearchModel::AddToHistory(history, m_strText))
    m_cbText.insertItem(0, QString::fromStdString(m_strText));
  // An empty text, which searches all patients, is not written to the stored history.
  if (!m_strText.empty()) m_ini.SetFurigana(history);
  CZvVDialogBase::OnOK();
}
