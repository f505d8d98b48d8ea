// One first-visit chart with its return-visit charts, as the patient tree and
// the search results hold them.
#pragma once

#include <vector>

#include "DovraData.h"
#include "IniDovraData.h"

class CDovraTree : public Serializable {
 public:
  CDovraTree() = default;
  // The default first-visit chart with its "ID" set.
  explicit CDovraTree(int id);
  explicit CDovraTree(const CIniDovraData& record);
  CDovraTree(const CIniDovraData& record, const std::vector<CDovraData>& visits);
  CDovraTree(const CDovraTree& other) : Serializable() { Copy(other); }
  CDovraTree& operator=(const CDovraTree& other) {
    Copy(other);
    return *this;
  }

  void Copy(const CDovraTree& other);
  void Clear();
  bool IsEqual(const CDovraTree& other) const;
  bool operator==(const CDovraTree& other) const { return IsEqual(other); }
  bool operator!=(const CDovraTree& other) const { return !IsEqual(other); }

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CDovraTree"; }
  void Dump(const std::string& caption) const;

  CIniDovraData iniData;
  std::vector<CDovraData> visits;
};
