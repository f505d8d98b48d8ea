/*
 * Fills a single-selection list with names from the flow data and lets Enter, OK or a double click
 * confirm the selected one. CKeirakuSelectDlg searches the acupoint data with that name at once
 * and closes with IDOK only when records came back, while CRucyuSelectDlg just hands the name on.
 * Both treat OK without a selection as cancel.
 */
#include "NameListDlg.h"

#include "KeySearch.h"
#include "LirkaApp.h"
#include "MessageBoxService.h"

#include <QApplication>
#include <QKeyEvent>

CNameListDlg::CNameListDlg(unsigned templateId, const char* title, const char* label, int listId, CLirkaApp& app,
                           QWidget* parent)
    : CLirkaDialog(templateId, parent, false), m_app(app) {
  setWindowTitle(title);
  SetTemplateSize(160, 170);
  m_label.setText(label);
  AddClientControl(&m_label, kIdLabel, 8, 6, 60, 10);
  AddClientControl(&m_list, listId, 8, 18, 144, 124);
  m_label.setBuddy(&m_list);
  m_list.setAccessibleName(label);
  m_list.setSelectionMode(QAbstractItemView::SingleSelection);
  AddOkCancel(&m_list, 24, 86, 148, 50, 16);
  connect(&m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

CNameListDlg::~CNameListDlg() = default;

bool CNameListDlg::OnInitDialog() {
  CLirkaDialog::OnInitDialog();
  std::vector<std::string> names;
  // An unreadable file leaves the list empty.
  if (m_app.RucyuData().GetNameList(names) == 0)
    for (const std::string& name : names) m_list.addItem(QString::fromStdString(name));
  // The first name is selected from the start, so Enter works at once; with an empty list nothing
  // is selected and OnOK cancels.
  if (m_list.count() > 0) m_list.setCurrentRow(0);
  m_list.setFocus();
  return true;
}

bool CNameListDlg::SelectedName(std::string& name) const {
  const QList<QListWidgetItem*> selected = m_list.selectedItems();
  if (selected.isEmpty()) return false;
  name = selected.front()->text().toStdString();
  return true;
}

bool CNameListDlg::PreTranslateKey(QKeyEvent* event) {
  // These keys act only while the list has the focus; on the buttons they go to the base class.
  // Home and End are consumed even when the list is empty.
  if (event->type() == QEvent::KeyPress && QApplication::focusWidget() == &m_list &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: OnOK(); return true;
      case Qt::Key_Home:
        if (m_list.count() > 0) m_list.setCurrentRow(0);
        return true;
      case Qt::Key_End:
        if (m_list.count() > 0) m_list.setCurrentRow(m_list.count() - 1);
        return true;
      default: break;
    }
  }
  return CLirkaDialog::PreTranslateKey(event);
}

void CKeirakuSelectDlg::OnOK() {
  std::string key;
  if (!SelectedName(key)) {
    OnCancel();
    return;
  }
  // A result of -1 leaves the dialog open without a message; an empty result, in contrast, shows
  // the no-data message.
  if (m_app.AnaData().SearchKeiraku(key, m_records) == -1) return;
  if (m_records.empty()) {
    AppContext().MessageBoxes().Show(this, CKeySearch::kNoDataMessage, CLirkaApp::kProductName);
    List().setFocus();
    return;
  }
  m_strKey = key;
  CNameListDlg::OnOK();
}

void CRucyuSelectDlg::OnOK() {
  if (!SelectedName(m_strName)) {
    OnCancel();
    return;
  }
  CNameListDlg::OnOK();
}
