// The closed-day rules of the appointment database: the table 休診日, one
// row per rule. A rule for one date keeps the date as its day number.
#pragma once

#include <cstdint>
#include <vector>

#include "KyusinData.h"
#include "OleDate.h"
#include "TableBase.h"

class CKyusinTable : public CTableBase {
 public:
  static constexpr const char* kTableName = "休診日";

  CKyusinTable();

  // The day number of a date: whole days since 1899-12-30 (1899-12-31 is
  // 1). A client that counts in 16 bits sends 65536 less for the days after
  // 2079-06-05; a month lists the rules stored either way.
  static constexpr int kSixteenBitDays = 65536;
  int DayNumber(const OleDateTime& date) const;

  // The rule with that ID; 26 (the rule unchanged) when there is none.
  int Get(int id, CKyusinData& rule);
  // Every recurring rule and the one-date rules from the 1st of the month to
  // the 1st of the next, in ID order. A month that does not exist gives the
  // recurring rules alone.
  int SelectMonth(int year, int month, std::vector<CKyusinData>& list);
  // Stores the rule; it takes its new ID.
  int AddRule(CKyusinData& rule);
  // Deletes the rules of the rule's pattern, day and weekday (kind and ID
  // are no part of that key); 0 also when none matched.
  int DeleteRule(const CKyusinData& rule);

  // The base date of day numbers, 1899-12-31 00:00.
  const OleDateTime m_baseDate{1.0};
};
