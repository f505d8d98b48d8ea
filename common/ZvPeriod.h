// A range of days whose start and end are each optional.
#pragma once

#include "ZvDate.h"

class CZvPeriod {
 public:
  CZvPeriod() = default;  // no ends
  CZvPeriod(bool hasStart, const CZvDate& start, bool hasEnd, const CZvDate& end);

  void Set(const CZvDate& start, const CZvDate& end);  // both ends used
  // Inside the used ends, both inclusive; without ends every date.
  bool Contains(const CZvDate& date) const;
  // Shares a day with first..last (inclusive).
  bool Overlaps(const CZvDate& first, const CZvDate& last) const;
  // The same with the other period's start and end as they stand.
  bool Overlaps(const CZvPeriod& other) const;
  // Every used end valid and at least one used.
  bool IsValid() const;

  bool m_bStart = false;
  bool m_bEnd = false;
  CZvDate m_start;
  CZvDate m_end;
};
