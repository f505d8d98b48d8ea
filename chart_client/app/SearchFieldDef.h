// One searchable or summable data field: a built-in field of the records or
// an item of a template.
#pragma once

#include <string>

struct SearchFieldDef {
  std::string templateName;  // "P\name", "I\name", "R\name"; "" for a built-in field
  std::string itemName;
  int table = -1;            // -1 none, 0 patient, 1 first-visit chart, 2 return-visit chart
  int kind = 0;              // -1 none, 0 text, 1 occupation, 2 sex or number, 3 date, 4 age, 5 blood type, 6 money
  int inputMode = 0;         // as CZvInputScope's modes
  std::string unit;

  bool operator==(const SearchFieldDef& other) const = default;
};
