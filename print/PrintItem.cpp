/*
 * Empties, copies and searches the per-line fit records, where an over-run above 0 marks a line
 * that does not fit.
 */
#include "PrintItem.h"

void PrintItem::Reset() {
  name.clear();
  ClearLines();
}

// The name and userData survive, so a record can be refilled without being labelled again.
void PrintItem::ClearLines() {
  lineLimit = 0;
  lineStarts.clear();
  lineLengths.clear();
  lineOverruns.clear();
}

bool PrintItem::HasOverrun() const {
  for (int n : lineOverruns)
    if (n > 0) return true;
  return false;
}

void CopyPrintItems(PrintItemList& target, const PrintItemList& source) { target = source; }

void CollectOverruns(const PrintItemList& items, std::vector<OverrunPos>& positions) {
  positions.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& overruns = items[i].lineOverruns;
    for (std::size_t k = 0; k < overruns.size(); ++k)
      if (overruns[k] > 0) positions.push_back({static_cast<int>(i), static_cast<int>(k)});
  }
}
