// One patient by ID with the patient's first-visit charts by ID.
#pragma once

#include <vector>

#include "DovraIDTree.h"

class CPersonIDTree : public Serializable {
 public:
  // The smallest image: the ID and a zero count.
  static constexpr std::size_t kMinImageBytes = 4 + 4;

  CPersonIDTree() = default;
  explicit CPersonIDTree(std::int32_t id_) : id(id_) {}

  void Copy(const CPersonIDTree& other) { *this = other; }
  void Clear() {
    id = 0;
    charts.clear();
  }
  bool IsEqual(const CPersonIDTree& other) const { return id == other.id && charts == other.charts; }
  bool operator==(const CPersonIDTree& other) const { return IsEqual(other); }
  bool operator!=(const CPersonIDTree& other) const { return !IsEqual(other); }

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CPersonIDTree"; }

  std::int32_t id = 0;
  std::vector<CDovraIDTree> charts;
};
