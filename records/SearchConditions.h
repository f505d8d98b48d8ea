// One search: the conditions on patients (alias p), first-visit charts
// (alias i) and return-visit charts (alias k), joined with AND or OR.
#pragma once

#include <cstdint>
#include <string>

#include "Conditions.h"

class CSearchConditions : public Serializable {
 public:
  CSearchConditions() = default;
  CSearchConditions(const CSearchConditions& other) = default;
  CSearchConditions& operator=(const CSearchConditions& other) = default;

  // Empties the three lists; no flag changes.
  void Clear();
  void Copy(const CSearchConditions& other) { *this = other; }
  bool HasActiveCondition() const;
  // Sets the flag here and in the three lists.
  void SetMatchAny(std::int32_t flag);
  void Trace(const std::string& prefix) const;

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CSearchConditions"; }

  bool IsEqual(const CSearchConditions& other) const;
  bool operator==(const CSearchConditions& other) const { return IsEqual(other); }
  bool operator!=(const CSearchConditions& other) const { return !IsEqual(other); }

  std::int32_t m_bMatchAny = 0;
  CConditions m_personConditions;
  CConditions m_iniDovraConditions;
  CConditions m_dovraConditions;
};
