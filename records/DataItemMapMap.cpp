/*
 * Keeps whole item maps under names, beside a separate list of names, and leaves the copying,
 * comparing, archiving and tracing of each map to DataItemMap. An image holds the count and the
 * keyed maps, then the count and the name list, and both directions must keep that order.
 */
#include "DataItemMapMap.h"

#include "ImageCount.h"
#include "Trace.h"

void DataItemMapMap::Copy(const DataItemMapMap& other) {
  if (this == &other) return;
  Clear();
  maps = other.maps;
  nameList = other.nameList;
}

void DataItemMapMap::Clear() {
  maps.clear();
  nameList.clear();
}

const DataItemMap* DataItemMapMap::Find(std::string_view key) const {
  auto it = maps.find(key);
  return it == maps.end() ? nullptr : &it->second;
}

// Decided by the maps alone; the name list isn't compared.
bool DataItemMapMap::IsEqual(const DataItemMapMap& other) const {
  if (maps.size() != other.maps.size()) return false;
  for (const auto& [key, map] : maps) {
    const DataItemMap* o = other.Find(key);
    if (!o || !map.IsEqual(*o)) return false;
  }
  return true;
}

void DataItemMapMap::Serialize(Archive& ar) {
  // The item maps trace their own failures.
  if (ar.IsStoring()) {
    WriteImageCount(ar, maps.size());
    for (auto& [key, map] : maps) {
      ar << key;
      map.Serialize(ar);
    }
    WriteImageCount(ar, nameList.size());
    for (const auto& s : nameList) ar << s;
  } else {
    // Needed before reading, because the loops below only add: names are appended, and maps under
    // keys absent from the image would survive.
    Clear();
    const std::int32_t n = ReadImageCount(ar, 1 + DataItemMap::kMinImageBytes);
    for (std::int32_t i = 0; i < n; ++i) {
      std::string key = ar.ReadString();
      DataItemMap map;
      map.Serialize(ar);
      // When an image repeats a key, the later map replaces the earlier one.
      maps[key] = std::move(map);
    }
    const std::int32_t names = ReadImageCount(ar, 1);
    for (std::int32_t i = 0; i < names; ++i) nameList.push_back(ar.ReadString());
  }
}

void DataItemMapMap::Dump(const std::string& caption) const {
  WriteTrace("%s\n", caption.c_str());
  for (const auto& [key, map] : maps) {
    WriteTrace("%s\n", key.c_str());
    map.Dump(std::string());
  }
  for (std::size_t i = 0; i < nameList.size(); ++i)
    WriteTrace("nameList[%d] = %s\n", static_cast<int>(i), nameList[i].c_str());
}
