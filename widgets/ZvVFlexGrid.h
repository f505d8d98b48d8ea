// The grid of the suite's tables: the properties of the flex grid the
// screens were written against (rows, columns, fixed rows and columns, the
// text matrix, row data, widths and heights in twips, colours) on a table
// widget, and the speech of the speaking grid: the column header and the cell
// the cursor reaches, or the whole row when the cursor is in column 0.
//
// Fixed rows and columns are ordinary cells of the table painted in the
// fixed colours; the cursor never enters them. Colours are COLORREF values.
// The widths and heights a screen sets are the least a column or row gets:
// one grows until its texts show whole at the grid's font, so a zoomed grid
// never cuts a header or a cell to "…".
// The cells live in one table model, so filling or recolouring a grid of many
// rows costs one pass over the texts and no walk over the cells.
#pragma once

#include "ZvKeyRouter.h"
#include "ZvVFlexGridModel.h"

#include <QTableView>

#include <functional>
#include <string>
#include <vector>

class CZvVFlexGrid : public QTableView, public IZvKeyHook {
 public:
  explicit CZvVFlexGrid(QWidget* parent = nullptr);

  long GetRows() const { return rowCount(); }
  void SetRows(long rows);
  long GetCols() const { return columnCount(); }
  void SetCols(long cols);
  long GetFixedRows() const { return m_model.FixedRows(); }
  void SetFixedRows(long rows);
  long GetFixedCols() const { return m_model.FixedCols(); }
  void SetFixedCols(long cols);
  // Rows and columns with every text at once (the widest row gives the columns).
  void SetMatrix(const std::vector<std::vector<std::string>>& cells);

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

  long GetBackColor() const { return m_model.GridColors().back; }
  void SetBackColor(long color);
  long GetForeColor() const { return m_model.GridColors().fore; }
  void SetForeColor(long color);
  long GetBackColorFixed() const { return m_model.GridColors().backFixed; }
  void SetBackColorFixed(long color);
  long GetForeColorFixed() const { return m_model.GridColors().foreFixed; }
  void SetForeColorFixed(long color);
  // The area below and right of the cells.
  long GetBackColorBkg() const { return m_backColorBkg; }
  void SetBackColorBkg(long color);
  // The colours of the cursor cell; -1 when it takes the grid's.
  long GetCellBackColor() const;
  void SetCellBackColor(long color);
  long GetCellForeColor() const;
  void SetCellForeColor(long color);

  // Alignment of a column's cells, and of one cell over its column's.
  void SetColAlignment(long col, Qt::Alignment alignment) { m_model.SetColAlignment(static_cast<int>(col), alignment); }
  void SetCellAlignment(long row, long col, Qt::Alignment alignment) {
    m_model.SetCellAlignment(static_cast<int>(row), static_cast<int>(col), alignment);
  }

  // The table's own terms, as the screens use them.
  int rowCount() const { return m_model.rowCount(); }
  int columnCount() const { return m_model.columnCount(); }
  int currentRow() const { return currentIndex().row(); }
  int currentColumn() const { return currentIndex().column(); }
  void setCurrentCell(int row, int col) { setCurrentIndex(m_model.index(row, col)); }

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
  // How a cell's text is heard, in its accessible name (CZvVFlexGridModel).
  void SetSpokenForm(std::function<std::string(const std::string&)> spoken) { m_model.SetSpokenForm(std::move(spoken)); }
  // What the grid says of a cell / a row; "" outside the movable cells.
  std::string CellSpeech(long row, long col) const;
  std::string RowSpeech(long row) const;
  void SpeakCell(long row, long col);
  void SpeakRow(long row);

  bool PreTranslateKey(QKeyEvent* event) override;

  // Grows every column to its widest text and every row to a line of text
  // at the grid's font (a change of texts or font does it once the event
  // loop runs again).
  void FitToText();

 protected:
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool IsFixed(long row, long col) const { return m_model.IsFixed(row, col); }
  void SetGridColor(long CZvVFlexGridModel::Colors::*which, long color);
  void ApplyBackground();
  void ApplyTwips();
  void ApplyColTwips(long col);
  void ApplyRowTwips(long row);
  void RequestFit();

  CZvVFlexGridModel m_model;
  int m_nLogPixelsX = 96;
  int m_nLogPixelsY = 96;
  long m_backColorBkg = 0x808080;
  std::vector<long> m_colTwips;
  std::vector<long> m_rowTwips;
  bool m_bFitPending = false;
};
