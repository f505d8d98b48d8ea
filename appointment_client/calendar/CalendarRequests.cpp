/*
 * Answers the calendar's data calls by forwarding them to the holiday, rule and appointment
 * request objects, whose return values pass through unchanged except when a rule is deleted.
 */
#include "CalendarRequests.h"

#include "AppointRequest.h"
#include "HolidayRequest.h"
#include "KyusinRequest.h"

int CCalendarRequests::LoadHolidays(int year, HolidayMap& holidays) { return m_holidays.GetData(year, holidays); }

int CCalendarRequests::LoadKyusin(int year, int month, std::vector<CKyusinData>& rules) {
  return m_kyusin.GetMonthData(year, month, rules);
}

int CCalendarRequests::LoadMonthAppoints(int year, int month, std::vector<CAppointData>& list) {
  return m_appoint.GetMonthData(year, month, list);
}

int CCalendarRequests::LoadDayAppoints(const OleDateTime& date, std::vector<CAppointData>& list) {
  return m_appoint.GetDayData(date, list);
}

int CCalendarRequests::StoreKyusin(const CKyusinData& rule, bool remove) {
  if (!remove) return m_kyusin.Add(rule);
  // Delete's own failure value is replaced by the code from GetResult; should that be 0, -1 is
  // returned so that the failure does not read as success.
  if (m_kyusin.Delete(rule) == 0) return 0;
  const int code = m_kyusin.GetResult();
  return code != 0 ? code : -1;
}
