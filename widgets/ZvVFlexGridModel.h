// The cells of the suite's grid as one table model: texts, row data and
// alignments in flat arrays, colours worked out from the grid's colours when
// the view asks, so a grid of tens of thousands of rows is filled in one
// pass and never walks its cells to recolour them.
#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CZvVFlexGridModel : public QAbstractTableModel {
 public:
  struct Colors {
    long back = 0xFFFFFF;
    long fore = 0x000000;
    long backFixed = 0xC0C0C0;
    long foreFixed = 0x000000;
  };

  explicit CZvVFlexGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_cols; }
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The grid's headers are its fixed rows and columns, which name its cells:
  // Qt's numbered headers stay hidden and say nothing to a screen reader.
  QVariant headerData(int, Qt::Orientation, int) const override { return {}; }

  void SetRows(int rows);
  void SetCols(int cols);
  // Replaces every cell at once; rows may differ in length (missing cells empty).
  void SetMatrix(const std::vector<std::vector<std::string>>& cells);
  void InsertRow(int row, const QStringList& cells);
  void RemoveRow(int row);
  void ClearTexts();

  const QString& Text(int row, int col) const;
  void SetText(int row, int col, const QString& text);
  long RowData(int row) const;
  void SetRowData(int row, long data);

  long FixedRows() const { return m_fixedRows; }
  long FixedCols() const { return m_fixedCols; }
  void SetFixed(long rows, long cols);
  bool IsFixed(long row, long col) const { return row < m_fixedRows || col < m_fixedCols; }

  const Colors& GridColors() const { return m_colors; }
  void SetGridColors(const Colors& colors);
  // A cell's own colours; -1 takes the grid's.
  std::pair<long, long> CellColors(int row, int col) const;
  void SetCellColors(int row, int col, long back, long fore);

  // Alignment of a column's cells, and of one cell over its column's; 0 = the view's default.
  void SetColAlignment(int col, Qt::Alignment alignment);
  void SetCellAlignment(int row, int col, Qt::Alignment alignment);

  // A movable cell's column header (row 0), a blank and its text; a fixed cell's text.
  std::string CellName(long row, long col) const;
  // How a cell's text is heard where it differs from what is shown (marks
  // of the data that a reader would say aloud); none: as shown.
  void SetSpokenForm(std::function<std::string(const std::string&)> spoken) { m_spoken = std::move(spoken); }

 private:
  bool Inside(int row, int col) const { return row >= 0 && col >= 0 && row < m_rows && col < m_cols; }
  std::size_t At(int row, int col) const { return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_cols) + static_cast<std::size_t>(col); }
  void Reshape(int rows, int cols);
  void AllChanged();

  int m_rows = 0;
  int m_cols = 0;
  long m_fixedRows = 1;
  long m_fixedCols = 1;
  Colors m_colors;
  std::vector<QString> m_texts;  // row-major
  std::vector<long> m_rowData;
  std::vector<int> m_colAlignment;
  std::map<std::pair<int, int>, int> m_cellAlignment;
  std::map<std::pair<int, int>, std::pair<long, long>> m_cellColors;  // back, fore
  std::function<std::string(const std::string&)> m_spoken;
};
