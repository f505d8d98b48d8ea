/*
 * Reads and writes closed-day rules as rows of one table, turning each row into a CKyusinData and
 * back. One-date rules are found through DayNumber, which maps a calendar date to the integer
 * stored in the row; recurring rules are picked by their pattern alone. The generic row work is
 * left to CTableBase, whose result codes are passed on.
 */
#include "KyusinTable.h"

#include <algorithm>
#include <cmath>

#include "DataItemMap.h"
#include "TextHelpers.h"
#include "ZvDate.h"

namespace {
// A column the row does not have reads as 0.
CKyusinData RuleOf(const DataItemMap& row) {
  auto number = [&row](const char* name) {
    const DataItem* item = row.Find(name);
    return item ? item->GetInt() : 0;
  };
  CKyusinData rule;
  rule.nID = number("ID");
  rule.nPattern = number("設定種類");
  rule.nKind = number("休診種類");
  rule.nValue1 = number("日");
  rule.nValue2 = number("曜日");
  return rule;
}
}  // namespace

CKyusinTable::CKyusinTable() : CTableBase(nullptr, kTableName) {}

// The base date itself is day 1, so 1900-01-01 is 2. The tiny addition keeps a difference that
// falls just short of a whole day from being floored to the day before.
int CKyusinTable::DayNumber(const OleDateTime& date) const {
  const double days = std::floor((date - m_baseDate).GetTotalDays() + 1e-9);
  return static_cast<int>(days) + 1;
}

// The caller's rule is filled only on success.
int CKyusinTable::Get(int id, CKyusinData& rule) {
  DataItemMap row;
  const int code = CTableBase::Get(id, row);
  if (code == 0) rule = RuleOf(row);
  return code;
}

int CKyusinTable::SelectMonth(int year, int month, std::vector<CKyusinData>& list) {
  list.clear();
  m_nError = 0;
  m_strError.clear();
  const CZvDate first(year, month, 1);
  // This condition stands alone when the month is invalid; otherwise it becomes the second half of
  // the larger one, still sharing ?1.
  std::string where = "\"設定種類\" <> ?1";
  std::vector<SqlValue> params = {std::int64_t{CKyusinData::kPatternDate}};
  if (first.IsValid()) {
    const int from = DayNumber(first);
    const int to = DayNumber(first.NextMonth(1));
    // Past 16 bits, the numbers such a client stored as well (never below 1,
    // so the first days of 1900 do not come along).
    const int wrappedFrom = std::max(from - kSixteenBitDays, 1);
    // Days 70000 to 70031 are also looked for as 4464 to 4495. For a month from 45000 the second
    // range runs from 1 to a negative number and matches nothing.
    const int wrappedTo = to - kSixteenBitDays;
    where = "(\"設定種類\" = ?1 AND (\"日\" BETWEEN ?2 AND ?3 OR \"日\" BETWEEN ?4 AND ?5)) OR (" + where + ")";
    for (const int n : {from, to, wrappedFrom, wrappedTo}) params.emplace_back(std::int64_t{n});
  }
  std::vector<DataItemMap> rows;
  const int code = Select(where, "ID", rows, params);
  if (code != 0) return code;
  for (const DataItemMap& row : rows) list.push_back(RuleOf(row));
  return 0;
}

// The ID is not among the stored values; the table hands one out, and the rule takes it only when
// the row was added.
int CKyusinTable::AddRule(CKyusinData& rule) {
  m_nError = 0;
  m_strError.clear();
  DataItemMap row;
  const std::pair<const char*, int> values[] = {
      {"設定種類", rule.nPattern}, {"休診種類", rule.nKind}, {"日", rule.nValue1}, {"曜日", rule.nValue2}};
  for (const auto& [name, value] : values) {
    DataItem& item = row[name];
    item.name = name;
    item.SetValue(kKindLong, value);
  }
  int id = 0;
  m_nError = CTableBase::Add(row, &id);
  if (m_nError == 0) rule.nID = id;
  return m_nError;
}

int CKyusinTable::DeleteRule(const CKyusinData& rule) {
  // The three numbers are the record's integers, never text from the request.
  return Delete(FormatStdString("\"設定種類\"=%d AND \"日\"=%d AND \"曜日\"=%d", rule.nPattern, rule.nValue1,
                                rule.nValue2));
}
