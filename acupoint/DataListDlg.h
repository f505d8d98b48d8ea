// The result list: the found points in a grid, one row per point and one
// column per field, the current cell's whole text above the grid, and the
// current cell or row read aloud. A window of its own, made on the first
// search and refilled by every later one until it is closed.
#pragma once

#include "AnaData.h"
#include "DataListModel.h"
#include "LirkaDialog.h"
#include "ZvNumKeyMenu.h"
#include "ZvVFlexGrid.h"

#include <string>
#include <vector>

class QActionGroup;

// The result grid: the window reads the cells, so the grid's own reading of
// the cell it moves to stays off; typed characters do not search it.
class CDataGrid : public CZvVFlexGrid {
 public:
  explicit CDataGrid(QWidget* parent = nullptr) : CZvVFlexGrid(parent) {}
  bool PreTranslateKey(QKeyEvent*) override { return false; }
  // Moves the cursor as the key does.
  void MoveByKey(QKeyEvent* event) { keyPressEvent(event); }
  void keyboardSearch(const QString&) override {}

 protected:
  // The window says what it shows when it comes up; the cell is read when
  // the focus comes from within the window.
  void focusInEvent(QFocusEvent* event) override;
};

// The detail text above the grid, in lines.
class CDetailArea : public QWidget {
 public:
  explicit CDetailArea(QWidget* parent = nullptr) : QWidget(parent) {}
  void SetLines(std::vector<std::string> lines);
  const std::vector<std::string>& Lines() const { return m_lines; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<std::string> m_lines;
};

class CDataListDlg : public CLirkaDialog {
 public:
  static constexpr unsigned kTemplateId = 140;
  static constexpr int kIdGrid = 1022;
  static constexpr int kIdDetail = 1029;
  static constexpr unsigned kIdFirstPreset = 32786;  // to 32790
  static constexpr long kForeColorFixed = 0xFFFFFF;
  static constexpr long kBackColorFixed = 0x7F0000;

  CDataListDlg();
  ~CDataListDlg() override;

  void ShowResult(int mode, const std::string& key, const AnaDataArray& records, Qt::WindowStates show);
  void ShowSyutisyouList(int mode, const std::vector<std::string>& keys, const AnaDataArray& records,
                         Qt::WindowStates show);
  // Reads the grid's current cell, or its row with the chosen columns.
  void ReadRow(bool wholeRow);
  // Reading preset 1 to 5: the columns a row reading speaks.
  void ApplyPreset(int preset);

  bool PreTranslateKey(QKeyEvent* event) override;
  // Every way of closing the window ends here.
  void OnCancel() override;

  CDataGrid& Grid() { return m_grid; }
  CDetailArea& Detail() { return m_detail; }
  int Mode() const { return m_nMode; }
  const datalist::ReadingItems& ReadingItems() const { return m_items; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Fills the grid, puts the cursor on the first point, shows the window
  // and says how many points were found.
  void ShowRecords(int mode, const std::string& key, const std::string& title, const AnaDataArray& records,
                   Qt::WindowStates show);
  void FillGrid(const AnaDataArray& records);
  void ShowCellText(long row, long col);
  void LayOutDetailAndGrid();
  void ShowWindow(Qt::WindowStates show);

  int m_nMode = datalist::kNone;
  std::string m_strKey;
  std::vector<std::string> m_keys;
  datalist::ReadingItems m_items{};
  long m_nCurRow = 0;
  long m_nCurCol = 0;
  CZvNumKeyMenu m_numKeys;
  CDetailArea m_detail;
  CDataGrid m_grid;
  QActionGroup* m_presets = nullptr;
};
