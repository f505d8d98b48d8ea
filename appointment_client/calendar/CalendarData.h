// Where the calendar gets a month's holidays, closed-day rules and
// appointments, and where it stores closed-day rules: the server's requests
// (CCalendarRequests), or what a test gives. Each call returns 0 or the
// result code whose message the user is shown.
#pragma once

#include <vector>

#include "AppointData.h"
#include "HolidayInfo.h"
#include "KyusinData.h"

class ICalendarData {
 public:
  virtual ~ICalendarData() = default;
  virtual int LoadHolidays(int year, HolidayMap& holidays) = 0;
  virtual int LoadKyusin(int year, int month, std::vector<CKyusinData>& rules) = 0;
  virtual int LoadMonthAppoints(int year, int month, std::vector<CAppointData>& list) = 0;
  virtual int LoadDayAppoints(const OleDateTime& date, std::vector<CAppointData>& list) = 0;
  // Adds the rule, or with remove deletes the rules of its pattern and values.
  virtual int StoreKyusin(const CKyusinData& rule, bool remove) = 0;
};
