// One first-visit chart by ID with the IDs of its return-visit charts.
#pragma once

#include <cstdint>
#include <vector>

#include "ByteImage.h"

// Keeps a chart ID and its child IDs as plain public values that are copied and compared member by
// member. The order of childIds counts: 1, 2 is not equal to 2, 1. Serialize carries the same two
// members.
class CDovraIDTree : public Serializable {
 public:
  CDovraIDTree() = default;
  explicit CDovraIDTree(std::int32_t id_) : id(id_) {}

  void Copy(const CDovraIDTree& other) { *this = other; }
  void Clear() {
    id = 0;
    childIds.clear();
  }
  bool IsEqual(const CDovraIDTree& other) const { return id == other.id && childIds == other.childIds; }
  bool operator==(const CDovraIDTree& other) const { return IsEqual(other); }
  bool operator!=(const CDovraIDTree& other) const { return !IsEqual(other); }

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CDovraIDTree"; }

  std::int32_t id = 0;
  std::vector<std::int32_t> childIds;
};
