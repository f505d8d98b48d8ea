// One search condition: an item, an operator and a value. The chart server
// turns each active condition into an SQL fragment with MakeSql.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ByteImage.h"
#include "SqlValue.h"

class CCondition : public Serializable {
 public:
  enum ValueType : std::int32_t { kText = 0, kNumber = 1, kDate = 2, kAge = 3 };
  enum Operation : std::int32_t { kLike = 0, kLess = 1, kLessEqual = 2, kEqual = 3, kGreaterEqual = 4, kGreater = 5 };
  static constexpr std::size_t kMinImageBytes = 4 + 1 + 1 + 1 + 4 + 4;

  CCondition() = default;
  CCondition(std::int32_t check, std::string templ, std::string item, std::string value, std::int32_t valueType,
             std::int32_t operation)
      : m_bCheck(check),
        m_sTempl(std::move(templ)),
        m_sItem(std::move(item)),
        m_sValue(std::move(value)),
        m_valuType(valueType),
        m_operation(operation) {}
  CCondition(const CCondition& other) = default;
  CCondition& operator=(const CCondition& other) = default;

  // "LIKE", "<", "<=", "=", ">=", ">"; empty for any other code.
  static std::string GetOperationText(std::int32_t code);

  // The WHERE fragment for the table alias ("p", "i", "k" or empty). Names
  // are written as quoted identifiers and the value as a literal of its
  // kind; with params, the value is appended there instead and the fragment
  // names it as the numbered parameter ?N (N its place in params), so that
  // fragments may be joined in any order. Empty when the condition cannot
  // be written: an operator code outside 0 to 5, or a value that does not
  // read as its kind. Callers fail the search on an empty fragment.
  std::string MakeSql(std::string_view alias, std::vector<SqlValue>* params = nullptr) const;

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CCondition"; }
  void Trace(const std::string& prefix) const;
  std::string Describe() const;

  // Equal in everything but the operator.
  bool operator==(const CCondition& other) const;
  bool operator!=(const CCondition& other) const { return !(*this == other); }

  std::int32_t m_bCheck = 1;
  std::string m_sTempl;  // a template item table; the client writes it in square brackets
  std::string m_sItem;
  std::string m_sValue;
  std::int32_t m_valuType = 0;
  std::int32_t m_operation = -1;
};

