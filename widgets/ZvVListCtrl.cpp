#include "ZvVListCtrl.h"

#include "ControlSpeech.h"
#include "QueuedCall.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>

namespace {
constexpr int kDataRole = Qt::UserRole + 1;
}

CZvVListCtrl::CZvVListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setColumnCount(0);
  CZvKeyRouter::Ensure();
  // New texts may need more room than their column has.
  connect(model(), &QAbstractItemModel::dataChanged, this, [this] { RequestFit(); });
  connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { RequestFit(); });
}

int CZvVListCtrl::InsertColumn(int column, const std::string& header, int width) {
  QStringList labels;
  for (int i = 0; i < columnCount(); ++i) labels << headerItem()->text(i);
  // Columns the screen removed itself take their given widths with them.
  m_givenWidths.resize(static_cast<std::size_t>(labels.size()), -1);
  column = std::clamp(column, 0, static_cast<int>(labels.size()));
  labels.insert(column, QString::fromStdString(header));
  setColumnCount(static_cast<int>(labels.size()));
  setHeaderLabels(labels);
  if (width >= 0) setColumnWidth(column, width);
  m_givenWidths.insert(m_givenWidths.begin() + column, width);
  RequestFit();
  return column;
}

void CZvVListCtrl::RequestFit() {
  if (m_bFitPending) return;
  m_bFitPending = true;
  PostCall(this, [this] { FitToText(); });
}

void CZvVListCtrl::FitToText() {
  m_bFitPending = false;
  QHeaderView* head = header();
  const QFontMetrics headerMetrics(head->font());
  const int headerMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
  for (int col = 0; col < columnCount(); ++col) {
    int need = head->isHidden() ? 0 : headerMetrics.horizontalAdvance(headerItem()->text(col)) + headerMargin;
    // The row painter lays its text out in fractions of a pixel: two more.
    need = std::max(need, sizeHintForColumn(col) + 2);
    if (columnWidth(col) < need) setColumnWidth(col, need);
  }
}

void CZvVListCtrl::changeEvent(QEvent* event) {
  QTreeWidget::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  // Back to the screen's own widths, grown again at the new font.
  for (int col = 0; col < columnCount() && col < static_cast<int>(m_givenWidths.size()); ++col)
    if (m_givenWidths[static_cast<std::size_t>(col)] >= 0) setColumnWidth(col, m_givenWidths[static_cast<std::size_t>(col)]);
  RequestFit();
}

int CZvVListCtrl::InsertItem(int row, const std::string& text) {
  row = std::clamp(row, 0, topLevelItemCount());
  auto* item = new QTreeWidgetItem;  // owned by the list once inserted
  item->setText(0, QString::fromStdString(text));
  if (m_bCheckBoxes) item->setCheckState(0, Qt::Unchecked);
  insertTopLevelItem(row, item);
  return row;
}

bool CZvVListCtrl::SetItemText(int row, int column, const std::string& text) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item || column < 0 || column >= std::max(columnCount(), 1)) return false;
  item->setText(column, QString::fromStdString(text));
  return true;
}

std::string CZvVListCtrl::GetItemText(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->text(column).toStdString() : std::string();
}

void CZvVListCtrl::DeleteItem(int row) { delete takeTopLevelItem(row); }

void CZvVListCtrl::SetItemData(int row, long long data) {
  if (QTreeWidgetItem* item = topLevelItem(row)) item->setData(0, kDataRole, data);
}

long long CZvVListCtrl::GetItemData(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->data(0, kDataRole).toLongLong() : 0;
}

void CZvVListCtrl::SetCheckBoxes(bool on) {
  m_bCheckBoxes = on;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    if (on) topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    else topLevelItem(i)->setData(0, Qt::CheckStateRole, QVariant());
  }
}

void CZvVListCtrl::SetCheck(int row, bool checked) {
  if (QTreeWidgetItem* item = topLevelItem(row)) item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool CZvVListCtrl::GetCheck(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item && item->checkState(0) == Qt::Checked;
}

int CZvVListCtrl::GetFirstSelectedRow() const {
  int first = -1;
  for (QTreeWidgetItem* item : selectedItems()) {
    const int row = indexOfTopLevelItem(item);
    if (row >= 0 && (first < 0 || row < first)) first = row;
  }
  return first;
}

std::vector<std::string> CZvVListCtrl::Headers() const {
  std::vector<std::string> headers;
  for (int i = 0; i < columnCount(); ++i) headers.push_back(headerItem()->text(i).left(100).toStdString());
  return headers;
}

std::string CZvVListCtrl::RowSpeech() const {
  const int row = GetFirstSelectedRow();
  if (row < 0) return std::string();
  std::vector<std::string> cells;
  for (int i = 0; i < std::max(columnCount(), 1); ++i) cells.push_back(GetItemText(row, i));
  const bool hasHeader = !isHeaderHidden();
  return ListRowSpeechText(hasHeader ? Headers() : std::vector<std::string>(), cells, hasHeader, m_bCheckBoxes,
                           GetCheck(row));
}

void CZvVListCtrl::focusInEvent(QFocusEvent* event) {
  QTreeWidget::focusInEvent(event);
  const bool back = m_bLeftForWindow;
  m_bLeftForWindow = false;
  // Given back by the window's activation or by the program, not by a key
  // (whose release says the row).
  const Qt::FocusReason reason = event->reason();
  if (!back || (reason != Qt::ActiveWindowFocusReason && reason != Qt::OtherFocusReason)) return;
  // Said once the windows have settled: when another window takes the keys
  // at once (a print's progress after the print dialog), nothing is said.
  QTimer::singleShot(0, this, [this] {
    if (!hasFocus()) return;
    const std::string text = RowSpeech();
    if (!text.empty()) ZvSpeakFocus(text);
  });
}

void CZvVListCtrl::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  // Another window of the program (a dialog, a message box, a print's
  // progress) took the keys: when they come back, the row is said again.
  const QWidget* active = QApplication::activeWindow();
  m_bLeftForWindow = event->reason() == Qt::ActiveWindowFocusReason && active && active != window();
}

bool CZvVListCtrl::PreTranslateKey(QKeyEvent* event) {
  CVoiceReader* voice = ZvVoice();
  if (!voice) return false;
  if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Space && voice->IsXPReader()) {
    const int row = GetFirstSelectedRow();
    if (row >= 0) ZvSpeak(GetCheck(row) ? "チェックをつけました。" : "チェックをはずしました。");
    return true;
  }
  if (event->type() == QEvent::KeyRelease) {
    // The row is a focus reading, whether Tab brought the focus here or a
    // key moved it: a screen reader that reads the focus itself reads the
    // row it lands on.
    if (voice->ReaderReadsFocus()) return false;
    voice->StopRead();
    const std::string text = RowSpeech();
    if (!text.empty()) ZvSpeakFocus(text);
  }
  return false;
}
