// How one text fits into one box of a print layout, line by line. The fit
// checks fill it; print dialogs and template editors read it to report and
// select the parts that do not fit. Counts are code page 932 bytes of the
// original text, so a full-width character counts 2.
#pragma once

#include <string>
#include <vector>

struct PrintItem {
  // The print-format item whose box the text was fitted into.
  std::string name;
  // Four values the caller keeps for its own use; the fit checks leave them.
  int userData[4] = {0, 0, 0, 0};
  // Lines the box holds (columns for vertical writing).
  int lineLimit = 0;
  // One entry per line, in order: start offset in the text, length, and the
  // bytes at its end that do not fit (0 when the line fits).
  std::vector<int> lineStarts;
  std::vector<int> lineLengths;
  std::vector<int> lineOverruns;

  // Empty name, no lines, limit 0 (userData kept).
  void Reset();
  // Empties the three line lists and the limit, as a fit check does first.
  void ClearLines();
  int LineCount() const { return static_cast<int>(lineStarts.size()); }
  bool HasOverrun() const;
};

// The same record under the name the measuring functions use.
using TextFitInfo = PrintItem;
using PrintItemList = std::vector<PrintItem>;

// One over-running line: the record's index in its list and the line's index.
struct OverrunPos {
  int item = 0;
  int line = 0;
  bool operator==(const OverrunPos&) const = default;
};

// target becomes a copy of source, in order.
void CopyPrintItems(PrintItemList& target, const PrintItemList& source);
// Every (record, line) whose over-run is above 0, records and lines in order.
void CollectOverruns(const PrintItemList& items, std::vector<OverrunPos>& positions);
