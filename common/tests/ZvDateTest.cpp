/*
 * Pins down the date arithmetic, formatting and parsing of CZvDate, the ranges of CZvPeriod and
 * the age helpers. Most tests are tables: each row computes a value, ymd turns a date into text
 * with "invalid" for a bad one, and a loop compares it with the expected text. Dates are OLE day
 * numbers, with day 0 on 1899/12/30, so several rows sit around that day, where values turn
 * negative. Tests that depend on the current day replace the clock through the FixedToday fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TextHelpers.h"
#include "ZvDate.h"
#include "ZvPeriod.h"

namespace {
// FormatDate gives an empty text for an invalid date; the word makes such rows readable in the
// tables and in failure messages.
std::string ymd(const CZvDate& d) { return d.IsValid() ? d.FormatDate() : "invalid"; }

// Fixes "today" for the test and puts the local clock back afterwards.
class FixedToday : public ::testing::Test {
 protected:
  void setToday(int y, int m, int d) {
    // The 9:30 is there on purpose: it lets a test see whether the time of day is dropped from
    // today.
    const OleDateTime today(y, m, d, 9, 30, 0);
    // The lambda holds its own copy of the moment, since it is called after this method has
    // returned.
    CZvDate::SetTodayFunction([today] { return today; });
  }
  // The today function is static and shared by all CZvDate objects, so a fixed day left in place
  // would reach later tests.
  void TearDown() override { CZvDate::SetTodayFunction(nullptr); }
};
}  // namespace

TEST(ZvDate, ConstructorsKeepTheDayOnly) {
  // In 45415.75 the whole part is 2024/05/03 and the fraction is 18:00. A default date is day 1,
  // 1899/12/31, and empty or unreadable text falls back to the same day instead of becoming
  // invalid. Impossible calendar days and numbers beyond the OLE range do become invalid.
  struct Case {
    const char* name;
    CZvDate date;
    const char* want;
  } cases[] = {
      {"default", CZvDate(), "1899/12/31"},
      {"y m d", CZvDate(2024, 5, 3), "2024/05/03"},
      {"29 Feb common year", CZvDate(2023, 2, 29), "invalid"},
      {"month 13", CZvDate(2024, 13, 1), "invalid"},
      {"value with time", CZvDate(45415.75), "2024/05/03"},
      {"negative value", CZvDate(-1.25), "1899/12/29"},
      {"value out of range", CZvDate(1e9), "invalid"},
      {"invalid source", CZvDate(OleDateTime(2023, 2, 29, 0, 0, 0)), "invalid"},
      {"text", CZvDate(std::string("2024/5/3")), "2024/05/03"},
      {"empty text", CZvDate(std::string()), "1899/12/31"},
      {"unreadable text", CZvDate(std::string("tomorrow")), "1899/12/31"},
  };
  for (const auto& c : cases) EXPECT_EQ(ymd(c.date), c.want) << c.name;
  EXPECT_DOUBLE_EQ(CZvDate(45415.75).m_dt, 45415.0);
  // Below day 0 the fraction still counts forward within the day, so -1.25 is 06:00 on day -1.
  // Dropping the time must therefore cut toward zero; rounding down would give -2, a day too
  // early.
  EXPECT_DOUBLE_EQ(CZvDate(-1.25).m_dt, -1.0);
  EXPECT_EQ(CZvDate(std::string("2024/5/3 14:30")).FormatTime(), "14:30");  // a text keeps its time
  // The status passed in is kept even though the day number is a usable one.
  EXPECT_EQ(CZvDate(45415.0, OleDateTime::null).GetStatus(), OleDateTime::null);
}

TEST(ZvDate, FromTimeIsTheLocalDay) {
  // 2024-05-02 15:30 UTC is already 3 May in Tokyo (the tests' zone).
  const char* tz = std::getenv("TZ");
  // The expected day holds only in this zone, so the test is skipped elsewhere instead of failing.
  if (!tz || std::string(tz) != "Asia/Tokyo") GTEST_SKIP() << "needs TZ=Asia/Tokyo";
  // 15:30 UTC plus nine hours is 00:30 on the next day, so a conversion that stayed in UTC would
  // give 2 May.
  EXPECT_EQ(ymd(CZvDate::FromTime(1714663800)), "2024/05/03");
}

TEST(ZvDate, ParseDateTimeAndDefaults) {
  CZvDate d(2024, 5, 3);
  // Empty text also returns false, but it sets the default date, whereas the impossible 30
  // February below leaves an invalid one. Callers that look only at the return value cannot tell
  // these apart.
  EXPECT_FALSE(d.ParseDateTime(""));
  EXPECT_EQ(ymd(d), "1899/12/31");
  EXPECT_FALSE(d.ParseDateTime("2024/2/30"));
  EXPECT_FALSE(d.IsValid());  // a failed parse leaves the value invalid
  EXPECT_TRUE(d.ParseDateTime("2024年2月29日"));
  EXPECT_EQ(ymd(d), "2024/02/29");
  EXPECT_TRUE(IsDateText("2024/2/29"));
  EXPECT_FALSE(IsDateText(""));
  // A month and day without a year do not count as a date.
  EXPECT_FALSE(IsDateText("2/29"));
}

TEST(ZvDate, Formats) {
  const CZvDate d(2024, 5, 3);
  // 2023 has no 29 February, so this object is invalid and serves the rows about bad dates.
  const CZvDate bad(2023, 2, 29);
  // Month and day are padded with a blank to two places, and a style outside 0 to 5 gives empty
  // text, with or without the weekday. FormatYMD takes a printf format for three numbers, while
  // FormatYear and FormatMonth take date codes such as %Y. Invalid dates differ by method: most
  // give empty text, the plain year gives -1 padded to four places, and a month with a format
  // gives "Invalid DateTime".
  struct Case {
    const char* name;
    std::string got;
    const char* want;
  } cases[] = {
      {"style 0 blank padded", d.FormatJapanese(0), "2024年 5月 3日"},
      {"style 1", d.FormatJapanese(1), "2024年 5月"},
      {"style 2", d.FormatJapanese(2), "2024年"},
      {"style 3", d.FormatJapanese(3), " 5月 3日"},
      {"style 4 month alone", d.FormatJapanese(4), " 5月"},
      {"style 5", d.FormatJapanese(5), " 3日"},
      {"style 6", d.FormatJapanese(6), ""},
      {"weekday", d.FormatJapaneseWithWeekday(0), "2024年 5月 3日(金)"},
      {"weekday of bad style", d.FormatJapaneseWithWeekday(9), ""},
      {"invalid japanese", bad.FormatJapanese(0), ""},
      {"invalid weekday", bad.FormatJapaneseWithWeekday(0), ""},
      {"weekday name", d.GetWeekdayName(), "金"},
      {"ymd default", d.FormatYMD(), "2024年 5月 3日"},
      {"ymd caller format", d.FormatYMD("%d-%02d-%02d"), "2024-05-03"},
      {"date default", d.FormatDate(), "2024/05/03"},
      {"datetime default", d.FormatDateTime(), "2024/05/03 00:00:00"},
      {"time default", d.FormatTime(), "00:00"},
      {"invalid date", bad.FormatDate(), ""},
      {"year plain", d.FormatYear(), "2024"},
      {"month plain", d.FormatMonth(), " 5"},
      {"day plain", d.FormatDay(), " 3"},
      {"year formatted", d.FormatYear("%Y年"), "2024年"},
      {"invalid year plain", bad.FormatYear(), "  -1"},
      {"invalid month formatted", bad.FormatMonth("%m"), "Invalid DateTime"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(ZvDate, StepsClampToTheMonthEnd) {
  // A step keeps the day of the month and cuts it to the length of the target month: 31 January
  // plus one month is 29 February in 2024 and 28 February in 2023. The optional argument of
  // NextMonth names another day, cut in the same way, so 31 in April becomes 30; 0 means the
  // date's own day. SkipWeekend goes on to Monday for a positive argument and back to Friday for 0
  // or a negative one.
  struct Case {
    const char* name;
    CZvDate got;
    const char* want;
  } cases[] = {
      {"31 Jan +1 month leap", CZvDate(2024, 1, 31).NextMonth(0), "2024/02/29"},
      {"31 Jan +1 month common", CZvDate(2023, 1, 31).NextMonth(), "2023/02/28"},
      {"31 Mar -1 month", CZvDate(2024, 3, 31).PreviousMonth(), "2024/02/29"},
      {"Dec to Jan", CZvDate(2024, 12, 15).NextMonth(), "2025/01/15"},
      {"Jan to Dec", CZvDate(2025, 1, 15).PreviousMonth(), "2024/12/15"},
      {"given day", CZvDate(2024, 1, 10).NextMonth(20), "2024/02/20"},
      {"given day past end", CZvDate(2024, 3, 10).NextMonth(31), "2024/04/30"},
      {"29 Feb +1 year", CZvDate(2024, 2, 29).NextYear(), "2025/02/28"},
      {"29 Feb -1 year", CZvDate(2024, 2, 29).PreviousYear(), "2023/02/28"},
      {"next day over year", CZvDate(2024, 12, 31).NextDay(), "2025/01/01"},
      {"previous day into 1899", CZvDate(1899, 12, 30).PreviousDay(), "1899/12/29"},
      {"previous day before day 0", CZvDate(1899, 12, 29).PreviousDay(), "1899/12/28"},
      {"next day from before day 0", CZvDate(1899, 12, 29).NextDay(), "1899/12/30"},
      {"last day of Feb", CZvDate(2024, 2, 10).GetLastDayOfMonth(), "2024/02/29"},
      {"first day of month", CZvDate(2024, 2, 10).GetFirstDayOfMonth(), "2024/02/01"},
      {"first day of year", CZvDate(2024, 7, 10).GetFirstDayOfYear(), "2024/01/01"},
      {"last day of year", CZvDate(2024, 7, 10).GetLastDayOfYear(), "2024/12/31"},
      {"Saturday forward", CZvDate(2024, 5, 4).SkipWeekend(1), "2024/05/06"},
      {"Sunday forward", CZvDate(2024, 5, 5).SkipWeekend(1), "2024/05/06"},
      {"Saturday back", CZvDate(2024, 5, 4).SkipWeekend(-1), "2024/05/03"},
      {"Sunday back", CZvDate(2024, 5, 5).SkipWeekend(0), "2024/05/03"},
      {"weekday stays", CZvDate(2024, 5, 3).SkipWeekend(1), "2024/05/03"},
      {"past the last year", CZvDate(9999, 12, 31).NextDay(), "invalid"},
      {"invalid stays invalid", CZvDate(2023, 2, 29).NextMonth(), "invalid"},
  };
  for (const auto& c : cases) EXPECT_EQ(ymd(c.got), c.want) << c.name;

  // Unlike the Next and Previous methods above, the Move methods change the object itself, so each
  // line starts from the result of the one before.
  CZvDate d(2024, 1, 31);
  EXPECT_EQ(ymd(d.MoveNextMonth()), "2024/02/29");
  EXPECT_EQ(ymd(d.MoveNextMonth()), "2024/03/29");  // the clamp sticks, as stepping by hand would
  EXPECT_EQ(ymd(d.MovePreviousYear()), "2023/03/29");
  EXPECT_EQ(ymd(d.MoveNextDay()), "2023/03/30");
  EXPECT_EQ(ymd(d), "2023/03/30");
}

TEST(ZvDate, FiscalYears) {
  // A fiscal year carries the number of the calendar year in which it starts. With start month 10,
  // 5 January 2024 lies before October and so belongs to 2023, which runs from 2023/10/01 to
  // 2024/09/30. With start month 1 it matches the calendar year, and the end stays in the same
  // year.
  struct Case {
    CZvDate date;
    int start;
    int year;
    const char* first;
    const char* last;
  } cases[] = {
      {CZvDate(2024, 4, 1), 4, 2024, "2024/04/01", "2025/03/31"},
      {CZvDate(2025, 3, 31), 4, 2024, "2024/04/01", "2025/03/31"},
      {CZvDate(2024, 3, 31), 4, 2023, "2023/04/01", "2024/03/31"},
      {CZvDate(2024, 12, 31), 1, 2024, "2024/01/01", "2024/12/31"},
      {CZvDate(2024, 1, 5), 10, 2023, "2023/10/01", "2024/09/30"},
  };
  for (const auto& c : cases) {
    const std::string name = ymd(c.date) + " start " + std::to_string(c.start);
    EXPECT_EQ(c.date.GetFiscalYear(c.start), c.year) << name;
    EXPECT_EQ(ymd(c.date.GetFiscalYearStart(c.start)), c.first) << name;
    EXPECT_EQ(ymd(c.date.GetFiscalYearEnd(c.start)), c.last) << name;
  }
  EXPECT_EQ(CZvDate(2023, 2, 29).GetFiscalYear(4), -1);
}

TEST(ZvDate, PartsAndMonthLengths) {
  EXPECT_EQ(CZvDate(2024, 2, 1).GetDaysInMonth(), 29);
  // Century years are leap years only when divisible by 400, so 1900 has 28 days in February and
  // 2000 below has 29.
  EXPECT_EQ(CZvDate(1900, 2, 1).GetDaysInMonth(), 28);
  EXPECT_EQ(CZvDate(2023, 2, 29).GetDaysInMonth(), -1);
  EXPECT_EQ(GetMonthLength(2000, 2), 29);
  EXPECT_EQ(GetMonthLength(2024, 13), -1);
  // The second argument selects how much is compared: 2 means year and month, 3 the year alone.
  // The value 1 selects no comparison and gives false even for equal dates.
  EXPECT_TRUE(CZvDate(2024, 5, 3).IsSame(CZvDate(2024, 5, 31), 2));
  EXPECT_FALSE(CZvDate(2024, 5, 3).IsSame(CZvDate(2023, 5, 3), 2));
  EXPECT_TRUE(CZvDate(2024, 5, 3).IsSame(CZvDate(2024, 1, 1), 3));
  EXPECT_FALSE(CZvDate(2024, 5, 3).IsSame(CZvDate(2024, 5, 3), 1));
}

TEST(ZvDate, NthWeekdayOfMonth) {
  // Weekdays count from 1 for Sunday to 7 for Saturday. In September 2024 the 1st is a Sunday, so
  // the first Monday is the 2nd and the third is 2 + 14 = 16. In February 2023 the Mondays are 6,
  // 13, 20 and 27; a fifth would fall outside the month and gives an invalid date.
  struct Case {
    int y, m, weekday, n;
    const char* want;
  } cases[] = {
      {2024, 9, 2, 3, "2024/09/16"},  // third Monday: 敬老の日
      {2024, 1, 2, 2, "2024/01/08"},  // second Monday: 成人の日
      {2023, 2, 2, 5, "invalid"},     // no fifth Monday
      {2024, 9, 1, 1, "2024/09/01"},  // the 1st itself is a Sunday
      {2024, 9, 7, 1, "2024/09/07"},  // weekday after the 1st's
      {2024, 13, 2, 1, "invalid"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ymd(GetNthWeekdayOfMonth(c.y, c.m, c.weekday, c.n)), c.want)
        << c.y << "/" << c.m << " weekday " << c.weekday << " n " << c.n;
}

TEST(ZvDate, ParseJapaneseDateClamps) {
  // This parser repairs its input where ParseDateTime rejects it: month 13 becomes 12, day 29
  // becomes 28 in a common year, and a zero or missing month or day becomes 1. Text that does not
  // begin with a western year gives 1900/01/01 as a whole, even if a month and day can be read.
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"2024年2月29日", "2024/02/29"}, {"2023年2月29日", "2023/02/28"}, {"2024年13月5日", "2024/12/05"},
      {"5月3日", "1900/01/01"},        {"2024年", "2024/01/01"},        {"2024年 5月 3日", "2024/05/03"},
      {"2024年0月0日", "2024/01/01"},  {"2024年5月", "2024/05/01"},     {"令和5年1月1日", "1900/01/01"},
  };
  for (const auto& c : cases) EXPECT_EQ(ymd(ParseJapaneseDate(c.text)), c.want) << c.text;
}

TEST(ZvDate, ComparisonsAsDates) {
  EXPECT_EQ(CZvDate(2024, 5, 3), CZvDate(std::string("2024/05/03")));
  // These are days -2 and -1, so the order must hold for negative values too.
  EXPECT_LT(CZvDate(1899, 12, 28), CZvDate(1899, 12, 29));  // both before day 0
  EXPECT_GT(CZvDate(2024, 5, 4), CZvDate(2024, 5, 3));
}

TEST(ZvPeriod, ContainsOverlapsAndValidity) {
  const CZvDate may1(2024, 5, 1), may10(2024, 5, 10), may31(2024, 5, 31), jun1(2024, 6, 1), apr30(2024, 4, 30);
  const CZvPeriod none;
  // The arguments come in pairs, a flag that says whether the end is used and then its date; here
  // only the last day is set.
  const CZvPeriod endOnly(false, CZvDate(), true, may10);
  CZvPeriod both;
  both.Set(may1, may31);
  // Both ends belong to the period, so sharing a single day such as 31 May is already an overlap.
  // An end that is not used sets no limit, and its date is not checked by IsValid. A period
  // without ends contains a date and yet is not valid, so the two questions must be asked
  // separately.
  struct Case {
    const char* name;
    bool got;
    bool want;
  } cases[] = {
      {"no ends contains", none.Contains(may10), true},
      {"no ends is not valid", none.IsValid(), false},
      {"end only contains early day", endOnly.Contains(CZvDate(1900, 1, 1)), true},
      {"end only contains its end", endOnly.Contains(may10), true},
      {"end only excludes later", endOnly.Contains(may31), false},
      {"end only valid", endOnly.IsValid(), true},
      {"both contain start", both.Contains(may1), true},
      {"both contain end", both.Contains(may31), true},
      {"both exclude before", both.Contains(apr30), false},
      {"both exclude after", both.Contains(jun1), false},
      {"overlap touching end", both.Overlaps(may31, CZvDate(2024, 7, 1)), true},
      {"overlap touching start", both.Overlaps(apr30, may1), true},
      {"no overlap after", both.Overlaps(jun1, CZvDate(2024, 7, 1)), false},
      {"overlap period", both.Overlaps(endOnly), true},
      {"invalid end", CZvPeriod(true, may1, true, CZvDate(2023, 2, 29)).IsValid(), false},
      {"unused invalid end", CZvPeriod(true, may1, false, CZvDate(2023, 2, 29)).IsValid(), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST_F(FixedToday, TodayAndAgesFollowTheClock) {
  setToday(2024, 5, 3);
  EXPECT_EQ(ymd(GetToday()), "2024/05/03");
  EXPECT_DOUBLE_EQ(GetToday().m_dt, CZvDate(2024, 5, 3).m_dt);  // the time of day is dropped
  // The age is the difference of the years, less one while this year's birthday is still to come:
  // 2024 - 1990 = 34, but 33 for 4 May. A birth on today's date gives 0. Births after today, empty
  // text and unreadable or impossible dates give -1.
  struct Case {
    const char* birth;
    int age;
  } cases[] = {
      {"1990/5/3", 34},  // birthday today: full years
      {"1990/5/4", 33},  // birthday tomorrow: one less
      {"1990/6/1", 33},  {"1990/4/30", 34}, {"2024/5/3", 0}, {"2025/1/1", -1},
      {"", -1},          {"no date", -1},   {"2024/2/30", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(CalcAgeFromText(c.birth), c.age) << c.birth;
  EXPECT_EQ(CalcAge(CZvDate(2023, 2, 29)), -1);

  setToday(2025, 2, 28);  // a 29 February birthday has not come round yet
  // 2025 - 2000 is 25, less one because 28 February is still before the birthday; on 1 March the
  // year is complete.
  EXPECT_EQ(CalcAge(CZvDate(2000, 2, 29)), 24);
  setToday(2025, 3, 1);
  EXPECT_EQ(CalcAge(CZvDate(2000, 2, 29)), 25);
}
