/*
 * Pins down the date type that stores days since 1899-12-30 as a double, from building and reading
 * dates through arithmetic, comparison, text forms and the archive image. The cases centre on the
 * values before day zero, where the whole part counts days backwards but the fraction still counts
 * the time forwards. Null, invalid and valid are separate states, and a failed operation must
 * leave invalid rather than an old date.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Archive.h"
#include "OleDate.h"

TEST(OleDate, KnownValuesBothWays) {
  struct Case {
    int y, mo, d, h, mi, s;
    double value;
  } cases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0},      {1899, 12, 31, 0, 0, 0, 1.0},
      {1900, 1, 1, 0, 0, 0, 2.0},        {2000, 1, 1, 0, 0, 0, 36526.0},
      {2000, 1, 1, 12, 0, 0, 36526.5},   {1899, 12, 29, 0, 0, 0, -1.0},
      {1899, 12, 29, 6, 0, 0, -1.25},    {1899, 12, 28, 18, 0, 0, -2.75},
      {1899, 12, 30, 6, 0, 0, 0.25},     {100, 1, 1, 0, 0, 0, -657434.0},
      {9999, 12, 31, 0, 0, 0, 2958465.0}, {2024, 2, 29, 23, 59, 59, 45351.0 + 86399.0 / 86400.0},
  };
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d) + " " +
                             std::to_string(c.h) + ":" + std::to_string(c.mi);
    OleDateTime built(c.y, c.mo, c.d, c.h, c.mi, c.s);
    ASSERT_TRUE(built.IsValid()) << name;
    // 1e-9 of a day is below a tenth of a millisecond, so an error of one second cannot pass.
    EXPECT_NEAR(built.m_dt, c.value, 1e-9) << name;
    OleDateTime read(c.value);
    ASSERT_TRUE(read.IsValid()) << name;
    EXPECT_EQ(read.GetYear(), c.y) << name;
    EXPECT_EQ(read.GetMonth(), c.mo) << name;
    EXPECT_EQ(read.GetDay(), c.d) << name;
    EXPECT_EQ(read.GetHour(), c.h) << name;
    EXPECT_EQ(read.GetMinute(), c.mi) << name;
    EXPECT_EQ(read.GetSecond(), c.s) << name;
  }
}

TEST(OleDate, ImpossibleDatesAreInvalid) {
  struct Case {
    const char* name;
    int y, mo, d, h, mi, s;
  } cases[] = {
      {"29 Feb common year", 2023, 2, 29, 0, 0, 0}, {"month 13", 2024, 13, 1, 0, 0, 0},
      {"31 April", 2024, 4, 31, 0, 0, 0},           {"day 0", 2024, 1, 0, 0, 0, 0},
      {"year 99", 99, 12, 31, 0, 0, 0},             {"year 10000", 10000, 1, 1, 0, 0, 0},
      {"hour 24", 2024, 1, 1, 24, 0, 0},            {"1900 not leap", 1900, 2, 29, 0, 0, 0},
  };
  for (const auto& c : cases) {
    OleDateTime d;
    // SetDateTime returns 1 for failure. The fields are not carried over, so 31 April must not
    // turn into 1 May.
    EXPECT_EQ(d.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 1) << c.name;
    EXPECT_EQ(d.GetStatus(), OleDateTime::invalid) << c.name;
    EXPECT_EQ(d.GetYear(), -1) << c.name;
    EXPECT_EQ(d.Format("%Y"), "") << c.name;
  }
  // One day outside either end of the range: -657434 is 1 January 100 and 2958465 is 31 December
  // 9999.
  EXPECT_FALSE(OleDateTime(-657435.0).IsValid());
  EXPECT_FALSE(OleDateTime(2958466.0).IsValid());
  // Comparisons with NaN are false, so a check that merely looks for values outside the limits
  // would let it through.
  EXPECT_FALSE(OleDateTime(std::nan("")).IsValid());
  EXPECT_TRUE(OleDateTime(2000, 2, 29, 0, 0, 0).IsValid());
}

TEST(OleDate, ArithmeticAcrossDayZeroAndComparisons) {
  // -1.25 (29 Dec 06:00) plus 12 hours is 29 Dec 18:00, i.e. -1.75.
  OleDateTime d(-1.25);
  // The sum has to run on a continuous scale: -1.25 lies at -1 + 0.25 = -0.75 days, half a day
  // more gives -0.25, and that is written back as day -1 with 0.75, so -1.75. Adding 0.5 to the
  // raw double would give -0.75.
  d += OleDateTimeSpan(0, 12, 0, 0);
  EXPECT_NEAR(d.m_dt, -1.75, 1e-9);
  EXPECT_EQ(d.GetHour(), 18);
  d += OleDateTimeSpan(0, 6, 0, 0);  // midnight of day 0
  EXPECT_NEAR(d.m_dt, 0.0, 1e-9);
  EXPECT_EQ(d.GetDay(), 30);
  d -= OleDateTimeSpan(1.5);  // 28 Dec 12:00
  EXPECT_NEAR(d.m_dt, -2.5, 1e-9);
  EXPECT_EQ(d.GetDay(), 28);
  EXPECT_EQ(d.GetHour(), 12);
  // On the same scale 1.0 - (-0.75) is 1.75, where subtracting the raw doubles would give 2.25.
  EXPECT_NEAR((OleDateTime(1.0) - OleDateTime(-1.25)).GetTotalDays(), 1.75, 1e-9);

  // Negative values do not order as plain doubles: -1.75 (29 Dec 18:00) is
  // later than -1.25 (29 Dec 06:00).
  EXPECT_GT(OleDateTime(-1.75), OleDateTime(-1.25));
  EXPECT_LT(OleDateTime(-1.75), OleDateTime(0.0));
  EXPECT_LT(OleDateTime(-2.5), OleDateTime(-1.0));
  EXPECT_EQ(OleDateTime(2.0), OleDateTime(2.0 + 0.4 / 86400));  // within half a second
  EXPECT_NE(OleDateTime(2.0), OleDateTime(2.0 + 0.6 / 86400));
  EXPECT_NE(OleDateTime(2.0), OleDateTime::Null());
  EXPECT_EQ(OleDateTime::Null(), OleDateTime::Null());
  EXPECT_EQ(OleDateTime(2000, 1, 1, 23, 59, 59.0).GetSecond(), 59);
  EXPECT_EQ(OleDateTime(36526.0 + 86399.6 / 86400).GetDay(), 2);  // rounds to the next midnight
}

TEST(OleDate, WeekdaysFormatsAndIso) {
  const OleDateTime d(2024, 5, 3, 7, 8, 9);
  // Days count from 1 for Sunday to 7 for Saturday.
  EXPECT_EQ(d.GetDayOfWeek(), 6);  // Friday
  EXPECT_EQ(OleDateTime(0.0).GetDayOfWeek(), 7);  // 1899-12-30 was a Saturday
  EXPECT_EQ(OleDateTime(-1.0).GetDayOfWeek(), 6);
  // 31 + 29 + 31 + 30 days up to the end of April in a leap year, plus 3.
  EXPECT_EQ(d.GetDayOfYear(), 124);
  EXPECT_EQ(d.Format("%Y/%m/%d %H:%M:%S"), "2024/05/03 07:08:09");
  EXPECT_EQ(d.Format("%y %j %a 100%%"), "24 124 金 100%");
  EXPECT_EQ(d.ToIsoText(), "2024-05-03 07:08:09");
  EXPECT_EQ(OleDateTime(-1.25).ToIsoText(), "1899-12-29 06:00:00");
}

TEST(OleDate, ParsesFixedFormsOnly) {
  struct Case {
    const char* text;
    bool ok;
    const char* iso;
  } cases[] = {
      {"2024/5/3", true, "2024-05-03 00:00:00"},
      {"2024-05-03 14:30", true, "2024-05-03 14:30:00"},
      {"2024/05/03 14:30:15", true, "2024-05-03 14:30:15"},
      {"2024年 5月 3日", true, "2024-05-03 00:00:00"},
      {" 2024年5月3日 9:05 ", true, "2024-05-03 09:05:00"},
      {"9:05", true, "1899-12-30 09:05:00"},
      {"2023/2/29", false, ""},
      {"2024/5-3", false, ""},
      {"5/3/2024", false, ""},
      {"May 3, 2024", false, ""},
      {"2024/5/3 25:00", false, ""},
      {"2024/5/3x", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    // Starts from a valid date, so a failed parse must be seen to replace it and not leave it
    // standing.
    OleDateTime d(5.0);
    EXPECT_EQ(d.ParseDateTime(c.text), c.ok) << c.text;
    EXPECT_EQ(d.ToIsoText(), c.iso) << c.text;
    EXPECT_EQ(d.IsValid(), c.ok) << c.text;
  }
  // An empty text is null here, although ParseDateTime rejects it as invalid.
  EXPECT_EQ(OleDateTime::FromIsoText("").GetStatus(), OleDateTime::null);
  EXPECT_EQ(OleDateTime::FromIsoText("2024-05-03 07:08:09"), OleDateTime(2024, 5, 3, 7, 8, 9));
  EXPECT_EQ(OleDateTime::FromIsoText("junk").GetStatus(), OleDateTime::invalid);
}

TEST(OleDate, ArchiveImageIsStatusThenDouble) {
  Archive out;
  OleDateTime(-1.25).Write(out);
  OleDateTime::Null().Write(out);
  // Two images of 12 bytes: a 4-byte status, low byte first, and an 8-byte double. The second
  // status therefore starts at 12, where 2 stands for null.
  ASSERT_EQ(out.buffer().size(), 24u);
  // The length is given because the text holds zero bytes, at which a plain C string would end.
  EXPECT_EQ(out.buffer().substr(0, 4), std::string("\0\0\0\0", 4));
  EXPECT_EQ(out.buffer().substr(12, 4), std::string("\2\0\0\0", 4));

  Archive in(out.buffer());
  OleDateTime a, b;
  a.Read(in);
  b.Read(in);
  EXPECT_EQ(a, OleDateTime(-1.25));
  EXPECT_EQ(b.GetStatus(), OleDateTime::null);

  // A stored "valid" value that no calendar day matches reads as invalid.
  Archive bad;
  bad.WriteDate(0, 1e12);
  Archive badIn(bad.buffer());
  OleDateTime c;
  c.Read(badIn);
  EXPECT_EQ(c.GetStatus(), OleDateTime::invalid);
  // Holds a status but no double, so the read must throw instead of making up a value.
  Archive shortIn(std::string("\0\0\0\0", 4));
  EXPECT_THROW(c.Read(shortIn), ArchiveError);
}

TEST(OleDate, LocalTimeNowMatchesTheClock) {
  const LocalTimeMs now = GetLocalTimeMs();
  const OleDateTime cur = OleDateTime::GetCurrentTime();
  EXPECT_GE(now.millisecond, 0);
  EXPECT_LT(now.millisecond, 1000);
  // LocalTimeMs counts weekdays from 0 and OleDateTime from 1.
  EXPECT_EQ(OleDateTime(now.year, now.month, now.day, 0, 0, 0).GetDayOfWeek(), now.dayOfWeek + 1);
  // The clock is read twice, so the two times may differ a little; five seconds leave room for a
  // slow machine.
  EXPECT_LT(std::fabs((cur - OleDateTime(now.year, now.month, now.day, now.hour, now.minute, now.second))
                          .GetTotalDays()),
            5.0 / 86400);
}

TEST(OleDate, DaysInMonthFollowTheGregorianLeapYears) {
  struct Case { int year, month, days; };
  // Century years are leap years when 400 divides them, hence 28 days in 1900 and 29 in 2000. A
  // month outside 1 to 12 gives -1.
  const Case cases[] = {{2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2024, 4, 30},
                        {2024, 12, 31}, {2024, 0, -1}, {2024, 13, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(OleDateTime::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}
