/*
 * Tests days against a range in which m_bStart and m_bEnd say whether each end counts; the date
 * behind an unset flag is ignored.
 */
#include "ZvPeriod.h"

CZvPeriod::CZvPeriod(bool hasStart, const CZvDate& start, bool hasEnd, const CZvDate& end)
    : m_bStart(hasStart), m_bEnd(hasEnd), m_start(start), m_end(end) {}

void CZvPeriod::Set(const CZvDate& start, const CZvDate& end) {
  m_bStart = m_bEnd = true;
  m_start = start;
  m_end = end;
}

bool CZvPeriod::Contains(const CZvDate& date) const {
  if (m_bStart && date < m_start) return false;
  if (m_bEnd && date > m_end) return false;
  return true;
}

// Two ranges miss each other only when one ends before the other starts: days 5 to 10 and 10 to 12
// share day 10.
bool CZvPeriod::Overlaps(const CZvDate& first, const CZvDate& last) const {
  if (m_bStart && last < m_start) return false;
  if (m_bEnd && first > m_end) return false;
  return true;
}

bool CZvPeriod::Overlaps(const CZvPeriod& other) const { return Overlaps(other.m_start, other.m_end); }

bool CZvPeriod::IsValid() const {
  if (!m_bStart && !m_bEnd) return false;
  if (m_bStart && !m_start.IsValid()) return false;
  if (m_bEnd && !m_end.IsValid()) return false;
  return true;
}
