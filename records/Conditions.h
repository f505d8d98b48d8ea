// The conditions on one table, joined with AND or with OR.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Condition.h"

class CConditions : public Serializable {
 public:
  CConditions() = default;
  CConditions(const CConditions& other) = default;
  CConditions& operator=(const CConditions& other) = default;

  // Append; return the new number of conditions.
  int Add(const CCondition& condition);
  int Add(std::int32_t check, const std::string& templ, const std::string& item, const std::string& value,
          std::int32_t valueType, std::int32_t operation);
  // Removes every condition; the flag stays.
  void Clear() { m_conditions.clear(); }

  bool HasActiveCondition() const;
  // The distinct non-empty template tables of the active conditions, sorted.
  void GetTemplateTables(std::vector<std::string>& tables) const;
  bool IsItemUsed(const std::string& item) const;
  // Removes the last condition on the item.
  void RemoveByItem(const std::string& item);
  // Renames the item in every condition, active or not; true when one changed.
  bool RenameItem(const std::string& oldName, const std::string& newName);
  void Trace(const std::string& prefix) const;
  std::string Describe() const;

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CConditions"; }

  bool operator==(const CConditions& other) const {
    return m_bMatchAny == other.m_bMatchAny && m_conditions == other.m_conditions;
  }
  bool operator!=(const CConditions& other) const { return !(*this == other); }

  std::int32_t m_bMatchAny = 0;
  std::vector<CCondition> m_conditions;
};

// Clears the target and appends the first list, then the second; returns the
// number of conditions of the second.
int MergeConditionLists(const std::vector<CCondition>& first, const std::vector<CCondition>& second,
                        CConditions& target);
