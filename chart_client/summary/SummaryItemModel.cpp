/*
 * Works on two vectors: entries, the items on offer, and list, the chosen ones, which point back
 * into entries by index. LoadEntries has to run before LoadSaved, which searches what it filled,
 * and only once, since it appends. After that entries must not be reordered or shortened, or the
 * stored indices would name other items.
 */
#include "SummaryItemModel.h"

#include "ItemPath.h"
#include "SearchFieldTable.h"
#include "TemplateCatalog.h"

namespace {
constexpr const char* kEight = "        ";
constexpr const char* kSix = "      ";
constexpr const char* kParentId = "親ID";
}  // namespace

std::string CSummaryItemModel::EntryText(const std::string& templateName, const std::string& itemName,
                                         const DataItem& item) {
  std::string text = templateName.empty() ? itemName : JoinItemPath(templateName, itemName);
  if (item.kind == kKindShort || item.kind == kKindLong) {
    text += std::string(kEight) + "数値";
    if (!item.unit.empty()) text += kEight + item.unit;
  }
  return text;
}

std::string CSummaryItemModel::SavedText(const SearchFieldDef& item) {
  std::string text = JoinItemPath(item.templateName, item.itemName) + kSix;
  if (item.kind == 2) text += "数値";
  if (!item.unit.empty()) text += kSix + item.unit;
  return text;
}

int CSummaryItemModel::LoadEntries(ITemplateCatalog& catalog) {
  for (int kind : {2, 3}) {
    std::vector<CTemplate> templates;
    const int result = catalog.Fetch(kind, templates);
    for (const CTemplate& templ : templates)
      for (const std::string& name : templ.items.nameList) {
        const DataItem* item = templ.items.Find(name);
        // A name that Find does not resolve is passed over like 親ID, since the entry is built from
        // the item.
        if (name == kParentId || !item) continue;
        entries.push_back({EntryText(templ.name, name, *item), TemplateItemField(templ.name, name, *item, kind)});
      }
    // Checked after the loop, so templates delivered along with a failure are still offered; if
    // kind 2 fails, kind 3 is not requested.
    if (result != 0) return result;
  }
  return 0;
}

void CSummaryItemModel::LoadSaved(const std::vector<SearchFieldDef>& saved) {
  for (const SearchFieldDef& item : saved) {
    ListEntry listed{SavedText(item), -1};
    // Tied by template and item, not by the offered text, so that an item
    // whose name holds a blank is still found.
    const std::string path = JoinItemPath(item.templateName, item.itemName);
    for (std::size_t i = 0; i < entries.size() && listed.entry < 0; ++i)
      if (JoinItemPath(entries[i].field.templateName, entries[i].field.itemName) == path)
        listed.entry = static_cast<int>(i);
    // An item without a match keeps entry -1: it stays visible and counts towards the limit, but
    // Items leaves it out.
    list.push_back(listed);
  }
}

std::string CSummaryItemModel::Add(int entryIndex, int limit) {
  if (entryIndex < 0 || entryIndex >= static_cast<int>(entries.size())) return std::string();
  const Entry& entry = entries[static_cast<std::size_t>(entryIndex)];
  // The text alone would miss a saved number, spaced with six blanks where the offered text has
  // eight; the index catches it.
  for (const ListEntry& listed : list)
    if (listed.text == entry.text || listed.entry == entryIndex) return kAlreadyAdded;
  // A limit of 0 or less works as 1.
  if (static_cast<int>(list.size()) >= std::max(limit, 1)) return kListFull;
  list.insert(list.begin(), ListEntry{entry.text, entryIndex});
  return std::string();
}

int CSummaryItemModel::Delete(int listIndex) {
  if (listIndex < 0 || listIndex >= static_cast<int>(list.size())) return -1;
  list.erase(list.begin() + listIndex);
  if (list.empty()) return -1;
  // With three rows, deleting row 2 gives min(2, 1) = 1, the new last row; deleting row 0 gives 0,
  // the row that moved up.
  return std::min(listIndex, static_cast<int>(list.size()) - 1);
}

std::vector<SearchFieldDef> CSummaryItemModel::Items() const {
  std::vector<SearchFieldDef> items;
  for (const ListEntry& listed : list)
    if (listed.entry >= 0) items.push_back(entries[static_cast<std::size_t>(listed.entry)].field);
  return items;
}
