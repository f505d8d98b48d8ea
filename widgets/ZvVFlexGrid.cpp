#include "ZvVFlexGrid.h"

#include "ControlSpeech.h"
#include "ScreenSupport.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }

// A cell that gives screen readers its column header with its text, as the
// grid's own speech names a cell.
class GridCell : public QTableWidgetItem {
 public:
  GridCell() = default;
  explicit GridCell(const QString& text) : QTableWidgetItem(text) {}
  QTableWidgetItem* clone() const override { return new GridCell(*this); }
  QVariant data(int role) const override {
    if (role == Qt::AccessibleTextRole) {
      if (auto* grid = dynamic_cast<const CZvVFlexGrid*>(tableWidget()))
        return Q(grid->CellName(grid->row(this), grid->column(this)));
    }
    return QTableWidgetItem::data(role);
  }
};
}  // namespace

CZvVFlexGrid::CZvVFlexGrid(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::StrongFocus);
  setTabKeyNavigation(false);
  setItemPrototype(new GridCell);  // owned by the table
  InitLogPixels();
  SetRows(2);
  SetCols(2);
  CZvKeyRouter::Ensure();
}

QTableWidgetItem* CZvVFlexGrid::Item(long row, long col) {
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return nullptr;
  QTableWidgetItem* cell = item(static_cast<int>(row), static_cast<int>(col));
  if (!cell) {
    cell = new GridCell;  // owned by the table
    setItem(static_cast<int>(row), static_cast<int>(col), cell);
    RecolorCell(row, col);
  }
  return cell;
}

void CZvVFlexGrid::SetRows(long rows) {
  rows = std::max(rows, 0L);
  setRowCount(static_cast<int>(rows));
  m_rowTwips.resize(rows, -1);
  m_rowData.resize(rows, 0);
  if (m_nFixedRows > rows) m_nFixedRows = rows;
  ApplyTwips();
  Recolor();
}

void CZvVFlexGrid::SetCols(long cols) {
  cols = std::max(cols, 0L);
  setColumnCount(static_cast<int>(cols));
  m_colTwips.resize(cols, -1);
  if (m_nFixedCols > cols) m_nFixedCols = cols;
  ApplyTwips();
  Recolor();
}

void CZvVFlexGrid::SetFixedRows(long rows) {
  m_nFixedRows = std::clamp(rows, 0L, static_cast<long>(rowCount()));
  Recolor();
}

void CZvVFlexGrid::SetFixedCols(long cols) {
  m_nFixedCols = std::clamp(cols, 0L, static_cast<long>(columnCount()));
  Recolor();
}

std::string CZvVFlexGrid::GetTextMatrix(long row, long col) const {
  const QTableWidgetItem* it = (row >= 0 && col >= 0) ? item(row, col) : nullptr;
  return it ? it->text().toStdString() : std::string();
}

void CZvVFlexGrid::SetTextMatrix(long row, long col, const std::string& text) {
  if (QTableWidgetItem* it = Item(row, col)) it->setText(Q(text));
}

long CZvVFlexGrid::GetRowData(long row) const {
  return row >= 0 && row < static_cast<long>(m_rowData.size()) ? m_rowData[row] : 0;
}

void CZvVFlexGrid::SetRowData(long row, long data) {
  if (row >= 0 && row < static_cast<long>(m_rowData.size())) m_rowData[row] = data;
}

long CZvVFlexGrid::GetRow() const {
  const int row = currentRow();
  return row >= 0 ? row : std::min(m_nFixedRows, std::max(0L, static_cast<long>(rowCount()) - 1));
}

long CZvVFlexGrid::GetCol() const {
  const int col = currentColumn();
  return col >= 0 ? col : std::min(m_nFixedCols, std::max(0L, static_cast<long>(columnCount()) - 1));
}

void CZvVFlexGrid::SetRow(long row) {
  if (row < 0 || row >= rowCount()) return;
  setCurrentCell(static_cast<int>(row), static_cast<int>(GetCol()));
}

void CZvVFlexGrid::SetCol(long col) {
  if (col < 0 || col >= columnCount()) return;
  setCurrentCell(static_cast<int>(GetRow()), static_cast<int>(col));
}

long CZvVFlexGrid::GetColWidth(long col) const {
  return col >= 0 && col < static_cast<long>(m_colTwips.size()) ? m_colTwips[col] : -1;
}

void CZvVFlexGrid::SetColWidth(long col, long twips) {
  if (col < 0 || col >= static_cast<long>(m_colTwips.size())) return;
  m_colTwips[col] = twips;
  ApplyTwips();
}

long CZvVFlexGrid::GetRowHeight(long row) const {
  return row >= 0 && row < static_cast<long>(m_rowTwips.size()) ? m_rowTwips[row] : -1;
}

void CZvVFlexGrid::SetRowHeight(long row, long twips) {
  if (row < 0 || row >= static_cast<long>(m_rowTwips.size())) return;
  m_rowTwips[row] = twips;
  ApplyTwips();
}

void CZvVFlexGrid::ApplyTwips() {
  for (long c = 0; c < static_cast<long>(m_colTwips.size()); ++c)
    if (m_colTwips[c] >= 0) setColumnWidth(static_cast<int>(c), static_cast<int>(m_colTwips[c] * m_nLogPixelsX / 1440));
  for (long r = 0; r < static_cast<long>(m_rowTwips.size()); ++r)
    if (m_rowTwips[r] >= 0) setRowHeight(static_cast<int>(r), static_cast<int>(m_rowTwips[r] * m_nLogPixelsY / 1440));
}

void CZvVFlexGrid::SetBackColor(long color) {
  m_backColor = color;
  Recolor();
}
void CZvVFlexGrid::SetForeColor(long color) {
  m_foreColor = color;
  Recolor();
}
void CZvVFlexGrid::SetBackColorFixed(long color) {
  m_backColorFixed = color;
  Recolor();
}
void CZvVFlexGrid::SetForeColorFixed(long color) {
  m_foreColorFixed = color;
  Recolor();
}
void CZvVFlexGrid::SetBackColorBkg(long color) {
  m_backColorBkg = color;
  ApplyBackground();
}

long CZvVFlexGrid::GetCellBackColor() const {
  const auto it = m_cellColors.find({GetRow(), GetCol()});
  return it == m_cellColors.end() ? -1 : it->second.first;
}

long CZvVFlexGrid::GetCellForeColor() const {
  const auto it = m_cellColors.find({GetRow(), GetCol()});
  return it == m_cellColors.end() ? -1 : it->second.second;
}

void CZvVFlexGrid::SetCellBackColor(long color) {
  auto [it, added] = m_cellColors.try_emplace({GetRow(), GetCol()}, -1, -1);
  it->second.first = color;
  RecolorCell(GetRow(), GetCol());
}

void CZvVFlexGrid::SetCellForeColor(long color) {
  auto [it, added] = m_cellColors.try_emplace({GetRow(), GetCol()}, -1, -1);
  it->second.second = color;
  RecolorCell(GetRow(), GetCol());
}

void CZvVFlexGrid::RecolorCell(long row, long col) {
  QTableWidgetItem* it = item(static_cast<int>(row), static_cast<int>(col));
  if (!it) return;
  const bool fixed = IsFixed(row, col);
  long back = fixed ? m_backColorFixed : m_backColor;
  long fore = fixed ? m_foreColorFixed : m_foreColor;
  if (const auto own = m_cellColors.find({row, col}); own != m_cellColors.end()) {
    if (own->second.first >= 0) back = own->second.first;
    if (own->second.second >= 0) fore = own->second.second;
  }
  it->setBackground(ColorFromRef(static_cast<int>(back)));
  it->setForeground(ColorFromRef(static_cast<int>(fore)));
  Qt::ItemFlags flags = Qt::ItemIsEnabled;
  if (!fixed) flags |= Qt::ItemIsSelectable;
  it->setFlags(flags);
}

void CZvVFlexGrid::Recolor() {
  // Every cell gets an item so that empty cells show the grid's colours too.
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) {
      if (!item(r, c)) setItem(r, c, new GridCell);  // owned by the table
      RecolorCell(r, c);
    }
  ApplyBackground();
}

void CZvVFlexGrid::ApplyBackground() {
  QPalette p = palette();
  p.setColor(QPalette::Base, ColorFromRef(static_cast<int>(m_backColorBkg)));
  p.setColor(QPalette::Highlight, QColor(0, 0, 128));
  p.setColor(QPalette::HighlightedText, Qt::white);
  setPalette(p);
}

void CZvVFlexGrid::Clear() {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (QTableWidgetItem* it = item(r, c)) it->setText(QString());
}

void CZvVFlexGrid::AddItem(const std::string& tabbedText, long index) {
  const long row = (index < 0 || index > rowCount()) ? rowCount() : index;
  insertRow(static_cast<int>(row));
  m_rowTwips.insert(m_rowTwips.begin() + row, -1);
  m_rowData.insert(m_rowData.begin() + row, 0);
  const QStringList cells = Q(tabbedText).split('\t');
  for (int c = 0; c < columnCount(); ++c) setItem(static_cast<int>(row), c, new GridCell(c < cells.size() ? cells[c] : QString()));
  Recolor();
}

void CZvVFlexGrid::RemoveItem(long row) {
  if (row < 0 || row >= rowCount()) return;
  removeRow(static_cast<int>(row));
  m_rowTwips.erase(m_rowTwips.begin() + row);
  m_rowData.erase(m_rowData.begin() + row);
  if (m_nFixedRows > rowCount()) m_nFixedRows = rowCount();
}

void CZvVFlexGrid::InitLogPixels() {
  m_nLogPixelsX = std::max(logicalDpiX(), 1);
  m_nLogPixelsY = std::max(logicalDpiY(), 1);
}

void CZvVFlexGrid::SetColWidthPixels(long col, int pixels) { SetColWidth(col, pixels * 1440L / m_nLogPixelsX); }

void CZvVFlexGrid::SetRowHeightPixels(long row, int pixels) { SetRowHeight(row, pixels * 1440L / m_nLogPixelsY); }

std::string CZvVFlexGrid::CellSpeech(long row, long col) const {
  if (row < m_nFixedRows || row >= rowCount() || col < m_nFixedCols || col >= columnCount()) return std::string();
  return GridCellSpeechText(GetTextMatrix(0, col), GetTextMatrix(row, col));
}

std::string CZvVFlexGrid::CellName(long row, long col) const {
  const std::string text = GetTextMatrix(row, col);
  if (row < 0 || col < 0 || IsFixed(row, col) || row >= rowCount() || col >= columnCount()) return text;
  const std::string header = GetTextMatrix(0, col);
  return header.empty() ? text : header + " " + text;
}

std::string CZvVFlexGrid::RowSpeech(long row) const {
  if (row < m_nFixedRows || row >= rowCount()) return std::string();
  std::vector<std::string> headers;
  std::vector<std::string> cells;
  for (long c = 0; c < columnCount(); ++c) {
    headers.push_back(GetTextMatrix(0, c));
    cells.push_back(GetTextMatrix(row, c));
  }
  return GridRowSpeechText(headers, cells, row == m_nFixedRows, row == rowCount() - 1);
}

// Where the cursor moves is focus speech: a screen reader that reads the
// focus reads the cell it lands on itself.
void CZvVFlexGrid::SpeakCell(long row, long col) {
  const std::string text = CellSpeech(row, col);
  if (!text.empty()) ZvSpeakFocus(text);
}

void CZvVFlexGrid::SpeakRow(long row) {
  const std::string text = RowSpeech(row);
  if (!text.empty()) ZvSpeakFocus(text);
}

void CZvVFlexGrid::focusInEvent(QFocusEvent* event) {
  QTableWidget::focusInEvent(event);
  const std::string text = CellSpeech(GetRow(), GetCol());
  if (!text.empty()) ZvSpeakFocus(text);
}

bool CZvVFlexGrid::PreTranslateKey(QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const long row = GetRow();
  const long col = GetCol();
  const long lastRow = rowCount() - 1;
  const long lastCol = columnCount() - 1;
  switch (event->key()) {
    case Qt::Key_End: SpeakCell(row, lastCol); break;
    case Qt::Key_Home: SpeakCell(row, 0); break;
    case Qt::Key_Left: SpeakCell(row, std::max(col - 1, 0L)); break;
    case Qt::Key_Right: SpeakCell(row, std::min(col + 1, lastCol)); break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const long target = event->key() == Qt::Key_Up ? std::max(row - 1, m_nFixedRows) : std::min(row + 1, lastRow);
      if (col == 0) SpeakRow(target);
      else SpeakCell(target, col);
      break;
    }
    default: break;
  }
  return false;  // the grid moves afterwards
}

void CZvVFlexGrid::keyPressEvent(QKeyEvent* event) {
  // The cursor stays among the movable cells.
  long row = GetRow();
  long col = GetCol();
  const long firstRow = m_nFixedRows;
  const long firstCol = m_nFixedCols;
  switch (event->key()) {
    case Qt::Key_Up: row = std::max(row - 1, firstRow); break;
    case Qt::Key_Down: row = std::min(row + 1, static_cast<long>(rowCount()) - 1); break;
    case Qt::Key_Left: col = std::max(col - 1, firstCol); break;
    case Qt::Key_Right: col = std::min(col + 1, static_cast<long>(columnCount()) - 1); break;
    case Qt::Key_Home: col = firstCol; break;
    case Qt::Key_End: col = columnCount() - 1; break;
    default: QTableWidget::keyPressEvent(event); return;
  }
  if (row >= firstRow && col >= firstCol && row < rowCount() && col < columnCount())
    setCurrentCell(static_cast<int>(row), static_cast<int>(col));
  event->accept();
}

void CZvVFlexGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && IsFixed(index.row(), index.column())) {
    event->accept();
    return;
  }
  QTableWidget::mousePressEvent(event);
}
