// The month bounds of the appointment and closed-day tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlanTestDb.h"

using namespace plantest;

class PlanTables : public PlanServerFixture {
 protected:
  void SetUp() override { StartServer(Databases{true, false, false}); }
};

TEST_F(PlanTables, MonthsEndOnTheirLastDay) {
  // The dates sit on both sides of month ends: the leap day, the last second of a year and the
  // first moment of the next. A bound that is a day short or includes the next midnight would move
  // one of them into the wrong month.
  const OleDateTime starts[] = {
      OleDateTime(2024, 2, 29, 23, 0, 0), OleDateTime(2024, 3, 1, 0, 0, 0),    OleDateTime(2026, 12, 31, 23, 59, 59),
      OleDateTime(2027, 1, 1, 0, 0, 0),   OleDateTime(2026, 11, 30, 23, 59, 59)};
  for (const OleDateTime& when : starts) {
    int id = 0;
    // Each appointment is named after its own time, so the names a month returns show directly
    // which records were selected.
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
  // February 2025 has no appointments and must still return 0 with an empty list, not an error.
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
  // Day numbers count from 1899-12-30, which makes 1900-01-01 number 2. The next check shows that
  // the time of day is dropped: 15:00 still gives 46085.
  EXPECT_EQ(table.DayNumber(OleDateTime(1900, 1, 1, 0, 0, 0)), 2);
  EXPECT_EQ(table.DayNumber(OleDateTime(2026, 3, 4, 15, 0, 0)), 46085);
  const OleDateTime days[] = {OleDateTime(2026, 12, 1, 0, 0, 0), OleDateTime(2026, 12, 31, 0, 0, 0),
                              OleDateTime(2027, 1, 1, 0, 0, 0), OleDateTime(2027, 1, 2, 0, 0, 0),
                              OleDateTime(2026, 11, 30, 0, 0, 0)};
  // IDs follow the order of insertion, so these five rules become 1 to 5 and the weekly one 6.
  // Numbers 4 (2 January) and 5 (30 November) lie just outside the range for December.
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
  // 26 is the same "no such record" code that a client sees as 001A.
  EXPECT_EQ(table.Get(99, unchanged), 26);
  EXPECT_EQ(unchanged.nValue2, 5) << "a missing rule leaves the record as it was";
}

// One-date rules of the last months the client offers, up to 2079-12-31,
// whose day numbers pass 65535: stored with the whole number, or with the
// number a 16-bit day count gives (the day number less 65536), both are
// listed in their month (which runs to the 1st of the next) and no other.
TEST_F(PlanTables, OneDateRulesAreListedUpToTheEndOf2079) {
  CKyusinTable& table = manager->KyusinTable();
  const OleDateTime base(1899, 12, 30, 0, 0, 0);
  // The number is worked out from the base date without the table's help, so the check below
  // compares DayNumber with an independent result.
  auto number = [&](int y, int m, int d) { return static_cast<int>((OleDateTime(y, m, d, 0, 0, 0) - base).GetDays()); };
  EXPECT_EQ(table.DayNumber(OleDateTime(2079, 12, 31, 0, 0, 0)), number(2079, 12, 31));
  const struct Rule4 {
    int value;
    const char* day;
  } rules[] = {
      {number(2079, 5, 31), "2079-05-31"},
      {number(2079, 6, 15), "2079-06-15"},
      {number(2079, 9, 1) - 65536, "2079-09-01 (16-bit)"},
      {number(2079, 12, 31), "2079-12-31"},
      {number(2079, 12, 30) - 65536, "2079-12-30 (16-bit)"},
  };
  for (const Rule4& r : rules) {
    CKyusinData rule = Rule(CKyusinData::kPatternDate, 0, r.value, 0);
    ASSERT_EQ(table.AddRule(rule), 0) << r.day;
  }
  // The expected values are those stored, not the real day numbers: a rule saved as 88 must be
  // found for September and come back as 88. July lies between the stored dates and must stay
  // empty.
  const struct Case {
    int year, month;
    std::vector<int> values;
  } cases[] = {
      {2079, 5, {number(2079, 5, 31)}},
      {2079, 6, {number(2079, 6, 15)}},
      {2079, 8, {number(2079, 9, 1) - 65536}},  // the 1st of the next month, as every month
      {2079, 7, {}},
      {2079, 9, {number(2079, 9, 1) - 65536}},
      {2079, 12, {number(2079, 12, 31), number(2079, 12, 30) - 65536}},
  };
  for (const Case& c : cases) {
    std::vector<CKyusinData> list;
    ASSERT_EQ(table.SelectMonth(c.year, c.month, list), 0);
    std::vector<int> values;
    for (const CKyusinData& r : list) values.push_back(r.nValue1);
    // Only membership matters here. December holds 65745 and 208, whose order depends on how the
    // list is sorted, so both sides are sorted before comparing.
    std::sort(values.begin(), values.end());
    std::vector<int> expected = c.values;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(values, expected) << c.year << "/" << c.month;
  }
}
