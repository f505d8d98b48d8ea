/*
 * Puts the flex grid's properties on a QTableView: the model holds texts, colours and fixed
 * counts, while this class keeps the sizes in twips, the cursor rules and the speech. Set sizes go
 * through ApplyColTwips and ApplyRowTwips to pixels, and FitToText later grows whatever is too
 * small for its text. Changes in the model request that fit through signals, with m_bFitPending
 * merging many requests into one posted call. For a cursor key, PreTranslateKey speaks the target
 * cell from the old position, and keyPressEvent then makes the move.
 */
#include "ZvVFlexGrid.h"

#include "ControlSpeech.h"
#include "QueuedCall.h"
#include "ScreenSupport.h"

#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QStyle>

#include <algorithm>

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

CZvVFlexGrid::CZvVFlexGrid(QWidget* parent) : QTableView(parent) {
  setModel(&m_model);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::StrongFocus);
  // Tab leaves the grid for the next widget instead of walking its cells.
  setTabKeyNavigation(false);
  InitLogPixels();
  SetRows(2);
  SetCols(2);
  ApplyBackground();
  CZvKeyRouter::Ensure();
  // New texts may need more room than their column or row has.
  connect(&m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex&, const QModelIndex&,
                                                                   const QList<int>& roles) {
    // An empty role list means that anything may have changed, so it asks for a fit as well. Pure
    // colour, alignment or accessible-name changes of single cells name their roles and cost no
    // measuring.
    if (roles.isEmpty() || roles.contains(Qt::DisplayRole)) RequestFit();
  });
  connect(&m_model, &QAbstractItemModel::rowsInserted, this, [this] { RequestFit(); });
  connect(&m_model, &QAbstractItemModel::columnsInserted, this, [this] { RequestFit(); });
  connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { RequestFit(); });
}

void CZvVFlexGrid::SetRows(long rows) {
  rows = std::max(rows, 0L);
  m_model.SetRows(static_cast<int>(rows));
  // m_rowTwips must stay as long as the table has rows, since ApplyTwips walks it by row index.
  // New rows start at -1, no size set; shrinking forgets the sizes of the rows cut off.
  m_rowTwips.resize(static_cast<std::size_t>(rows), -1);
}

void CZvVFlexGrid::SetCols(long cols) {
  cols = std::max(cols, 0L);
  m_model.SetCols(static_cast<int>(cols));
  m_colTwips.resize(static_cast<std::size_t>(cols), -1);
}

// The model limits the count to the rows that exist now, so SetRows has to come first: on a new
// grid of 2 rows, SetFixedRows(3) gives 2, and a later SetRows(10) does not bring the third back.
void CZvVFlexGrid::SetFixedRows(long rows) { m_model.SetFixed(rows, m_model.FixedCols()); }

void CZvVFlexGrid::SetFixedCols(long cols) { m_model.SetFixed(m_model.FixedRows(), cols); }

void CZvVFlexGrid::SetMatrix(const std::vector<std::vector<std::string>>& cells) {
  m_model.SetMatrix(cells);
  // New contents drop the row heights, as the rows are other ones now, but columns keep the widths
  // set for them.
  m_rowTwips.assign(static_cast<std::size_t>(rowCount()), -1);
  m_colTwips.resize(static_cast<std::size_t>(columnCount()), -1);
  ApplyTwips();  // a reset gives every section its default size
}

std::string CZvVFlexGrid::GetTextMatrix(long row, long col) const {
  return m_model.Text(static_cast<int>(row), static_cast<int>(col)).toStdString();
}

void CZvVFlexGrid::SetTextMatrix(long row, long col, const std::string& text) {
  m_model.SetText(static_cast<int>(row), static_cast<int>(col), Q(text));
}

long CZvVFlexGrid::GetRowData(long row) const { return m_model.RowData(static_cast<int>(row)); }

void CZvVFlexGrid::SetRowData(long row, long data) { m_model.SetRowData(static_cast<int>(row), data); }

// Without a current cell this answers the first movable row, limited to the last row: with 2 rows
// and 1 fixed it is 1. In a grid without rows it is 0, which is not a valid row, so callers still
// have to check the range.
long CZvVFlexGrid::GetRow() const {
  const int row = currentRow();
  return row >= 0 ? row : std::min(GetFixedRows(), std::max(0L, static_cast<long>(rowCount()) - 1));
}

long CZvVFlexGrid::GetCol() const {
  const int col = currentColumn();
  return col >= 0 ? col : std::min(GetFixedCols(), std::max(0L, static_cast<long>(columnCount()) - 1));
}

void CZvVFlexGrid::SetRow(long row) {
  if (row < 0 || row >= rowCount()) return;
  // The column comes from GetCol, so the first SetRow on a grid without a cursor lands in the
  // first movable column.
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
  ApplyColTwips(col);
}

long CZvVFlexGrid::GetRowHeight(long row) const {
  return row >= 0 && row < static_cast<long>(m_rowTwips.size()) ? m_rowTwips[row] : -1;
}

void CZvVFlexGrid::SetRowHeight(long row, long twips) {
  if (row < 0 || row >= static_cast<long>(m_rowTwips.size())) return;
  m_rowTwips[row] = twips;
  ApplyRowTwips(row);
}

// Takes an index already checked by the caller. A negative size means none was set and leaves the
// section's present width alone.
void CZvVFlexGrid::ApplyColTwips(long col) {
  if (m_colTwips[col] < 0) return;
  // 1440 twips are one inch: at 96 pixels per inch, 1500 twips give 1500 * 96 / 1440 = 100 pixels.
  setColumnWidth(static_cast<int>(col), static_cast<int>(m_colTwips[col] * m_nLogPixelsX / 1440));
  // Setting a size may have made the column narrower than its text, so the fit has to run again
  // after it.
  RequestFit();
}

void CZvVFlexGrid::ApplyRowTwips(long row) {
  if (m_rowTwips[row] < 0) return;
  setRowHeight(static_cast<int>(row), static_cast<int>(m_rowTwips[row] * m_nLogPixelsY / 1440));
  RequestFit();
}

// Filling a grid cell by cell raises one signal per cell. Only the first posts a call; the others
// return here until FitToText clears the flag.
void CZvVFlexGrid::RequestFit() {
  if (m_bFitPending) return;
  m_bFitPending = true;
  PostCall(this, [this] { FitToText(); });
}

void CZvVFlexGrid::FitToText() {
  // Cleared before the measuring, so that a request made from here on posts a new call.
  m_bFitPending = false;
  const QFontMetrics fm(font());
  // The item painter keeps this much beside a cell's text and lays the text
  // out in fractions of a pixel (kept here as two more); the grid line takes
  // a pixel of the cell.
  const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
  const int line = showGrid() ? 1 : 0;
  const int rows = rowCount();
  // Equal texts are measured once: a large grid repeats a few short texts
  // (counts, marks, dates) in most of its cells, and shaping a text costs
  // far more than finding it again.
  QHash<QString, int> widths;
  for (int col = 0; col < columnCount(); ++col) {
    int widest = 0;
    for (int row = 0; row < rows; ++row) {
      const QString& text = m_model.Text(row, col);
      if (text.isEmpty()) continue;
      // The hash spans all columns, so a text met in one column is not measured again in another.
      // The iterator is read before the next insert, which could make it invalid.
      auto known = widths.constFind(text);
      if (known == widths.constEnd()) known = widths.insert(text, fm.horizontalAdvance(text));
      widest = std::max(widest, *known);
    }
    // A column without any text keeps its width.
    if (widest == 0) continue;
    // With a focus margin of 2 the margin is 2 * (2 + 1) + 2 = 8, so a text of 40 pixels needs 40
    // + 8 + 1 = 49 with the grid line. Columns are only ever widened here, so a larger width set
    // by the screen stays.
    const int need = widest + margin + line;
    if (columnWidth(col) < need) setColumnWidth(col, need);
  }
  // Room for one line of text; the row's contents are not looked at.
  const int lineHeight = fm.height() + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this) + 1) + line;
  for (int row = 0; row < rows; ++row)
    if (rowHeight(row) < lineHeight) setRowHeight(row, lineHeight);
}

void CZvVFlexGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  // Back to the screen's own sizes, grown again at the new font.
  ApplyTwips();
  RequestFit();
}

// Sections without a set size are skipped by the two helpers and keep the size they have.
void CZvVFlexGrid::ApplyTwips() {
  for (long c = 0; c < static_cast<long>(m_colTwips.size()); ++c) ApplyColTwips(c);
  for (long r = 0; r < static_cast<long>(m_rowTwips.size()); ++r) ApplyRowTwips(r);
}

// The member pointer picks the one colour to change; the others are copied back unchanged, because
// the model takes the colours as a set.
void CZvVFlexGrid::SetGridColor(long CZvVFlexGridModel::Colors::*which, long color) {
  CZvVFlexGridModel::Colors colors = m_model.GridColors();
  colors.*which = color;
  m_model.SetGridColors(colors);
}

void CZvVFlexGrid::SetBackColor(long color) { SetGridColor(&CZvVFlexGridModel::Colors::back, color); }
void CZvVFlexGrid::SetForeColor(long color) { SetGridColor(&CZvVFlexGridModel::Colors::fore, color); }
void CZvVFlexGrid::SetBackColorFixed(long color) { SetGridColor(&CZvVFlexGridModel::Colors::backFixed, color); }
void CZvVFlexGrid::SetForeColorFixed(long color) { SetGridColor(&CZvVFlexGridModel::Colors::foreFixed, color); }
void CZvVFlexGrid::SetBackColorBkg(long color) {
  m_backColorBkg = color;
  ApplyBackground();
}

// The cell colour functions work on the cursor cell, so SetRow and SetCol choose the cell
// beforehand.
long CZvVFlexGrid::GetCellBackColor() const {
  return m_model.CellColors(static_cast<int>(GetRow()), static_cast<int>(GetCol())).first;
}

long CZvVFlexGrid::GetCellForeColor() const {
  return m_model.CellColors(static_cast<int>(GetRow()), static_cast<int>(GetCol())).second;
}

void CZvVFlexGrid::SetCellBackColor(long color) {
  const int row = static_cast<int>(GetRow()), col = static_cast<int>(GetCol());
  // The model stores both colours together, so the text colour is read and written back. If it was
  // -1 it stays -1, and the cell goes on using the grid's text colour.
  m_model.SetCellColors(row, col, color, m_model.CellColors(row, col).second);
}

void CZvVFlexGrid::SetCellForeColor(long color) {
  const int row = static_cast<int>(GetRow()), col = static_cast<int>(GetCol());
  m_model.SetCellColors(row, col, m_model.CellColors(row, col).first, color);
}

void CZvVFlexGrid::ApplyBackground() {
  QPalette p = palette();
  p.setColor(QPalette::Base, ColorFromRef(static_cast<int>(m_backColorBkg)));
  p.setColor(QPalette::Highlight, QColor(0, 0, 128));
  p.setColor(QPalette::HighlightedText, Qt::white);
  setPalette(p);
}

void CZvVFlexGrid::Clear() { m_model.ClearTexts(); }

void CZvVFlexGrid::AddItem(const std::string& tabbedText, long index) {
  // An index outside 0 to rowCount() means the end. The position is fixed before the model grows,
  // and m_rowTwips then gets its entry at the same place, so set heights stay with their rows.
  const long row = (index < 0 || index > rowCount()) ? rowCount() : index;
  m_model.InsertRow(static_cast<int>(row), Q(tabbedText).split('\t'));
  m_rowTwips.insert(m_rowTwips.begin() + row, -1);
}

void CZvVFlexGrid::RemoveItem(long row) {
  if (row < 0 || row >= rowCount()) return;
  m_model.RemoveRow(static_cast<int>(row));
  m_rowTwips.erase(m_rowTwips.begin() + row);
}

void CZvVFlexGrid::InitLogPixels() {
  // At least 1, because the pixel setters divide by these values.
  m_nLogPixelsX = std::max(logicalDpiX(), 1);
  m_nLogPixelsY = std::max(logicalDpiY(), 1);
}

// Pixels are kept as twips like any other width: at 96 pixels per inch, 100 pixels are stored as
// 1500 twips.
void CZvVFlexGrid::SetColWidthPixels(long col, int pixels) { SetColWidth(col, pixels * 1440L / m_nLogPixelsX); }

void CZvVFlexGrid::SetRowHeightPixels(long row, int pixels) { SetRowHeight(row, pixels * 1440L / m_nLogPixelsY); }

std::string CZvVFlexGrid::CellSpeech(long row, long col) const {
  if (row < GetFixedRows() || row >= rowCount() || col < GetFixedCols() || col >= columnCount()) return std::string();
  // The header is always taken from row 0, even when several rows are fixed.
  return GridCellSpeechText(GetTextMatrix(0, col), GetTextMatrix(row, col));
}

std::string CZvVFlexGrid::CellName(long row, long col) const { return m_model.CellName(row, col); }

// Speaks every column, the fixed ones included. The last two arguments tell the text builder
// whether this is the first movable row and whether it is the last; a single movable row is both.
std::string CZvVFlexGrid::RowSpeech(long row) const {
  if (row < GetFixedRows() || row >= rowCount()) return std::string();
  std::vector<std::string> headers;
  std::vector<std::string> cells;
  for (long c = 0; c < columnCount(); ++c) {
    headers.push_back(GetTextMatrix(0, c));
    cells.push_back(GetTextMatrix(row, c));
  }
  return GridRowSpeechText(headers, cells, row == GetFixedRows(), row == rowCount() - 1);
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
  QTableView::focusInEvent(event);
  // Reads one cell even in column 0, where the up and down keys read the whole row. GetRow and
  // GetCol supply the first movable cell if there is no cursor yet.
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
      // Limited like the move in keyPressEvent, so at the top or bottom edge the same row is
      // spoken again. Changing the limits in one place needs the same change in the other, or the
      // speech names a cell the cursor does not reach.
      const long target = event->key() == Qt::Key_Up ? std::max(row - 1, GetFixedRows()) : std::min(row + 1, lastRow);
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
  const long firstRow = GetFixedRows();
  const long firstCol = GetFixedCols();
  switch (event->key()) {
    case Qt::Key_Up: row = std::max(row - 1, firstRow); break;
    case Qt::Key_Down: row = std::min(row + 1, static_cast<long>(rowCount()) - 1); break;
    case Qt::Key_Left: col = std::max(col - 1, firstCol); break;
    case Qt::Key_Right: col = std::min(col + 1, static_cast<long>(columnCount()) - 1); break;
    case Qt::Key_Home: col = firstCol; break;
    case Qt::Key_End: col = columnCount() - 1; break;
    // Other keys, such as Page Up and Page Down, go to the table's own handling.
    default: QTableView::keyPressEvent(event); return;
  }
  // The limits above can still miss when nothing is movable. With one row that is also fixed, Down
  // gives row 0 and Up gives row 1; the first is fixed and the second does not exist, so the
  // cursor stays.
  if (row >= firstRow && col >= firstCol && row < rowCount() && col < columnCount())
    setCurrentCell(static_cast<int>(row), static_cast<int>(col));
  // Accepted even when the cursor did not move, so an arrow key at the edge does not travel on to
  // the parent widget.
  event->accept();
}

void CZvVFlexGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // Fixed cells are enabled in the model, so the table could make one current on a click. The
  // press is swallowed here to keep the cursor out; a press beside the cells goes to the table as
  // usual.
  if (index.isValid() && IsFixed(index.row(), index.column())) {
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}
