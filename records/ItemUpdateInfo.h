// One change of a template's item definitions, and the map of changes that
// travels with a template update.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "DataItem.h"

class CItemUpdateInfo : public Serializable {
 public:
  // Change flags; the last three combine.
  enum : std::int32_t { kAdded = 1, kDeleted = 2, kNameChanged = 0x10, kKindChanged = 0x20, kUnitChanged = 0x40 };

  CItemUpdateInfo() = default;
  CItemUpdateInfo(std::int32_t kind, const DataItem& oldItem_, const DataItem& newItem_)
      : updateKind(kind), oldItem(oldItem_), newItem(newItem_) {}
  CItemUpdateInfo(const CItemUpdateInfo& other) = default;
  CItemUpdateInfo& operator=(const CItemUpdateInfo& other) = default;

  void Copy(const CItemUpdateInfo& other) { *this = other; }
  void Clear();
  bool IsEqual(const CItemUpdateInfo& other) const;
  bool operator==(const CItemUpdateInfo& other) const { return IsEqual(other); }
  bool operator!=(const CItemUpdateInfo& other) const { return !IsEqual(other); }

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CItemUpdateInfo"; }

  std::int32_t updateKind = 0;
  DataItem oldItem;
  DataItem newItem;
};

// Changes by the template editor's key (an item's position; negative keys
// for deleted items), in ascending key order.
using ItemUpdateInfoMap = std::map<std::int32_t, CItemUpdateInfo>;

// The change map's bytes: a 32-bit count, then each key and change.
std::string SerializeUpdInfoMap(const ItemUpdateInfoMap& map);
// Reads those bytes into the map; each entry replaces or adds its key and
// entries under other keys stay. Archive errors are traced and thrown on.
void DeserializeUpdInfoMap(std::string_view bytes, ItemUpdateInfoMap& map);
