/*
 * Keeps the editable lines of a template together with a map of how they differ from the stored
 * items. Add, change, delete and move update both at once, because a map key of 0 or more is a
 * line index and would otherwise point at the wrong line. The working template lags behind the
 * lines until BuildTemplate writes them into it. Save and Cancel therefore build first and only
 * then compare it with the reference copy taken at construction.
 */
#include "MainTemplEditModel.h"

#include "ItemPath.h"
#include "TemplItemRules.h"

#include <algorithm>

namespace {
constexpr std::int32_t kChangeFlags =
    CItemUpdateInfo::kNameChanged | CItemUpdateInfo::kKindChanged | CItemUpdateInfo::kUnitChanged;
}

bool TemplItemLine::IsNumeric() const { return kind >= 2 && kind <= 7; }

std::string TemplItemLine::Text() const { return name + "\t" + (IsNumeric() ? "数値" : "") + "\t" + unit; }

CMainTemplEditModel::CMainTemplEditModel(int kind) : m_kind(kind), m_existing(false) {}

CMainTemplEditModel::CMainTemplEditModel(int kind, const CTemplate& stored)
    : m_kind(kind), m_existing(true), m_working(stored), m_reference(stored) {
  // Items of order 0 or below stay out of the list; the parent item that BuildTemplate creates has
  // order 0.
  for (const std::string& name : m_working.items.nameList) {
    const DataItem* item = m_working.items.Find(name);
    if (item && item->order > 0) m_lines.push_back({name, item->kind, item->unit});
  }
}

// Reduces the kind to one of two values: a line of kind 5 becomes 3, and one of kind 9 becomes 13.
// Comparing two such items thus shows a kind change only when a line switches between numeric and
// text.
DataItem CMainTemplEditModel::LineItem(const TemplItemLine& line, int position) const {
  return DataItem(line.name, line.IsNumeric() ? kNumericKind : kTextKind, line.unit, position);
}

// The except index lets ChangeItem keep a line's own name; -1 leaves no line out.
int CMainTemplEditModel::IndexOf(const std::string& name, int except) const {
  for (std::size_t i = 0; i < m_lines.size(); ++i)
    if (static_cast<int>(i) != except && m_lines[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string CMainTemplEditModel::AddItems(const std::vector<std::string>& names, bool numeric,
                                          const std::string& unit) {
  // The names are checked against the list before the first one is added, so a refusal leaves
  // lines and map untouched.
  for (const std::string& name : names)
    if (IndexOf(name, -1) >= 0) return name;
  for (const std::string& name : names) {
    const int index = static_cast<int>(m_lines.size());
    m_lines.push_back({name, numeric ? kNumericKind : kTextKind, unit});
    // The index is taken before the push, so it is the new line's own: with two lines present, the
    // next gets key 2 and position 3.
    m_changes[index] = CItemUpdateInfo(CItemUpdateInfo::kAdded, DataItem(), LineItem(m_lines.back(), index + 1));
  }
  return "";
}

std::string CMainTemplEditModel::ChangeItem(int k, const std::string& name, bool numeric, const std::string& unit) {
  if (k < 0 || k >= static_cast<int>(m_lines.size())) return "";
  if (IndexOf(name, k) >= 0) return name;
  const TemplItemLine changed{name, numeric ? kNumericKind : kTextKind, unit};
  auto entry = m_changes.find(k);
  if (!m_existing) {
    m_changes[k] = CItemUpdateInfo(CItemUpdateInfo::kAdded, DataItem(),
                                   LineItem(changed, static_cast<int>(m_lines.size()) + 1));
  } else if (entry != m_changes.end() && entry->second.updateKind == CItemUpdateInfo::kAdded) {
    // The server does not have this item yet, so the entry stays an addition and just carries the
    // newest values.
    entry->second.newItem = LineItem(changed, k + 1);
  } else {
    // A line changed before keeps naming the stored item, so that the
    // server still finds it; the flags compare the stored item with the
    // latest change.
    const DataItem old = entry != m_changes.end() && (entry->second.updateKind & kChangeFlags)
                             ? entry->second.oldItem
                             : LineItem(m_lines[k], k + 1);
    const DataItem now = LineItem(changed, k + 1);
    std::int32_t flags = 0;
    if (old.name != now.name) flags |= CItemUpdateInfo::kNameChanged;
    if (old.kind != now.kind) flags |= CItemUpdateInfo::kKindChanged;
    if (old.unit != now.unit) flags |= CItemUpdateInfo::kUnitChanged;
    // Renaming A to B and back to A leaves no flags, because the old item is still A; the entry is
    // then dropped instead of being sent as an empty change.
    if (flags == 0)
      m_changes.erase(k);
    else
      m_changes[k] = CItemUpdateInfo(flags, old, now);
  }
  m_lines[k] = changed;
  return "";
}

int CMainTemplEditModel::DeleteItem(int k) {
  if (k < 0 || k >= static_cast<int>(m_lines.size())) return -1;
  const TemplItemLine& line = m_lines[k];
  bool forgotten = false;
  // An item added in this session is simply forgotten, since there is nothing stored to delete. It
  // is found by name, which ChangeItem keeps current in newItem.
  for (auto it = m_changes.begin(); it != m_changes.end(); ++it) {
    if (it->second.updateKind == CItemUpdateInfo::kAdded && it->second.newItem.name == line.name) {
      m_changes.erase(it);
      forgotten = true;
      break;
    }
  }
  if (!forgotten) {
    auto entry = m_changes.find(k);
    DataItem old = LineItem(line, k + 1);
    if (entry != m_changes.end()) {
      // After a rename the deletion must name the item as it is stored, not as the line now shows
      // it.
      if (entry->second.updateKind & kChangeFlags) old = entry->second.oldItem;
      m_changes.erase(entry);
    }
    ++m_deleted;
    // The counter only grows, so a second deletion takes -2 and cannot overwrite the first.
    m_changes[-m_deleted] = CItemUpdateInfo(CItemUpdateInfo::kDeleted, old, DataItem());
  }
  // The entries of the lines below move up with them.
  ItemUpdateInfoMap moved;
  for (auto& [key, info] : m_changes) moved[key > k ? key - 1 : key] = std::move(info);
  m_changes = std::move(moved);
  m_lines.erase(m_lines.begin() + k);
  const int size = static_cast<int>(m_lines.size());
  return k < size ? k : size - 1;
}

void CMainTemplEditModel::MoveItem(int from, int to) {
  const int size = static_cast<int>(m_lines.size());
  if (from < 0 || from >= size || to < 0 || to >= size || from == to) return;
  // Each line keeps its entry: the keys follow the lines as they shift.
  auto after = [&](int index) {
    if (index == from) return to;
    if (from < to && index > from && index <= to) return index - 1;
    if (to < from && index >= to && index < from) return index + 1;
    return index;
  };
  ItemUpdateInfoMap moved;
  for (auto& [key, info] : m_changes) moved[key >= 0 ? after(key) : key] = std::move(info);
  m_changes = std::move(moved);
  const TemplItemLine line = m_lines[from];
  m_lines.erase(m_lines.begin() + from);
  // With the line already taken out, inserting at the target index gives the right place in both
  // directions.
  m_lines.insert(m_lines.begin() + to, line);
}

bool CMainTemplEditModel::CanMoveUp(int selected) const {
  return m_lines.size() >= 2 && selected > 0 && selected < static_cast<int>(m_lines.size());
}

bool CMainTemplEditModel::CanMoveDown(int selected) const {
  return m_lines.size() >= 2 && selected >= 0 && selected < static_cast<int>(m_lines.size()) - 1;
}

void CMainTemplEditModel::BuildTemplate(const std::string& name) {
  DataItemMap& items = m_working.items;
  if (!m_existing) {
    items.items.clear();
    items.nameList.clear();
    m_working.kind = m_kind;
    m_working.id = -1;
    m_working.name = MakeQualifiedItemName(m_kind, name);
    DataItem parent(kParentIdName, kNumericKind, "", 0);
    parent.SetValue(kNumericKind, -1);
    items.nameList.push_back(kParentIdName);
    items[kParentIdName] = parent;
  } else {
    const std::string first = items.nameList.empty() ? std::string(kParentIdName) : items.nameList.front();
    // The parent is copied before the map is cleared, because Find points into that map.
    DataItem parent = items.Find(first) ? *items.Find(first) : DataItem(first, kNumericKind, "", 0);
    parent.SetValue(kNumericKind, m_working.id);
    items.items.clear();
    items.nameList.assign(1, first);
    items[first] = parent;
    // The reference gets the same parent, so setting its value does not by itself count as a
    // change.
    m_reference.items[first] = parent;
  }
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const TemplItemLine& line = m_lines[i];
    // A stored item keeps what the list does not show (its length and value).
    const DataItem* stored = m_existing ? m_reference.items.Find(line.name) : nullptr;
    DataItem item = stored ? *stored : DataItem(line.name, line.kind);
    item.kind = line.kind;
    item.unit = line.unit;
    // Positions start at 1, as 0 belongs to the parent; the constructor relies on this to tell
    // lines from it.
    item.order = static_cast<std::int32_t>(i) + 1;
    items.nameList.push_back(line.name);
    items[line.name] = item;
  }
}

CMainTemplEditModel::Ending CMainTemplEditModel::Save(const std::string& name,
                                                      const std::function<bool(const std::string&)>& isListed,
                                                      std::string& refusal) {
  refusal.clear();
  if (name.empty()) return Ending::kCancel;
  refusal = ItemNameRefusal(name);
  if (!refusal.empty()) return Ending::kStay;
  if (!m_existing && isListed && isListed(name)) {
    refusal = "この名称は既に使われています。";
    return Ending::kStay;
  }
  BuildTemplate(name);
  return IsChanged() ? Ending::kOk : Ending::kCancel;
}

CMainTemplEditModel::Ending CMainTemplEditModel::Cancel(const std::string& name, std::string& refusal) {
  refusal.clear();
  if (name.empty() || m_lines.empty()) return Ending::kCancel;
  refusal = ItemNameRefusal(name);
  if (!refusal.empty()) return Ending::kStay;
  // Built only for the comparison. The manager reads the working template after OK alone, so
  // abandoned edits go no further.
  BuildTemplate(name);
  return IsChanged() ? Ending::kAsk : Ending::kCancel;
}
