// Constant tables of the fixed chart items, the print layout kinds and the
// search items. Each table ends with a row whose name is empty; readers walk
// a table until that row.
#pragma once

#include <string_view>

// One fixed item of a chart record.
struct ChartItemRow {
  std::string_view name;  // item (column) name in the chart record
  int amount;             // 1 for money items
  std::string_view unit;  // "円" for money items
  // > 0: a text the cash-book link may use as an entry's description;
  // -1: a fee whose value the first-visit chart reads from its fee items.
  int role;
};

// The items of the first-visit chart (初診カルテ), 9 rows and the end row.
extern const ChartItemRow kIniDovraItemTable[10];
// The items of the return-visit chart (カルテ), 8 rows and the end row.
extern const ChartItemRow kDovraItemTable[9];

// One print layout kind offered for a new print template.
struct PrintTemplateKindRow {
  std::string_view name;
  int kind;  // -1 in the end row
};
extern const PrintTemplateKindRow kPrintTemplateKindTable[8];

// Where a search item comes from.
enum SearchItemSource { kSearchSourceNone = -1, kSearchSourcePerson = 0, kSearchSourceIniDovra = 1,
                        kSearchSourceDovra = 2 };
// What a search item's value is.
enum SearchItemKind { kSearchKindNone = -1, kSearchKindText = 0, kSearchKindOccupation = 1, kSearchKindSex = 2,
                      kSearchKindDate = 3, kSearchKindAge = 4, kSearchKindBloodType = 5, kSearchKindMoney = 6 };

// One item of the chart client's search dialog. The first row, 未選択,
// stands for "no item chosen".
struct SearchItemRow {
  std::string_view reserved;  // empty in every row
  std::string_view name;
  int source;     // SearchItemSource
  int kind;       // SearchItemKind
  int inputMode;  // 0 default, 1 hiragana, 2 full-width katakana
  std::string_view unit;
};
extern const SearchItemRow kSearchItemTable[23];
