// The fixed charges of one patient: three lists of amounts, one per kind
// (1 治療代, 2 往診料, 3 雑費). Each list travels on its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Archive.h"

class CFixedCharge {
 public:
  CFixedCharge() = default;
  CFixedCharge(const CFixedCharge& other) = default;
  CFixedCharge& operator=(const CFixedCharge& other) = default;
  bool operator==(const CFixedCharge& other) const { return m_lists == other.m_lists; }
  bool operator!=(const CFixedCharge& other) const { return !(*this == other); }

  // The list of a kind (1 to 3). Another kind throws ArchiveError (BadData),
  // since kinds come from requests.
  std::vector<std::int32_t>& List(int kind);
  const std::vector<std::int32_t>& List(int kind) const;

  // Stores or loads one kind's list: a 32-bit count, then the amounts.
  void SerializeList(Archive& ar, int kind);
  // The image of one kind's list.
  std::string Serialize(int kind);
  // Loads one kind's list from its image; returns a copy of the record.
  CFixedCharge Deserialize(std::string_view image, int kind);

 private:
  std::array<std::vector<std::int32_t>, 3> m_lists;
};
