// Item maps nested under names: a print format's item list, the clinic
// format definition.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "DataItemMap.h"

class DataItemMapMap : public Serializable {
 public:
  DataItemMapMap() = default;
  DataItemMapMap(const DataItemMapMap& other) : Serializable() { Copy(other); }
  DataItemMapMap& operator=(const DataItemMapMap& other) {
    if (this != &other) Copy(other);
    return *this;
  }
  DataItemMapMap(DataItemMapMap&&) = default;
  DataItemMapMap& operator=(DataItemMapMap&&) = default;

  void Copy(const DataItemMapMap& other);
  void Clear();

  // The map under the name; a missing name gets an empty map (the name list
  // is left alone).
  DataItemMap& operator[](const std::string& key) { return maps[key]; }
  const DataItemMap* Find(std::string_view key) const;

  bool IsEqual(const DataItemMapMap& other) const;
  bool operator==(const DataItemMapMap& other) const { return IsEqual(other); }
  bool operator!=(const DataItemMapMap& other) const { return !IsEqual(other); }

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "DataItemMapMap"; }
  void Dump(const std::string& caption) const;

  std::map<std::string, DataItemMap, cp932::Less> maps;
  std::vector<std::string> nameList;
};
