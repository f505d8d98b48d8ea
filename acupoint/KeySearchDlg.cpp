/*
 * Holds the search field and hands its text to CKeySearch, telling it whether the text was picked
 * from the history list or typed. OnInitDialog fills the list, two signal handlers keep m_bChosen
 * up to date, and OnOK turns the result of Run into staying open, cancelling, or closing with the
 * key and records copied out for the caller.
 */
#include "KeySearchDlg.h"

#include "LirkaApp.h"
#include "MessageBoxService.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
// The half-width katakana input mode of the field.
constexpr int kHalfWidthKatakana = 3;
}  // namespace

CKeySearchDlg::CKeySearchDlg(CKeySearch::Kind kind, unsigned templateId, int comboId, const char* label,
                             CLirkaApp& app, QWidget* parent)
    : CLirkaDialog(templateId, parent, false), m_search(kind, app.AnaData(), app.Ini()) {
  setWindowTitle(kTitle);
  SetTemplateSize(200, 66);
  m_label.setText(label);
  m_combo.setEditable(true);
  // The list is the history: Enter searches, it adds nothing itself, and
  // typing is not completed from it.
  m_combo.setInsertPolicy(QComboBox::NoInsert);
  m_combo.setCompleter(nullptr);
  m_combo.SetSpeech(label, kHalfWidthKatakana, 0);
  AddClientControl(&m_label, kIdLabel, 10, 12, 40, 10);
  AddClientControl(&m_combo, comboId, 55, 10, 135, 14);
  m_label.setBuddy(&m_combo);
  AddOkCancel(&m_combo, 45, 105, 40, 50, 16);
  // While OnInitDialog fills the list, the index moves without the user, so m_bFilling keeps those
  // changes from counting as a choice.
  connect(&m_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!m_bFilling) m_bChosen = index >= 0;
  });
  // textEdited comes only from the user's typing, not from setText, so the text put in by picking
  // an entry leaves the flag set.
  connect(m_combo.lineEdit(), &QLineEdit::textEdited, this, [this] { m_bChosen = false; });
}

CKeySearchDlg::~CKeySearchDlg() = default;

bool CKeySearchDlg::OnInitDialog() {
  CLirkaDialog::OnInitDialog();
  m_bFilling = true;
  for (const std::string& entry : m_search.History()) m_combo.AddString(entry);
  // Nothing is chosen until the user picks an entry.
  m_combo.setCurrentIndex(-1);
  m_combo.clearEditText();
  m_bFilling = false;
  m_bChosen = false;
  m_combo.setFocus();
  return true;
}

std::vector<std::string> CKeySearchDlg::ListEntries() const {
  std::vector<std::string> entries;
  for (int i = 0; i < m_combo.count(); ++i) entries.push_back(m_combo.itemText(i).toStdString());
  return entries;
}

void CKeySearchDlg::OnOK() {
  // Typing leaves currentIndex where it was, so the index alone cannot show whether the field
  // still holds that entry; after an edit the typed text is used.
  const bool chosen = m_bChosen && m_combo.currentIndex() >= 0;
  const std::string text = chosen ? m_combo.itemText(m_combo.currentIndex()).toStdString() : m_combo.Text();
  switch (m_search.Run(text, chosen, ListEntries())) {
    case CKeySearch::kCancel: OnCancel(); return;
    case CKeySearch::kStayOpen: return;
    case CKeySearch::kNoData:
      AppContext().MessageBoxes().Show(this, CKeySearch::kNoDataMessage, CLirkaApp::kProductName);
      m_combo.setFocus();
      return;
    case CKeySearch::kFound:
      // Copied before the dialog closes, as the caller reads both members once DoModal has
      // returned IDOK.
      m_strKey = m_search.m_strKey;
      m_records = m_search.m_records;
      CLirkaDialog::OnOK();
      return;
  }
}

bool CKeySearchDlg::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == &m_combo || focus == m_combo.lineEdit()) {
      OnOK();
      return true;
    }
  }
  return CLirkaDialog::PreTranslateKey(event);
}
