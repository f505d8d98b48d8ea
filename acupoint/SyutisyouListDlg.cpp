/*
 * Fills a list with sorted indication names and turns the checked ones into a point search. The
 * list widget itself holds the state: jumps and OK read names and check marks from its rows, and
 * the jumps pass a found row to SelectEntry, which ignores a row out of range. The results stay in
 * m_records and m_checkedNames for whoever opened the dialog, and are complete once OnOK has
 * reached the base class.
 */
#include "SyutisyouListDlg.h"

#include "IndicationList.h"
#include "KeySearch.h"
#include "LirkaApp.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>

CSyutisyouListDlg::CSyutisyouListDlg(CLirkaApp& app, QWidget* parent)
    : CLirkaDialog(kTemplateId, parent, true), m_app(app) {
  setWindowTitle(kTitle);
  QMenu* move = AddMenu("移動(&M)");
  AddCommand(move, kIdNextChecked, "ﾁｪｯｸされた次の項目　Ctrl+Right", [this] { JumpToNextChecked(); });
  move->addSeparator();
  for (const KanaRow& row : KanaRows()) {
    // Copied, so that the command owns its characters as long as the menu lives.
    const std::string chars = row.chars;
    AddCommand(move, row.command, row.label, [this, chars] { JumpToKanaRow(chars); });
  }
  AddHelpMenu(kIdAbout);
  AddMenuKeys();

  SetTemplateSize(220, 200);
  m_label.setText("主治症");
  AddClientControl(&m_label, kIdLabel, 8, 8, 40, 10);
  AddClientControl(&m_list, kIdList, 8, 22, 204, 170);
  AddOkCancel(&m_list, 110, 164, 4, 50, 14);
  m_label.setBuddy(&m_list);
  m_list.setAccessibleName("主治症");
  // A list of names: one column, no header, one selected entry.
  m_list.InsertColumn(0, "主治症");
  m_list.setHeaderHidden(true);
  m_list.SetCheckBoxes(true);
  connect(&m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    const int row = m_list.indexOfTopLevelItem(item);
    if (row >= 0) m_list.SetCheck(row, !m_list.GetCheck(row));
  });
}

CSyutisyouListDlg::~CSyutisyouListDlg() = default;

bool CSyutisyouListDlg::OnInitDialog() {
  CLirkaDialog::OnInitDialog();
  ApplyColors(&m_list, AppFontColor(), AppBackColor());
  int row = 0;
  for (const std::string& name : SortedIndicationNames(m_app.IndicationNames())) m_list.InsertItem(row++, name);
  // Does nothing on an empty list, which then does not get the focus here either.
  SelectEntry(0);
  setWindowState(Qt::WindowMaximized);
  return true;
}

std::vector<std::string> CSyutisyouListDlg::Entries() const {
  std::vector<std::string> entries;
  for (int i = 0; i < m_list.GetItemCount(); ++i) entries.push_back(m_list.GetItemText(i, 0));
  return entries;
}

void CSyutisyouListDlg::SelectEntry(int row) {
  if (row < 0 || row >= m_list.GetItemCount()) return;
  m_list.clearSelection();
  SelectListItem(&m_list, row, true);
  m_list.setFocus();
}

void CSyutisyouListDlg::JumpToKanaRow(const std::string& chars) { SelectEntry(FindKanaRow(Entries(), chars)); }

void CSyutisyouListDlg::JumpToNextChecked() {
  std::vector<bool> checked;
  for (int i = 0; i < m_list.GetItemCount(); ++i) checked.push_back(m_list.GetCheck(i));
  QTreeWidgetItem* current = m_list.currentItem();
  // -1 stands for no current entry.
  const int mark = current ? m_list.indexOfTopLevelItem(current) : -1;
  SelectEntry(FindNextChecked(checked, mark));
}

void CSyutisyouListDlg::OnOK() {
  std::vector<std::string> names;
  for (int i = 0; i < m_list.GetItemCount(); ++i)
    if (m_list.GetCheck(i)) names.push_back(m_list.GetItemText(i, 0));
  if (names.empty()) {
    // A search without keys would match every record, so OK with nothing checked counts as cancel.
    OnCancel();
    return;
  }
  m_records.clear();
  // On a failed read the dialog stays open, with m_records already emptied.
  if (m_app.AnaData().SearchSyutisyouAll(names, m_records) == -1) return;
  if (m_records.empty()) {
    AppContext().MessageBoxes().Show(this, CKeySearch::kNoDataMessage, CLirkaApp::kProductName);
    m_list.setFocus();
    return;
  }
  // Taken over only after a successful search; names is not used again.
  m_checkedNames = std::move(names);
  CLirkaDialog::OnOK();
}

bool CSyutisyouListDlg::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = event->key();
    // Qt may report arrow keys with the keypad modifier, which would make the comparison with Ctrl
    // alone fail.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Right && mods == Qt::ControlModifier) {
      JumpToNextChecked();
      return true;
    }
    if (key == Qt::Key_Alt) ZvStopRead();
    // Limited to the list's focus, so that Enter on a button is left to the base class.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && QApplication::focusWidget() == &m_list) {
      OnOK();
      return true;
    }
  }
  return CLirkaDialog::PreTranslateKey(event);
}

void CSyutisyouListDlg::resizeEvent(QResizeEvent* event) {
  CLirkaDialog::resizeEvent(event);
  // The list fills the client area below its top, with its left margin on
  // both sides; the buttons keep their top at the right edge.
  const QRect client = Client()->rect();
  const QRect list = m_list.geometry();
  // Read back from the list, whose left and top are kept below, so repeated resizing does not
  // shift it.
  const int margin = list.left();
  m_list.setGeometry(margin, list.top(), std::max(client.width() - 2 * margin, 10),
                     std::max(client.height() - list.top(), 10));
  // With a client width of 400, a margin of 10 and buttons 80 wide, Cancel starts at 310 and OK at
  // 310 - 4 - 80 = 226.
  const int cancelLeft = client.width() - margin - m_btnCancel.width();
  m_btnCancel.move(cancelLeft, m_btnCancel.y());
  m_btnOK.move(cancelLeft - 4 - m_btnOK.width(), m_btnOK.y());
}
