// What the summary-item dialog decides, without a window: the template items
// it offers, the list of chosen items (the saved ones first), adding with
// its limit, deleting, and the items it hands back.
#pragma once

#include <string>
#include <vector>

#include "DataItem.h"
#include "SearchFieldDef.h"

class ITemplateCatalog;

class CSummaryItemModel {
 public:
  static constexpr const char* kAlreadyAdded = "既に追加されています。";
  static constexpr const char* kListFull =
      "ユーザ定義の集計項目はこれ以上追加できません。\n追加するには、既存項目のいずれかを削除してから行ってください。";

  struct Entry {
    std::string text;
    SearchFieldDef field;
  };
  struct ListEntry {
    std::string text;
    int entry = -1;  // the entry it refers to; -1: nothing
  };

  // The offered text of a template item: its path, and for an integer item
  // "数値" and its caption after eight blanks each.
  static std::string EntryText(const std::string& templateName, const std::string& itemName, const DataItem& item);
  // The list text of a saved item: path, "数値" for a number, and the unit,
  // six blanks apart.
  static std::string SavedText(const SearchFieldDef& item);

  // The items of the first-visit and return-visit templates; stops at the
  // first failed request and returns its result (0 when all came).
  int LoadEntries(ITemplateCatalog& catalog);
  // The saved items, in their order, each tied to the offered item it names.
  void LoadSaved(const std::vector<SearchFieldDef>& saved);

  // Adds the offered entry at the top of the list; the message to show, or
  // "" when it was added (or there was nothing to add).
  std::string Add(int entryIndex, int limit);
  // Removes the list entry; the entry to select afterwards (-1: none).
  int Delete(int listIndex);
  // The chosen items, top first, without those that refer to nothing.
  std::vector<SearchFieldDef> Items() const;

  std::vector<Entry> entries;
  std::vector<ListEntry> list;
};
