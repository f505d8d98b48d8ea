/*
 * Holds a record as items sorted by key, beside a record name and a list of names, and copies,
 * compares, parses, stores and splits it. The name list is independent of the items: no method
 * here checks that a listed name has an item. An image is the items, then the name, then the list.
 * StoreItems and LoadItems handle the first part on their own, so a derived class can call them.
 */
#include "DataItemMap.h"

#include "ImageCount.h"
#include "Trace.h"

void DataItemMap::Copy(const DataItemMap& other) {
  // Without this test a self-copy would clear its own source.
  if (this == &other) return;
  Clear();
  items = other.items;
  name = other.name;
  nameList = other.nameList;
}

void DataItemMap::Clear() {
  items.clear();
  name.clear();
  nameList.clear();
}

const DataItem* DataItemMap::Find(std::string_view key) const {
  auto it = items.find(key);
  return it == items.end() ? nullptr : &it->second;
}

DataItem* DataItemMap::Find(std::string_view key) {
  auto it = items.find(key);
  return it == items.end() ? nullptr : &it->second;
}

// With the counts equal, looking up each key of one side is enough, since keys are unique. The
// name lists must agree in order too, while the record's own name takes no part.
bool DataItemMap::IsEqual(const DataItemMap& other) const {
  if (items.size() != other.items.size() || nameList.size() != other.nameList.size()) return false;
  for (std::size_t i = 0; i < nameList.size(); ++i)
    if (nameList[i] != other.nameList[i]) return false;
  for (const auto& [key, item] : items) {
    const DataItem* o = other.Find(key);
    if (!o || !item.IsEqual(*o)) return false;
  }
  return true;
}

bool DataItemMap::SetItemText(const std::string& key, std::string_view text) {
  DataItem& item = items[key];
  switch (item.kind) {
    case kKindShort:
    case kKindLong:
      item.SetValue(item.kind, LeadingInt(text));
      return true;
    case kKindFloat:
      item.SetValue(kKindFloat, static_cast<float>(LeadingNumber(text)));
      return true;
    case kKindDate: {
      OleDateTime d;
      // An empty or unreadable date becomes the null date and still returns true, unlike
      // DataItem::SetTypedText, which refuses an unreadable one.
      if (text.empty() || !d.ParseDateTime(text)) d.SetStatus(OleDateTime::invalid);
      item.SetDate(d.m_dt, d.GetStatus());
      return true;
    }
    case kKindText:
    case kKindLongText:
      item.SetValueFromText(item.kind, text);
      return true;
    default:
      return false;
  }
}

bool DataItemMap::LessById(const DataItemMap& other) const {
  const DataItem* a = Find("ID");
  const DataItem* b = other.Find("ID");
  return (a ? a->GetInt() : 0) < (b ? b->GetInt() : 0);
}

void DataItemMap::AddNamePrefix(const std::string& prefix) {
  DataItems renamed;
  // Keys in a std::map can't be changed in place, so the map is rebuilt and the items are moved
  // over. Only the keys get the prefix; each item's own name and the name list stay as they were.
  for (auto& [key, item] : items) renamed.emplace(prefix + key, std::move(item));
  items = std::move(renamed);
}

void DataItemMap::StoreItems(Archive& ar) const {
  WriteImageCount(ar, items.size());
  for (const auto& [key, item] : items) {
    ar << key;
    item.Store(ar);
  }
}

// Adds to what is there, so a caller wanting only the image's items clears first, as Serialize
// does.
void DataItemMap::LoadItems(Archive& ar) {
  const std::int32_t n = ReadImageCount(ar, 1 + DataItem::kMinImageBytes);
  for (std::int32_t i = 0; i < n; ++i) {
    std::string key = ar.ReadString();
    DataItem item;
    item.Serialize(ar);
    items[key] = std::move(item);
  }
}

void DataItemMap::Store(Archive& ar) const {
  StoreItems(ar);
  ar << name;
  WriteImageCount(ar, nameList.size());
  for (const auto& s : nameList) ar << s;
}

void DataItemMap::Serialize(Archive& ar) {
  try {
    if (ar.IsStoring()) {
      Store(ar);
    } else {
      // The old content goes piece by piece as the image is read. A failure in the item part
      // therefore leaves the old name and name list beside the new items read so far.
      items.clear();
      LoadItems(ar);
      name = ar.ReadString();
      nameList.clear();
      const std::int32_t n = ReadImageCount(ar, 1);
      for (std::int32_t i = 0; i < n; ++i) nameList.push_back(ar.ReadString());
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[DataItemMap::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  }
}

void DataItemMap::Dump(const std::string& caption) const {
  WriteTrace("%s\n", caption.c_str());
  for (const auto& [key, item] : items)
    WriteTrace("%s = %s type = %d\n", key.c_str(), item.GetText().c_str(), item.kind);
}

void SplitJoinedRow(const DataItemMap& joined, const std::string& firstPrefix, const std::string& secondPrefix,
                    DataItemMap& first, DataItemMap& second) {
  for (const auto& [key, item] : joined.items) {
    // An existing key is tried before the prefixes, and the first record before the second: if
    // both hold "ID", a joined "ID" goes to the first only. With the prefix "a." an unmatched
    // "a.ID" is stored in the first record as "ID". An empty first prefix matches every key left
    // over, so the second prefix is then never tried.
    if (DataItem* f = first.Find(key)) {
      *f = item;
    } else if (DataItem* s = second.Find(key)) {
      *s = item;
    } else if (key.compare(0, firstPrefix.size(), firstPrefix) == 0) {
      first.items[key.substr(firstPrefix.size())] = item;
    } else if (key.compare(0, secondPrefix.size(), secondPrefix) == 0) {
      second.items[key.substr(secondPrefix.size())] = item;
    }
  }
}
