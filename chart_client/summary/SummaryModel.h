// What the chart summary view holds and builds, without a window: the query
// (axes, item, year, month, first month), the conditions, the server's
// answer, the item list (five built-in items and the user's), the grid's
// labels, headers and cells, the header line, the CSV and clipboard text,
// the default file name, the menu texts and the speech of a cell.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "OleDate.h"
#include "SearchConditions.h"
#include "SearchFieldDef.h"
#include "SummaryInfo.h"
#include "SummaryResult.h"

// What a summary run needs from outside.
class ISummaryHost {
 public:
  virtual ~ISummaryHost() = default;
  // The user items of the settings.
  virtual std::vector<SearchFieldDef> UserItems() = 0;
  virtual int GetSummary(const CSummaryInfo& query, const CSearchConditions& conditions, CSummaryResult& result) = 0;
  // The text of the request's last result.
  virtual std::string LastErrorText() = 0;
  virtual void Message(const std::string& text) = 0;
  // Interrupting; wait: until it is spoken.
  virtual void Speak(const std::string& text, bool wait) = 0;
};

// The grid as text: rows of cells, the number of label columns, and each
// row's data (the patient or first-visit chart it stands for, else 0).
struct SummaryGrid {
  std::vector<std::vector<std::string>> cells;
  int labelCols = 0;
  std::vector<long> rowData;

  std::string Cell(std::size_t row, std::size_t col) const {
    return row < cells.size() && col < cells[row].size() ? cells[row][col] : std::string();
  }
};

class CSummaryModel {
 public:
  static constexpr int kBuiltInItems = 5;
  static constexpr int kMaxMenuItems = 100;
  static constexpr const char* kTitle = "カルテ集計";
  static constexpr const char* kNoItem = "集計項目が選択されていません。";
  static constexpr const char* kNoYearData = "この年度には該当データがありません。";

  static const std::vector<std::string>& VertNames();
  static const std::vector<std::string>& HorzNames();
  // The five built-in items (visits, all fees, treatment, house call, other).
  static std::vector<SearchFieldDef> BuiltInItems();

  // Axes, item and first month from the settings; selYear the current
  // year (-1 when there is no valid date).
  void Init(int vert, int horz, int field, int first, int currentYear);

  // Asks the server; 1 when a result came. Speaks the start and the count.
  int RunSummary(ISummaryHost& host);
  // Makes the item the current one (without running).
  void SelectItem(int index);

  // The grid, the header line and the pieces they are made of.
  SummaryGrid BuildGrid(const OleDateTime& today) const;
  // The result column that the grid's data column under a header shows.
  std::int32_t DataColumn(std::size_t header, std::size_t headers) const;
  std::vector<std::string> RowLabels(const OleDateTime& today) const;
  std::vector<std::string> ColumnHeaders() const;
  std::string HeaderLine() const;
  // Column widths (twips) of the label columns by the vertical axis, and
  // whether each is centred.
  static std::vector<long> LabelWidths(int vert);
  static std::vector<bool> LabelCentred(int vert);

  // Every row, header included: each cell in double quotes (a quote inside
  // doubled), separated by commas, each line ended by eol.
  static std::string GridText(const SummaryGrid& grid, const std::string& eol);
  // False (the year message) when selYear lies outside the data's years.
  bool YearHasData() const;
  std::string DefaultFileName() const;

  // Menus.
  static std::string UserItemMenuText(const SearchFieldDef& item);
  // The year items, last year first, at most 100.
  std::vector<int> MenuYears() const;
  // Looks up the user item a menu text names; -1 when none.
  int FindUserItem(const std::string& menuText) const;

  // What a cell or a row says (nVert 0 and 2 say the patient's furigana in
  // place of the name).
  std::string CellSpeech(const SummaryGrid& grid, long row, long col, bool wholeRow) const;

  CSummaryInfo query;
  CSearchConditions conditions;
  CSummaryResult result;
  SearchFieldDef current;
  int sumField = 0;
  std::vector<SearchFieldDef> items = BuiltInItems();
  bool started = false;

 private:
  std::string ItemName() const;
  std::string HorzName() const;
};
