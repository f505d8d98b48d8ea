// The calendar's data from the appointment server, through the document's
// request objects.
#pragma once

#include "CalendarData.h"

class CAppointRequest;
class CHolidayRequest;
class CKyusinRequest;

class CCalendarRequests : public ICalendarData {
 public:
  CCalendarRequests(CHolidayRequest& holidays, CKyusinRequest& kyusin, CAppointRequest& appoint)
      : m_holidays(holidays), m_kyusin(kyusin), m_appoint(appoint) {}

  int LoadHolidays(int year, HolidayMap& holidays) override;
  int LoadKyusin(int year, int month, std::vector<CKyusinData>& rules) override;
  int LoadMonthAppoints(int year, int month, std::vector<CAppointData>& list) override;
  int LoadDayAppoints(const OleDateTime& date, std::vector<CAppointData>& list) override;
  // A refused delete gives the server's code, not -1.
  int StoreKyusin(const CKyusinData& rule, bool remove) override;

 private:
  CHolidayRequest& m_holidays;
  CKyusinRequest& m_kyusin;
  CAppointRequest& m_appoint;
};
