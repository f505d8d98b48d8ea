// The appointments of the appointment database: the table 予約, one row per
// appointment. Rows become appointment records in start order; values are
// bound, dates stored in the databases' one text form.
#pragma once

#include <string>
#include <vector>

#include "AppointData.h"
#include "OleDate.h"
#include "TableBase.h"

class CAppointTable : public CTableBase {
 public:
  static constexpr const char* kTableName = "予約";
  // Ranges of SelectPerson.
  static constexpr int kFromToday = 0;
  static constexpr int kBeforeToday = 1;

  CAppointTable();

  using CTableBase::Add;
  using CTableBase::Delete;
  using CTableBase::Update;

  // Adds the appointment (its date must be valid); its new ID in *newId.
  int Add(const CAppointData& appoint, int* newId);
  // Changes the row with that ID to the record's values; a date that is not
  // valid is stored as 1900-01-01 00:00:00. 23 when no row has the ID (an
  // ID below 1 included: nothing is changed then).
  int Update(int id, const CAppointData& appoint);
  int Delete(int id) override;
  // The appointment with that ID; 26 when there is none.
  int Get(int id, CAppointData& appoint);
  // The appointments from 00:00:00 to 23:59:59 of the day; of the calendar
  // month; of one patient from today on (ascending), before today
  // (descending) or all (any other range, descending). A day or month that
  // does not exist has none.
  int SelectDay(const OleDateTime& day, std::vector<CAppointData>& list);
  int SelectMonth(int year, int month, std::vector<CAppointData>& list);
  int SelectPerson(int personId, int range, std::vector<CAppointData>& list);
  // The earliest and latest start; both not valid when there is none.
  int GetPeriod(OleDateTime& first, OleDateTime& last);

 private:
  int SelectBetween(const OleDateTime& first, const OleDateTime& last, std::vector<CAppointData>& list);
  int SelectInto(const std::string& where, const std::string& order, const std::vector<SqlValue>& params,
                 std::vector<CAppointData>& list);
};
