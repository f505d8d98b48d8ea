// A record as a set of data items found by name, plus the list of names in
// the order screens, prints, speech and table columns use them. Keys sort in
// code-page-932 order, which fixes the order of the byte image.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Cp932.h"
#include "DataItem.h"

using DataItems = std::map<std::string, DataItem, cp932::Less>;

class DataItemMap : public Serializable {
 public:
  // The smallest image: a zero count, an empty name and a zero count.
  static constexpr std::size_t kMinImageBytes = 4 + 1 + 4;

  DataItemMap() = default;
  DataItemMap(const DataItemMap& other) : Serializable() { Copy(other); }
  DataItemMap& operator=(const DataItemMap& other) {
    if (this != &other) Copy(other);
    return *this;
  }
  DataItemMap(DataItemMap&&) = default;
  DataItemMap& operator=(DataItemMap&&) = default;

  void Copy(const DataItemMap& other);
  void Clear();

  // The item under the key; a missing key gets a default item (empty name).
  DataItem& operator[](const std::string& key) { return items[key]; }
  // Looks up without inserting; null when missing.
  const DataItem* Find(std::string_view key) const;
  DataItem* Find(std::string_view key);

  bool IsEqual(const DataItemMap& other) const;
  bool operator==(const DataItemMap& other) const { return IsEqual(other); }
  bool operator!=(const DataItemMap& other) const { return !IsEqual(other); }

  // Parses a text into the item of that name by the item's kind; false for
  // kinds it does not parse (and for a missing name, which it inserts).
  bool SetItemText(const std::string& key, std::string_view text);
  // Orders records by their "ID" item (a missing one reads as 0).
  bool LessById(const DataItemMap& other) const;
  // Prefixes every key with the text.
  void AddNamePrefix(const std::string& prefix);

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "DataItemMap"; }
  // The storing half of Serialize.
  void Store(Archive& ar) const;
  void Dump(const std::string& caption) const;

  DataItems items;
  std::string name;
  std::vector<std::string> nameList;

 protected:
  // The keyed items of an image: count, then each key and item image.
  void StoreItems(Archive& ar) const;
  // Reads keyed items and stores each under its key (a later one wins).
  void LoadItems(Archive& ar);
};

// Spreads the items of one joined row over two records: an item goes to the
// record that already has its key, else to the record whose prefix the key
// starts with (without the prefix), else it is dropped.
void SplitJoinedRow(const DataItemMap& joined, const std::string& firstPrefix, const std::string& secondPrefix,
                    DataItemMap& first, DataItemMap& second);
