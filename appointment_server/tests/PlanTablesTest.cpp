// The month bounds of the appointment and closed-day tables.
#include <gtest/gtest.h>

#include "PlanTestDb.h"

using namespace plantest;

class PlanTables : public PlanServerFixture {
 protected:
  void SetUp() override { StartServer(Databases{true, false, false}); }
};

TEST_F(PlanTables, MonthsEndOnTheirLastDay) {
  const OleDateTime starts[] = {
      OleDateTime(2024, 2, 29, 23, 0, 0), OleDateTime(2024, 3, 1, 0, 0, 0),    OleDateTime(2026, 12, 31, 23, 59, 59),
      OleDateTime(2027, 1, 1, 0, 0, 0),   OleDateTime(2026, 11, 30, 23, 59, 59)};
  for (const OleDateTime& when : starts) {
    int id = 0;
    ASSERT_EQ(manager->AppointTable().Add(Appointment(when, when.ToIsoText(), 1), &id), 0);
  }
  struct Case {
    int year, month;
    std::vector<std::string> names;
  } cases[] = {
      {2024, 2, {"2024-02-29 23:00:00"}},
      {2024, 3, {"2024-03-01 00:00:00"}},
      {2026, 12, {"2026-12-31 23:59:59"}},
      {2027, 1, {"2027-01-01 00:00:00"}},
      {2026, 11, {"2026-11-30 23:59:59"}},
      {2025, 2, {}},
  };
  for (const Case& c : cases) {
    std::vector<CAppointData> list;
    ASSERT_EQ(manager->AppointTable().SelectMonth(c.year, c.month, list), 0);
    std::vector<std::string> names;
    for (const CAppointData& a : list) names.push_back(a.sName);
    EXPECT_EQ(names, c.names) << c.year << "/" << c.month;
  }
}

TEST_F(PlanTables, OneDateRulesOfAMonthRunToTheFirstOfTheNext) {
  CKyusinTable& table = manager->KyusinTable();
  EXPECT_EQ(table.DayNumber(OleDateTime(1900, 1, 1, 0, 0, 0)), 2);
  EXPECT_EQ(table.DayNumber(OleDateTime(2026, 3, 4, 15, 0, 0)), 46085);
  const OleDateTime days[] = {OleDateTime(2026, 12, 1, 0, 0, 0), OleDateTime(2026, 12, 31, 0, 0, 0),
                              OleDateTime(2027, 1, 1, 0, 0, 0), OleDateTime(2027, 1, 2, 0, 0, 0),
                              OleDateTime(2026, 11, 30, 0, 0, 0)};
  for (const OleDateTime& day : days) {
    CKyusinData rule = Rule(CKyusinData::kPatternDate, 0, table.DayNumber(day), 0);
    ASSERT_EQ(table.AddRule(rule), 0);
  }
  CKyusinData weekly = Rule(CKyusinData::kPatternWeekday, 1, 3, 5);
  ASSERT_EQ(table.AddRule(weekly), 0);
  std::vector<CKyusinData> list;
  ASSERT_EQ(table.SelectMonth(2026, 12, list), 0);
  std::vector<int> ids;
  for (const CKyusinData& r : list) ids.push_back(r.nID);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 6})) << "1 December to 1 January, and every recurring rule, by ID";
  CKyusinData unchanged = weekly;
  EXPECT_EQ(table.Get(99, unchanged), 26);
  EXPECT_EQ(unchanged.nValue2, 5) << "a missing rule leaves the record as it was";
}
