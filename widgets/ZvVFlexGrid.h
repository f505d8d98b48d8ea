// The grid of the suite's tables: the properties of the flex grid the
// screens were written against (rows, columns, fixed rows and columns, the
// text matrix, row data, widths and heights in twips, colours) on a table
// widget, and the speech of the speaking grid: the column header and the cell
// the cursor reaches, or the whole row when the cursor is in column 0.
//
// Fixed rows and columns are ordinary cells of the table painted in the
// fixed colours; the cursor never enters them. Colours are COLORREF values.
#pragma once

#include "ZvKeyRouter.h"

#include <QTableWidget>

#include <map>
#include <string>
#include <utility>
#include <vector>

class CZvVFlexGrid : public QTableWidget, public IZvKeyHook {
 public:
  explicit CZvVFlexGrid(QWidget* parent = nullptr);

  long GetRows() const { return rowCount(); }
  void SetRows(long rows);
  long GetCols() const { return columnCount(); }
  void SetCols(long cols);
  long GetFixedRows() const { return m_nFixedRows; }
  void SetFixedRows(long rows);
  long GetFixedCols() const { return m_nFixedCols; }
  void SetFixedCols(long cols);

  std::string GetTextMatrix(long row, long col) const;
  void SetTextMatrix(long row, long col, const std::string& text);
  // The current cell's text.
  std::string GetText() const { return GetTextMatrix(GetRow(), GetCol()); }
  void SetText(const std::string& text) { SetTextMatrix(GetRow(), GetCol(), text); }
  long GetRowData(long row) const;
  void SetRowData(long row, long data);

  // The cursor cell.
  long GetRow() const;
  void SetRow(long row);
  long GetCol() const;
  void SetCol(long col);

  // Widths and heights in twips (1440 per inch); -1: the default.
  long GetColWidth(long col) const;
  void SetColWidth(long col, long twips);
  long GetRowHeight(long row) const;
  void SetRowHeight(long row, long twips);

  long GetBackColor() const { return m_backColor; }
  void SetBackColor(long color);
  long GetForeColor() const { return m_foreColor; }
  void SetForeColor(long color);
  long GetBackColorFixed() const { return m_backColorFixed; }
  void SetBackColorFixed(long color);
  long GetForeColorFixed() const { return m_foreColorFixed; }
  void SetForeColorFixed(long color);
  // The area below and right of the cells.
  long GetBackColorBkg() const { return m_backColorBkg; }
  void SetBackColorBkg(long color);
  // The colours of the cursor cell; -1 when it takes the grid's.
  long GetCellBackColor() const;
  void SetCellBackColor(long color);
  long GetCellForeColor() const;
  void SetCellForeColor(long color);

  // Empties every cell (rows and columns stay).
  void Clear();
  // A row of tab-separated cells, at index or at the end (index -1).
  void AddItem(const std::string& tabbedText, long index = -1);
  void RemoveItem(long row);

  // The screen's pixels per logical inch.
  void InitLogPixels();
  void SetColWidthPixels(long col, int pixels);
  void SetRowHeightPixels(long row, int pixels);
  int LogPixelsX() const { return m_nLogPixelsX; }
  int LogPixelsY() const { return m_nLogPixelsY; }

  // A cell's name for screen readers: a movable cell's column header (row
  // 0), a blank and its text; a fixed cell's text.
  std::string CellName(long row, long col) const;
  // What the grid says of a cell / a row; "" outside the movable cells.
  std::string CellSpeech(long row, long col) const;
  std::string RowSpeech(long row) const;
  void SpeakCell(long row, long col);
  void SpeakRow(long row);

  bool PreTranslateKey(QKeyEvent* event) override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QTableWidgetItem* Item(long row, long col);
  bool IsFixed(long row, long col) const { return row < m_nFixedRows || col < m_nFixedCols; }
  void Recolor();
  void RecolorCell(long row, long col);
  void ApplyBackground();
  void ApplyTwips();

  long m_nFixedRows = 1;
  long m_nFixedCols = 1;
  int m_nLogPixelsX = 96;
  int m_nLogPixelsY = 96;
  long m_backColor = 0xFFFFFF;
  long m_foreColor = 0x000000;
  long m_backColorFixed = 0xC0C0C0;
  long m_foreColorFixed = 0x000000;
  long m_backColorBkg = 0x808080;
  std::vector<long> m_colTwips;
  std::vector<long> m_rowTwips;
  std::vector<long> m_rowData;
  std::map<std::pair<long, long>, std::pair<long, long>> m_cellColors;  // back, fore; -1 = grid's
};
