/*
 * Holds the grid's cells as one flat vector of texts, row after row, with alignments and colours
 * of single cells in maps that have entries only for cells given their own. Changes of shape go
 * through Reshape, InsertRow or RemoveRow, which keep the vectors, the maps and the counts in
 * step. Qt's begin and end calls enclose each of these, so attached views follow; value changes
 * are announced with dataChanged and the roles they touch. The view reads everything back through
 * data and flags.
 */
#include "ZvVFlexGridModel.h"

#include "ScreenSupport.h"

#include <QBrush>

#include <algorithm>
#include <unordered_map>

namespace {
// Text returns a reference, so a cell outside the table needs a string that outlives the call.
const QString kEmpty;
}  // namespace

QVariant CZvVFlexGridModel::data(const QModelIndex& index, int role) const {
  const int row = index.row();
  const int col = index.column();
  if (!index.isValid() || !Inside(row, col)) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return Text(row, col);
    case Qt::AccessibleTextRole: return QString::fromStdString(CellName(row, col));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
      const bool fixed = IsFixed(row, col);
      const auto [ownBack, ownFore] = CellColors(row, col);
      long color;
      // Own colour first, then the fixed or the normal grid colour. Zero is black and counts as an
      // own colour; only a negative value falls through. A fixed cell with the colours {255, -1}
      // gets 255 behind a text in foreFixed.
      if (role == Qt::BackgroundRole) color = ownBack >= 0 ? ownBack : (fixed ? m_colors.backFixed : m_colors.back);
      else color = ownFore >= 0 ? ownFore : (fixed ? m_colors.foreFixed : m_colors.fore);
      return QBrush(ColorFromRef(static_cast<int>(color)));
    }
    case Qt::TextAlignmentRole: {
      // A cell's entry wins over its column's alignment. A column at 0 has none set, and the empty
      // answer leaves the choice to the view.
      if (const auto own = m_cellAlignment.find({row, col}); own != m_cellAlignment.end()) return own->second;
      const int alignment = m_colAlignment[static_cast<std::size_t>(col)];
      return alignment != 0 ? QVariant(alignment) : QVariant();
    }
    default: return {};
  }
}

Qt::ItemFlags CZvVFlexGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Fixed cells stay enabled, so they are not painted as disabled, but they cannot be selected.
  return IsFixed(index.row(), index.column()) ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Moves the texts into a vector of the new shape. Callers must have announced the change to the
// views, as nothing is announced here.
void CZvVFlexGridModel::Reshape(int rows, int cols) {
  // Multiplied as size_t, so a large table does not overflow int.
  std::vector<QString> texts(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  // The kept texts are the overlap of both shapes. Going from 3 by 4 to 5 by 2 keeps 3 rows of 2
  // cells; the new rows start empty. The old places are looked up while m_rows and m_cols still
  // describe the old layout.
  const int keepRows = std::min(rows, m_rows);
  const int keepCols = std::min(cols, m_cols);
  for (int r = 0; r < keepRows; ++r)
    for (int c = 0; c < keepCols; ++c)
      texts[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c)] = std::move(m_texts[At(r, c)]);
  m_texts = std::move(texts);
  // Fixed rows or columns shrink only with their own dimension.
  if (rows != m_rows) m_fixedRows = std::min(m_fixedRows, static_cast<long>(rows));
  if (cols != m_cols) m_fixedCols = std::min(m_fixedCols, static_cast<long>(cols));
  m_rows = rows;
  m_cols = cols;
  m_rowData.resize(static_cast<std::size_t>(rows), 0);
  m_colAlignment.resize(static_cast<std::size_t>(cols), 0);
  // Settings outside the new shape are removed, or they would show up again on new cells when the
  // table grows later.
  std::erase_if(m_cellAlignment, [&](const auto& cell) { return cell.first.first >= rows || cell.first.second >= cols; });
  std::erase_if(m_cellColors, [&](const auto& cell) { return cell.first.first >= rows || cell.first.second >= cols; });
}

void CZvVFlexGridModel::SetRows(int rows) {
  rows = std::max(rows, 0);
  // Qt needs a real range to insert or remove, so an unchanged count must not get as far as the
  // begin call.
  if (rows == m_rows) return;
  if (rows > m_rows) beginInsertRows({}, m_rows, rows - 1);
  else beginRemoveRows({}, rows, m_rows - 1);
  // Noted before Reshape, which overwrites m_rows; the end call has to match the begin call.
  // Growing from 2 to 5 announces rows 2 to 4 as inserted, and shrinking from 5 to 2 announces the
  // same rows as removed.
  const bool adding = rows > m_rows;
  Reshape(rows, m_cols);
  if (adding) endInsertRows();
  else endRemoveRows();
}

void CZvVFlexGridModel::SetCols(int cols) {
  cols = std::max(cols, 0);
  if (cols == m_cols) return;
  const bool adding = cols > m_cols;
  if (adding) beginInsertColumns({}, m_cols, cols - 1);
  else beginRemoveColumns({}, cols, m_cols - 1);
  Reshape(m_rows, cols);
  if (adding) endInsertColumns();
  else endRemoveColumns();
}

// Replaces all texts in one reset. Row data, alignments and cell colours are not cleared: those
// that lie inside the new shape stay in place.
void CZvVFlexGridModel::SetMatrix(const std::vector<std::vector<std::string>>& cells) {
  int cols = 0;
  for (const auto& row : cells) cols = std::max(cols, static_cast<int>(row.size()));
  beginResetModel();
  m_texts.clear();  // nothing of the old texts stays
  // Zero counts make Reshape keep nothing. With the old counts it would move texts out of the
  // vector just emptied.
  m_rows = m_cols = 0;
  Reshape(static_cast<int>(cells.size()), cols);
  // Equal short texts (mostly the counts of a large grid) share one string.
  constexpr std::size_t kSharedTextBytes = 8;
  std::unordered_map<std::string, QString> shared;
  for (std::size_t r = 0; r < cells.size(); ++r)
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      const std::string& text = cells[r][c];
      QString& cell = m_texts[At(static_cast<int>(r), static_cast<int>(c))];
      // Longer texts rarely repeat, so they skip the lookup. The limit counts UTF-8 bytes, not
      // characters: two kana take 6 bytes and are shared, three take 9 and are not.
      if (text.size() > kSharedTextBytes) {
        cell = QString::fromStdString(text);
        continue;
      }
      auto [it, added] = shared.try_emplace(text);
      if (added) it->second = QString::fromStdString(text);
      // QString copies share their data until one is changed, so a later SetText on one cell
      // leaves the others as they are.
      cell = it->second;
    }
  endResetModel();
}

// A row shorter than the table is filled up with empty cells, and cells beyond the last column are
// dropped. The fixed count stays, so a row inserted among the fixed ones is fixed itself and
// pushes the last of them into the movable part.
void CZvVFlexGridModel::InsertRow(int row, const QStringList& cells) {
  row = std::clamp(row, 0, m_rows);
  beginInsertRows({}, row, row);
  std::vector<QString> texts(static_cast<std::size_t>(m_cols));
  for (int c = 0; c < m_cols && c < cells.size(); ++c) texts[static_cast<std::size_t>(c)] = cells[c];
  m_texts.insert(m_texts.begin() + static_cast<std::ptrdiff_t>(At(row, 0)), texts.begin(), texts.end());
  m_rowData.insert(m_rowData.begin() + row, 0);
  ++m_rows;
  // Cell settings below the new row move down with their rows.
  auto shift = [row](auto& cellMap) {
    std::remove_reference_t<decltype(cellMap)> moved;
    // Keys of a map cannot be changed in place, so a new map is built. With a row inserted at 2, a
    // setting at row 3 moves to 4 and one at row 1 stays.
    for (auto& [key, value] : cellMap) moved.emplace(std::pair{key.first >= row ? key.first + 1 : key.first, key.second}, value);
    cellMap = std::move(moved);
  };
  shift(m_cellAlignment);
  shift(m_cellColors);
  endInsertRows();
}

void CZvVFlexGridModel::RemoveRow(int row) {
  if (row < 0 || row >= m_rows) return;
  beginRemoveRows({}, row, row);
  const auto first = m_texts.begin() + static_cast<std::ptrdiff_t>(At(row, 0));
  m_texts.erase(first, first + m_cols);
  m_rowData.erase(m_rowData.begin() + row);
  --m_rows;
  auto shift = [row](auto& cellMap) {
    std::remove_reference_t<decltype(cellMap)> moved;
    for (auto& [key, value] : cellMap)
      if (key.first != row) moved.emplace(std::pair{key.first > row ? key.first - 1 : key.first, key.second}, value);
    cellMap = std::move(moved);
  };
  shift(m_cellAlignment);
  shift(m_cellColors);
  // Only limited to the rows left: removing row 0 of three with one fixed row makes the next row
  // the fixed one.
  m_fixedRows = std::min(m_fixedRows, static_cast<long>(m_rows));
  endRemoveRows();
}

// Only the texts go; row data, colours, alignments and the shape stay.
void CZvVFlexGridModel::ClearTexts() {
  for (QString& text : m_texts) text.clear();
  AllChanged();
}

const QString& CZvVFlexGridModel::Text(int row, int col) const { return Inside(row, col) ? m_texts[At(row, col)] : kEmpty; }

void CZvVFlexGridModel::SetText(int row, int col, const QString& text) {
  if (!Inside(row, col)) return;
  m_texts[At(row, col)] = text;
  const QModelIndex cell = index(row, col);
  // DisplayRole is what makes the grid check its column widths again.
  emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
  // Row 0 heads its column: the names of the column's cells change with it.
  if (row == 0 && m_rows > 1) emit dataChanged(index(1, col), index(m_rows - 1, col), {Qt::AccessibleTextRole});
}

long CZvVFlexGridModel::RowData(int row) const {
  return row >= 0 && row < m_rows ? m_rowData[static_cast<std::size_t>(row)] : 0;
}

void CZvVFlexGridModel::SetRowData(int row, long data) {
  // No signal, since data() does not give row data out under any role.
  if (row >= 0 && row < m_rows) m_rowData[static_cast<std::size_t>(row)] = data;
}

void CZvVFlexGridModel::SetFixed(long rows, long cols) {
  m_fixedRows = std::clamp(rows, 0L, static_cast<long>(m_rows));
  m_fixedCols = std::clamp(cols, 0L, static_cast<long>(m_cols));
  AllChanged();
}

void CZvVFlexGridModel::SetGridColors(const Colors& colors) {
  m_colors = colors;
  AllChanged();
}

std::pair<long, long> CZvVFlexGridModel::CellColors(int row, int col) const {
  const auto own = m_cellColors.find({row, col});
  return own == m_cellColors.end() ? std::pair{-1L, -1L} : own->second;
}

void CZvVFlexGridModel::SetCellColors(int row, int col, long back, long fore) {
  if (!Inside(row, col)) return;
  // Stored as a pair, so a caller changing one colour has to pass the other's present value; -1
  // means the grid's colour.
  m_cellColors[{row, col}] = {back, fore};
  const QModelIndex cell = index(row, col);
  emit dataChanged(cell, cell, {Qt::BackgroundRole, Qt::ForegroundRole});
}

void CZvVFlexGridModel::SetColAlignment(int col, Qt::Alignment alignment) {
  if (col < 0 || col >= m_cols) return;
  m_colAlignment[static_cast<std::size_t>(col)] = static_cast<int>(alignment);
  if (m_rows > 0) emit dataChanged(index(0, col), index(m_rows - 1, col), {Qt::TextAlignmentRole});
}

void CZvVFlexGridModel::SetCellAlignment(int row, int col, Qt::Alignment alignment) {
  if (!Inside(row, col)) return;
  m_cellAlignment[{row, col}] = static_cast<int>(alignment);
  const QModelIndex cell = index(row, col);
  emit dataChanged(cell, cell, {Qt::TextAlignmentRole});
}

// The spoken form is applied to the cell's own text only, while the header is used as written. A
// cell "3" under the header "Count" is named "Count 3"; fixed cells and columns without a header
// give the text alone.
std::string CZvVFlexGridModel::CellName(long row, long col) const {
  std::string text = Text(static_cast<int>(row), static_cast<int>(col)).toStdString();
  if (m_spoken) text = m_spoken(text);
  if (!Inside(static_cast<int>(row), static_cast<int>(col)) || IsFixed(row, col)) return text;
  const std::string header = Text(0, static_cast<int>(col)).toStdString();
  return header.empty() ? text : header + " " + text;
}

// No roles are named, which in Qt means that all may have changed, so the grid also plans a new
// fit. An empty table has no corner cells to name and sends nothing.
void CZvVFlexGridModel::AllChanged() {
  // One notice for the whole table: the view repaints what it shows.
  if (m_rows > 0 && m_cols > 0) emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
}
