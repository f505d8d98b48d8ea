/*
 * Builds ORDER BY text from a request by matching its words against the known columns.
 */
#include "OrderCheck.h"

#include <sstream>

#include "Cp932.h"
#include "TableBase.h"

bool IsColumnOf(const std::vector<DataItem>& columns, const std::string& name) {
  for (const DataItem& c : columns)
    if (c.name == name) return true;
  return false;
}

bool MakeColumnOrder(const std::string& order, const std::vector<DataItem>& columns, std::string& sqlOrder) {
  sqlOrder.clear();
  std::istringstream in(order);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  if (words.empty()) return true;
  // A name containing a blank cannot match: "Unit Price DESC" splits into three words and is
  // refused.
  if (words.size() > 2 || !IsColumnOf(columns, words[0])) return false;
  std::string direction;
  if (words.size() == 2) {
    direction = cp932::upperAscii(words[1]);
    if (direction != "ASC" && direction != "DESC") return false;
  }
  // Filled only after both words have passed, so a refusal leaves it empty.
  sqlOrder = QuoteSqlIdent(words[0]);
  if (!direction.empty()) sqlOrder += " " + direction;
  return true;
}
