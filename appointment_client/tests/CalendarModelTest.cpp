// The calendar model without a window or a server: the rows a month needs,
// the moves of the keys (by day, week and month, to the ends of the week),
// the bounds of the years it offers, and what each day shows (holidays,
// closed days by every pattern, appointment times) and stores; and the month
// view's new appointment when the server does not take it.
#include <gtest/gtest.h>

#include "CalendarModel.h"
#include "CalendarTestSupport.h"
#include "ClientSocket.h"
#include "MonthViewModel.h"
#include "ZezidiruIds.h"

using caltest::Day;
using caltest::Rule;

namespace {

struct Calendar {
  caltest::FakeData data;
  caltest::FakeCalendarHost host;
  CCalendarModel model{data, host};

  void Show(const OleDateTime& date) {
    host.selected = date;
    model.Initialize(date);
  }
  const CalendarCell& CellOf(int day) const {
    int column = 0, row = 0;
    EXPECT_TRUE(model.CellOfDay(day, column, row)) << day;
    return model.Cell(column, row);
  }
  std::string Kyusin(int day) const { return CellOf(day).kyusin; }
};

// The day number of a date (whole days since 1899-12-30).
int Number(const OleDateTime& date) { return static_cast<int>(date.m_dt); }

TEST(CalendarModel, WeekRowsFollowTheMonthsFirstDayAndLength) {
  const struct {
    int year, month, rows;
  } cases[] = {
      {2026, 2, 4},  // 28 days from a Sunday
      {2015, 2, 4},  // the same
      {2024, 9, 5},  // 30 days from a Sunday
      {2025, 8, 6},  // 31 days from a Friday
      {2025, 3, 6},  // 31 days from a Saturday
      {2024, 2, 5},  // 29 days from a Thursday
  };
  for (const auto& c : cases) {
    Calendar cal;
    cal.Show(Day(c.year, c.month, 1));
    EXPECT_EQ(cal.model.WeekRows(), c.rows) << c.year << "-" << c.month;
    // The 1st sits in the first row under its weekday, the last day in the last row.
    int column = 0, row = 0;
    ASSERT_TRUE(cal.model.CellOfDay(1, column, row));
    EXPECT_EQ(column + 1, Day(c.year, c.month, 1).GetDayOfWeek());
    EXPECT_EQ(row, 1);
    ASSERT_TRUE(cal.model.CellOfDay(OleDateTime::DaysInMonth(c.year, c.month), column, row));
    EXPECT_EQ(row, c.rows);
    EXPECT_EQ(cal.model.DayOfCell(column, row), OleDateTime::DaysInMonth(c.year, c.month));
  }
}

TEST(CalendarModel, KeysMoveByDayWeekAndMonthWithinTheYearsOffered) {
  enum Key { kLeft, kRight, kUp, kDown, kHome, kEnd, kPageUp, kPageDown };
  const struct {
    const char* name;
    OleDateTime from;
    Key key;
    OleDateTime to;  // unchanged, with a beep, when it equals from
  } cases[] = {
      {"Page Down from 31 January", Day(2025, 1, 31), kPageDown, Day(2025, 2, 28)},
      {"Page Down from 31 January of a leap year", Day(2024, 1, 31), kPageDown, Day(2024, 2, 29)},
      {"Page Up from 31 March", Day(2025, 3, 31), kPageUp, Day(2025, 2, 28)},
      {"Page Up into the previous year", Day(2025, 1, 15), kPageUp, Day(2024, 12, 15)},
      {"Left from the 1st", Day(2025, 3, 1), kLeft, Day(2025, 2, 28)},
      {"Right from the last day", Day(2025, 12, 31), kRight, Day(2026, 1, 1)},
      {"Down a week", Day(2026, 5, 20), kDown, Day(2026, 5, 27)},
      {"Up a week into the previous month", Day(2026, 5, 3), kUp, Day(2026, 4, 26)},
      {"Home on a Wednesday", Day(2026, 5, 20), kHome, Day(2026, 5, 17)},
      {"End on a Wednesday", Day(2026, 5, 20), kEnd, Day(2026, 5, 23)},
      {"Home on a Sunday", Day(2026, 5, 17), kHome, Day(2026, 5, 17)},
      {"End on a Saturday", Day(2026, 5, 23), kEnd, Day(2026, 5, 23)},
      {"Left from 1970-01-01", Day(1970, 1, 1), kLeft, Day(1970, 1, 1)},
      {"Up from 1970-01-06", Day(1970, 1, 6), kUp, Day(1970, 1, 6)},
      {"Page Up from January 1970", Day(1970, 1, 20), kPageUp, Day(1970, 1, 20)},
      {"Right from 2079-12-31", Day(2079, 12, 31), kRight, Day(2079, 12, 31)},
      {"Page Down from December 2079", Day(2079, 12, 10), kPageDown, Day(2079, 12, 10)},
      {"Down to 2079-12-31", Day(2079, 12, 24), kDown, Day(2079, 12, 31)},
  };
  for (const auto& c : cases) {
    Calendar cal;
    cal.Show(c.from);
    cal.host.dateChanges = 0;
    switch (c.key) {
      case kLeft: cal.model.MoveDays(-1); break;
      case kRight: cal.model.MoveDays(1); break;
      case kUp: cal.model.MoveDays(-7); break;
      case kDown: cal.model.MoveDays(7); break;
      case kHome: cal.model.MoveToWeekStart(); break;
      case kEnd: cal.model.MoveToWeekEnd(); break;
      case kPageUp: cal.model.MoveMonths(-1); break;
      case kPageDown: cal.model.MoveMonths(1); break;
    }
    const bool moved = c.to != c.from;
    EXPECT_EQ(cal.host.selected, c.to) << c.name;
    EXPECT_EQ(cal.model.Year() * 100 + cal.model.Month(), c.to.GetYear() * 100 + c.to.GetMonth()) << c.name;
    EXPECT_EQ(cal.model.DateOfCell(cal.model.SelectedColumn(), cal.model.SelectedRow()), c.to) << c.name;
    EXPECT_EQ(cal.host.dateChanges, moved ? 1 : 0) << c.name;
    const bool edge = !moved && (c.key != kHome && c.key != kEnd);
    EXPECT_EQ(cal.host.beeps, edge ? 1 : 0) << c.name;
    if (edge) {
      // A beep leaves the calendar working.
      cal.model.MoveDays(c.from.GetYear() == 1970 ? 7 : -7);
      EXPECT_EQ(cal.host.dateChanges, 1) << c.name;
    }
  }
}

TEST(CalendarModel, CellsShowHolidaysClosedDaysAndAppointments) {
  Calendar cal;
  cal.data.holidays[Day(2025, 3, 20)].sName = "春分の日";
  cal.data.rules = {
      Rule(CKyusinData::kPatternWeekday, 1, 0, 4),       // every Wednesday 午前休診
      Rule(CKyusinData::kPatternWeekday, 0, 2, 6),       // the second Friday 休診日
      Rule(CKyusinData::kPatternMonthDay, 2, 31, 0),     // every 31st 午後休診
      Rule(CKyusinData::kPatternHoliday, 0, 0, 0),       // public holidays 休診日
      Rule(CKyusinData::kPatternDate, 3, Number(Day(2025, 3, 19)), 0),  // open that Wednesday
      Rule(CKyusinData::kPatternDate, 0, Number(Day(2025, 3, 26)), 0),  // closed all that Wednesday
  };
  cal.data.appoints = {caltest::Appoint(OleDateTime(2025, 3, 5, 9, 0, 0)),
                       caltest::Appoint(OleDateTime(2025, 3, 5, 10, 30, 0))};
  cal.Show(Day(2025, 3, 5));
  const struct {
    int day;
    const char* kyusin;
  } expected[] = {{5, "午前休診"}, {12, "午前休診"}, {19, ""}, {26, "休診日"}, {14, "休診日"}, {7, ""},
                  {21, ""},        {31, "午後休診"}, {20, "休診日"}, {6, ""}};
  for (const auto& e : expected) EXPECT_EQ(cal.Kyusin(e.day), e.kyusin) << "day " << e.day;
  EXPECT_EQ(cal.CellOf(20).holiday, "春分の日");
  EXPECT_EQ(cal.CellOf(5).appoint, "09:00 10:30");
  // What a screen reader reads of the 20th and the 5th.
  int column = 0, row = 0;
  cal.model.CellOfDay(20, column, row);
  EXPECT_EQ(cal.model.CellDescription(column, row), "2025年 3月 20日木曜日 春分の日 休診日 予約なし");
  cal.model.CellOfDay(5, column, row);
  EXPECT_EQ(cal.model.CellDescription(column, row), "2025年 3月 5日水曜日 午前休診 09時00分 10時30分");
  // Within the month of the previous date the year is left out, as the
  // day is spoken when reached.
  cal.host.previous = Day(2025, 3, 31);
  EXPECT_EQ(cal.model.CellDescription(column, row), "3月 5日水曜日 午前休診 09時00分 10時30分");
  EXPECT_EQ(cal.model.GetDateText(Day(2025, 3, 20), 1), "3月 20日木曜日 春分の日 休診日");
  EXPECT_EQ(cal.model.GetDateText(Day(2025, 4, 1), 1), "") << "a day the month does not show";

  // A monthly rule for the 31st shows nothing in a 30-day month.
  cal.model.SetDate(Day(2025, 4, 2));
  for (int day = 1; day <= 30; ++day) {
    EXPECT_NE(cal.Kyusin(day), "午後休診") << "April " << day;
  }
}

TEST(CalendarModel, ClosedDaysAfterJune2079AreShownAndStoredWithTheirWholeDayNumber) {
  Calendar cal;
  cal.data.rules = {Rule(CKyusinData::kPatternDate, 0, Number(Day(2079, 9, 1)), 0),
                    // as a client counting in 16 bits stored it
                    Rule(CKyusinData::kPatternDate, 1, Number(Day(2079, 9, 10)) - 65536, 0)};
  cal.Show(Day(2079, 9, 1));
  EXPECT_EQ(cal.Kyusin(1), "休診日");
  EXPECT_EQ(cal.Kyusin(10), "午前休診");
  EXPECT_EQ(cal.Kyusin(2), "");

  ASSERT_TRUE(cal.model.SetKyusinDay(CCalendarModel::kGroupDay, Day(2079, 12, 31), 2));
  ASSERT_EQ(cal.data.stored.size(), 1u);
  EXPECT_EQ(cal.data.stored[0].first.nValue1, Number(Day(2079, 12, 31)));
  EXPECT_GT(cal.data.stored[0].first.nValue1, 65535);
  cal.model.SetDate(Day(2079, 12, 31));
  EXPECT_EQ(cal.Kyusin(31), "午後休診");
  EXPECT_EQ(cal.Kyusin(30), "");
}

TEST(CalendarModel, ClosedDayCommandsStoreTheRuleAndShowWhatARebuildShows) {
  const OleDateTime wednesday = Day(2026, 5, 20);  // the third Wednesday
  const struct {
    const char* name;
    int group, kind;
    int pattern, value1, value2;
  } rules[] = {
      {"the day", CCalendarModel::kGroupDay, 0, CKyusinData::kPatternDate, Number(wednesday), 0},
      {"every week", CCalendarModel::kGroupWeekly, 1, CKyusinData::kPatternWeekday, 0, 4},
      {"the n-th weekday", CCalendarModel::kGroupNthWeekday, 2, CKyusinData::kPatternWeekday, 3, 4},
      {"every month", CCalendarModel::kGroupMonthly, 0, CKyusinData::kPatternMonthDay, 20, 0},
      {"public holidays", CCalendarModel::kGroupHolidays, 1, CKyusinData::kPatternHoliday, 0, 0},
  };
  for (const auto& r : rules) {
    Calendar cal;
    cal.Show(wednesday);
    ASSERT_TRUE(cal.model.SetKyusinDay(r.group, wednesday, r.kind)) << r.name;
    ASSERT_EQ(cal.data.stored.size(), 1u) << r.name;
    const CKyusinData& sent = cal.data.stored[0].first;
    EXPECT_FALSE(cal.data.stored[0].second) << r.name;
    EXPECT_EQ(sent.nPattern, r.pattern) << r.name;
    EXPECT_EQ(sent.nKind, r.kind) << r.name;
    EXPECT_EQ(sent.nValue1, r.value1) << r.name;
    EXPECT_EQ(sent.nValue2, r.value2) << r.name;
  }

  // 毎週 午前休診, then 休診日 for the day, then 設定なし for every week:
  // after each command the cells show what a rebuild of the month shows.
  Calendar cal;
  cal.Show(wednesday);
  const auto texts = [&cal] {
    std::vector<std::string> t;
    for (int day = 1; day <= 31; ++day) t.push_back(cal.Kyusin(day));
    return t;
  };
  const auto checkRebuild = [&](const char* step) {
    const std::vector<std::string> shown = texts();
    cal.model.SetMonthData();
    EXPECT_EQ(texts(), shown) << step;
  };
  ASSERT_TRUE(cal.model.SetKyusinDay(CCalendarModel::kGroupWeekly, wednesday, 1));
  for (const int day : {6, 13, 20, 27}) EXPECT_EQ(cal.Kyusin(day), "午前休診") << day;
  checkRebuild("every Wednesday");
  ASSERT_TRUE(cal.model.SetKyusinDay(CCalendarModel::kGroupDay, wednesday, 0));
  EXPECT_EQ(cal.Kyusin(20), "休診日");
  checkRebuild("the day over every Wednesday");
  ASSERT_TRUE(cal.model.SetKyusinDay(CCalendarModel::kGroupWeekly, wednesday, CKyusinData::kKindNone));
  EXPECT_TRUE(cal.data.stored.back().second) << "設定なし deletes";
  EXPECT_EQ(cal.Kyusin(13), "");
  EXPECT_EQ(cal.Kyusin(20), "休診日") << "the single date stays";
  checkRebuild("every Wednesday removed");
  ASSERT_TRUE(cal.model.SetKyusinDay(CCalendarModel::kGroupDay, wednesday, CKyusinData::kKindOpen));
  EXPECT_EQ(cal.Kyusin(20), "") << "営業日 shows nothing";
  checkRebuild("open");
  EXPECT_TRUE(cal.host.errors.empty());

  // A store the server refuses is told and changes nothing on screen.
  cal.data.storeResult = 19;
  const std::vector<std::string> before = texts();
  EXPECT_FALSE(cal.model.SetKyusinDay(CCalendarModel::kGroupWeekly, wednesday, 0));
  EXPECT_EQ(texts(), before);
  EXPECT_EQ(cal.host.errors, std::vector<std::string>{"データ追加に失敗しました。"});
}

TEST(CalendarModel, TheSpokenSummaryRefreshesTheDayFromTheServer) {
  Calendar cal;
  cal.Show(Day(2026, 5, 20));
  EXPECT_EQ(cal.CellOf(20).appoint, "");
  // Another client adds an appointment after the month was loaded.
  cal.data.appoints.push_back(caltest::Appoint(OleDateTime(2026, 5, 20, 14, 15, 0)));
  std::vector<std::pair<int, int>> changed;
  cal.model.onCellChanged = [&changed](int column, int row) { changed.emplace_back(column, row); };
  EXPECT_EQ(cal.model.GetAppointSummary(Day(2026, 5, 20)), "  14時15分");
  EXPECT_EQ(cal.CellOf(20).appoint, "14:15");
  EXPECT_EQ(changed.size(), 1u);
  // Unchanged: no redraw.
  EXPECT_EQ(cal.model.GetAppointSummary(Day(2026, 5, 20)), "  14時15分");
  EXPECT_EQ(changed.size(), 1u);
}

TEST(CalendarModel, AFailedLoadIsToldAndKeepsWhatCameBefore) {
  Calendar cal;
  cal.data.holidays[Day(2026, 5, 5)].sName = "こどもの日";
  cal.data.kyusinResult = 108;
  cal.Show(Day(2026, 5, 20));
  EXPECT_EQ(cal.host.errors, std::vector<std::string>{"サーバが停止したため、データ受信を中断しました。"});
  EXPECT_EQ(cal.CellOf(5).holiday, "こどもの日");
  EXPECT_EQ(cal.model.WeekRows(), 6);
}

}  // namespace

namespace {

// A new appointment the server does not take (the connection is gone) is
// told, and what was typed comes back in the next new appointment's dialog.
TEST(MonthViewModel, AnAppointmentTheServerDidNotTakeIsOfferedAgain) {
  CClientSocket socket;  // never connected: every request fails
  CZezidiruDoc doc(socket);
  caltest::FakeData data;
  caltest::FakeCalendarHost dates;
  caltest::FakeViewHost host(doc, dates);
  CCalendarModel calendar(data, dates);
  CMonthViewModel view(host, calendar, [](const std::string&, int) {});
  calendar.Initialize(dates.selected);
  host.typed = caltest::Appoint(OleDateTime(2026, 5, 20, 10, 30, 0));
  host.typed.sName = "山田太郎";
  view.RunCommand(zezidiru::ID_NEW_APPOINT);
  ASSERT_EQ(dates.errors.size(), 1u);
  EXPECT_EQ(dates.errors[0], ZezidiruErrorText(CClientSocket::kErrSend));
  host.typed = CAppointData();  // the user cancels the second dialog
  view.RunCommand(zezidiru::ID_NEW_APPOINT);
  ASSERT_EQ(host.offered.size(), 2u);
  EXPECT_EQ(host.offered[0].sName, "");
  EXPECT_EQ(host.offered[1].sName, "山田太郎");
  EXPECT_EQ(host.offered[1].sTime, "10:30");
}

}  // namespace
