// The appointment requests ("APPOINT." verbs) of the appointment client: add,
// change, delete and fetch one appointment, and fetch the appointments of a
// day, a month or one patient.
#pragma once

#include <string>
#include <vector>

#include "AppointData.h"
#include "OleDate.h"
#include "RequestBase.h"

class CAppointRequest : public CRequestBase {
 public:
  // Ranges of one patient's appointments.
  static constexpr int kFromToday = 0;
  static constexpr int kUntilYesterday = 1;
  static constexpr int kAll = 2;

  explicit CAppointRequest(CClientSocket& socket);

  // Stores a new appointment; the server's new ID goes to id and to the
  // record's nID (both stay as they were when the answer carries none).
  int Add(CAppointData& record, int& id);
  int Update(int id, const CAppointData& record);
  int Delete(int id);
  // Loads the appointment into the record; the record stays as it was when
  // the server has none or the answer does not read.
  int Get(int id, CAppointData& record);
  // The lists below are emptied first and stay empty on any failure.
  int GetDayData(const OleDateTime& date, std::vector<CAppointData>& list);
  int GetMonthData(int year, int month, std::vector<CAppointData>& list);
  int GetPersonData(int personId, int range, std::vector<CAppointData>& list);
  // The spoken summary of a day's start times: " 09時00分 10時30分", or
  // " 予約なし" for a day without appointments; "" when the day cannot be read.
  std::string GetAppointTimeString(const OleDateTime& date);
  // The same summary of a day's appointments already fetched.
  static std::string AppointTimeText(const std::vector<CAppointData>& list);

 private:
  int SendList(const char* who, const std::string& text, std::vector<CAppointData>& list);
};
