// A chart or patient template: which extra items the records of one kind
// carry. Its name is qualified with the table letter ("P\名前").
#pragma once

#include <cstdint>
#include <string>

#include "DataItemMap.h"

class CTemplate : public Serializable {
 public:
  enum Kind : std::int32_t { kPerson = 1, kIniDovra = 2, kDovra = 3 };
  // The smallest image: ID, kind, an empty name and an empty item map.
  static constexpr std::size_t kMinImageBytes = 4 + 4 + 1 + DataItemMap::kMinImageBytes;

  CTemplate() = default;
  // From a row of 雛型一覧: ID, 種類 and 名称, and every item of the row.
  explicit CTemplate(const DataItemMap& row);
  CTemplate(const CTemplate& other) = default;
  CTemplate& operator=(const CTemplate& other) = default;

  void Copy(const CTemplate& other) { *this = other; }
  // ID, kind and name zero and empty, every item removed (the item map's own
  // name and name list stay).
  void Clear();
  bool IsEqual(const CTemplate& other) const;
  bool operator==(const CTemplate& other) const { return IsEqual(other); }
  bool operator!=(const CTemplate& other) const { return !IsEqual(other); }

  // The name without its table letter and backslash.
  std::string GetDisplayName() const;

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CTemplate"; }

  std::int32_t id = 0;
  std::int32_t kind = 0;
  std::string name;
  DataItemMap items;
};
