/*
 * Builds calendar days on top of OleDateTime and derives others from them: steps by day, month and
 * year, ends of months and fiscal years, weekend shifts and Japanese texts. The stepping methods
 * return a new value, and the Move methods assign that value back to the object. An invalid date
 * passes through the steps unchanged. The free functions at the end build on the class, and
 * GetToday takes its value from a replaceable clock shared by the whole program.
 */
#include "ZvDate.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kSaturday = 7;
constexpr int kSunday = 1;

// Held as a static inside the function, so it exists at first use, even when that comes from
// another file's static initialization.
CZvDate::TodayFunction& todayFunction() {
  static CZvDate::TodayFunction today;
  return today;
}

// Prints twice: first only to measure, then into a buffer with one more byte for the terminator,
// which is cut off again. printf ignores surplus arguments, so shorter formats are simply given
// zeros for the rest.
std::string formatNumbers(const char* format, int a, int b, int c) {
  const int n = std::snprintf(nullptr, 0, format, a, b, c);
  if (n <= 0) return std::string();
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, a, b, c);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

}  // namespace

void CZvDate::SetTodayFunction(TodayFunction today) { todayFunction() = std::move(today); }

CZvDate::CZvDate() { SetDefault(); }

CZvDate::CZvDate(int year, int month, int day) { SetDate(year, month, day); }

CZvDate::CZvDate(double date) : CZvDate(OleDateTime(date)) {}

// The given status counts only when the number itself is a valid date; it cannot make an invalid
// one valid.
CZvDate::CZvDate(double date, DateTimeStatus status) : CZvDate(OleDateTime(date)) {
  if (IsValid()) SetStatus(status);
}

// Only year, month and day are taken over, which drops the time: 2024-02-29 18:30 becomes
// 2024-02-29 00:00. Code that must keep the time has to go round this constructor, as stepDays
// does.
CZvDate::CZvDate(const OleDateTime& source) {
  if (source.IsValid())
    SetDate(source.GetYear(), source.GetMonth(), source.GetDay());
  else
    SetStatus(invalid);
}

CZvDate::CZvDate(const std::string& text) {
  if (!ParseDateTime(text) || !IsValid()) SetDefault();
}

CZvDate CZvDate::FromTime(std::int64_t secondsSince1970) {
  const std::time_t t = static_cast<std::time_t>(secondsSince1970);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) {
    CZvDate d;
    d.SetStatus(invalid);
    return d;
  }
  // std::tm counts years from 1900 and months from 0. The day is that of the local time zone, so
  // one moment can give different days on different machines.
  return CZvDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

bool CZvDate::ParseDateTime(const std::string& text) {
  if (text.empty()) {
    SetDefault();
    return false;
  }
  return OleDateTime::ParseDateTime(text);
}

void CZvDate::SetDefault() {
  // Day 0 of the OLE time line is 1899-12-30, so 1.0 is the day after it. The value is written
  // directly, so the status has to be set along with it.
  m_dt = 1.0;
  SetStatus(valid);
}

std::string CZvDate::FormatJapanese(int style) const {
  if (!IsValid()) return std::string();
  const int y = GetYear(), m = GetMonth(), d = GetDay();
  switch (style) {
    case 0: return formatNumbers("%4d年%2d月%2d日", y, m, d);
    case 1: return formatNumbers("%4d年%2d月", y, m, 0);
    case 2: return formatNumbers("%4d年", y, 0, 0);
    case 3: return formatNumbers("%2d月%2d日", m, d, 0);
    case 4: return formatNumbers("%2d月", m, 0, 0);
    case 5: return formatNumbers("%2d日", d, 0, 0);
    default: return std::string();
  }
}

std::string CZvDate::FormatJapaneseWithWeekday(int style) const {
  std::string text = FormatJapanese(style);
  if (!text.empty()) text += "(" + GetWeekdayName() + ")";
  return text;
}

std::string CZvDate::GetWeekdayName() const {
  static const char* const kNames[] = {"日", "月", "火", "水", "木", "金", "土"};
  if (!IsValid()) return std::string();
  // GetDayOfWeek counts from 1 for Sunday, the table from 0; the check above keeps an invalid date
  // from indexing outside it.
  return kNames[GetDayOfWeek() - 1];
}

// The format receives exactly three ints, so it may use at most three integer conversions, in this
// order: "%04d%02d%02d" gives "20240229".
std::string CZvDate::FormatYMD(const char* format) const {
  if (!IsValid()) return std::string();
  return formatNumbers(format ? format : "%4d年%2d月%2d日", GetYear(), GetMonth(), GetDay());
}

std::string CZvDate::FormatDate(const char* format) const { return Format(format ? format : "%Y/%m/%d"); }

std::string CZvDate::FormatDateTime(const char* format) const {
  return Format(format ? format : "%Y/%m/%d %H:%M:%S");
}

std::string CZvDate::FormatTime(const char* format) const { return Format(format ? format : "%H:%M"); }

std::string CZvDate::FormatYear(const char* format) const {
  if (format) return IsValid() ? Format(format) : "Invalid DateTime";
  // An invalid date is not caught on this path: the -1 of the getter is printed, padded to "  -1".
  return formatNumbers("%4d", GetYear(), 0, 0);
}

std::string CZvDate::FormatMonth(const char* format) const {
  if (format) return IsValid() ? Format(format) : "Invalid DateTime";
  return formatNumbers("%2d", GetMonth(), 0, 0);
}

std::string CZvDate::FormatDay(const char* format) const {
  if (format) return IsValid() ? Format(format) : "Invalid DateTime";
  return formatNumbers("%2d", GetDay(), 0, 0);
}

bool CZvDate::IsSame(const CZvDate& other, int unit) const {
  if (unit == 2) return GetYear() == other.GetYear() && GetMonth() == other.GetMonth();
  if (unit == 3) return GetYear() == other.GetYear();
  return false;
}

int CZvDate::GetDaysInMonth() const { return IsValid() ? OleDateTime::DaysInMonth(GetYear(), GetMonth()) : -1; }

CZvDate CZvDate::GetFirstDayOfMonth() const {
  return IsValid() ? CZvDate(GetYear(), GetMonth(), 1) : *this;
}

CZvDate CZvDate::GetLastDayOfMonth() const {
  return IsValid() ? CZvDate(GetYear(), GetMonth(), GetDaysInMonth()) : *this;
}

CZvDate CZvDate::GetFirstDayOfYear() const { return IsValid() ? CZvDate(GetYear(), 1, 1) : *this; }

CZvDate CZvDate::GetLastDayOfYear() const { return IsValid() ? CZvDate(GetYear(), 12, 31) : *this; }

CZvDate CZvDate::stepDays(int days) const {
  if (!IsValid()) return *this;
  // On the straight time line, so a value before 1899-12-30 keeps its time.
  CZvDate next = *this;
  // Assigned through the base class on purpose: making a CZvDate from the sum would run the
  // converting constructor and lose the time of day.
  next.OleDateTime::operator=(OleDateTime::operator+(OleDateTimeSpan(static_cast<double>(days))));
  return next;
}

// Counts months in one running number, so that a change of year falls out of the division:
// December 2024 plus 1 is 2024 * 12 + 11 + 1 = 24300, which is year 2025, month 1. The result is
// built from year, month and day, so unlike stepDays it does not keep a time.
CZvDate CZvDate::stepMonths(int months, int day) const {
  if (!IsValid()) return *this;
  const int index = GetYear() * 12 + (GetMonth() - 1) + months;
  const int year = index / 12;
  const int month = index % 12 + 1;
  int wanted = day == 0 ? GetDay() : day;
  const int last = OleDateTime::DaysInMonth(year, month);
  // 31 January 2024 plus one month becomes 29 February. The original day is not remembered: a
  // further step gives 29 March, not 31 March.
  if (wanted > last) wanted = last;
  return CZvDate(year, month, wanted);
}

CZvDate CZvDate::NextDay() const { return stepDays(1); }
CZvDate CZvDate::PreviousDay() const { return stepDays(-1); }
CZvDate CZvDate::NextMonth(int day) const { return stepMonths(1, day); }
CZvDate CZvDate::PreviousMonth(int day) const { return stepMonths(-1, day); }
CZvDate CZvDate::NextYear() const { return stepMonths(12, 0); }
CZvDate CZvDate::PreviousYear() const { return stepMonths(-12, 0); }

// With startMonth 4, 2024-03-31 belongs to fiscal year 2023 and 2024-04-01 to 2024.
int CZvDate::GetFiscalYear(int startMonth) const {
  if (!IsValid()) return -1;
  return GetMonth() < startMonth ? GetYear() - 1 : GetYear();
}

CZvDate CZvDate::GetFiscalYearStart(int startMonth) const {
  if (!IsValid()) return *this;
  return CZvDate(GetFiscalYear(startMonth), startMonth, 1);
}

CZvDate CZvDate::GetFiscalYearEnd(int startMonth) const {
  if (!IsValid()) return *this;
  // Taking the day before the next fiscal year's start avoids working out a month's length: for
  // 2024-05-10 and startMonth 4 it is 2025-04-01 less one day, 2025-03-31.
  return CZvDate(GetFiscalYear(startMonth) + 1, startMonth, 1).PreviousDay();
}

// A direction of 0 counts as backward. A weekday comes back unchanged.
CZvDate CZvDate::SkipWeekend(int direction) const {
  if (!IsValid()) return *this;
  const int weekday = GetDayOfWeek();
  if (weekday == kSaturday) return stepDays(direction > 0 ? 2 : -1);
  if (weekday == kSunday) return stepDays(direction > 0 ? 1 : -2);
  return *this;
}

CZvDate& CZvDate::MoveNextDay() { return *this = NextDay(); }
CZvDate& CZvDate::MovePreviousDay() { return *this = PreviousDay(); }
CZvDate& CZvDate::MoveNextMonth(int day) { return *this = NextMonth(day); }
CZvDate& CZvDate::MovePreviousMonth(int day) { return *this = PreviousMonth(day); }
CZvDate& CZvDate::MoveNextYear() { return *this = NextYear(); }
CZvDate& CZvDate::MovePreviousYear() { return *this = PreviousYear(); }

// Whichever clock is used, its value passes through the CZvDate constructor, which leaves only the
// day.
CZvDate GetToday() {
  const auto& today = todayFunction();
  return CZvDate(today ? today() : OleDateTime::GetCurrentTime());
}

CZvDate GetNthWeekdayOfMonth(int year, int month, int weekday, int n) {
  const CZvDate first(year, month, 1);
  if (!first.IsValid()) return first;
  const int w1 = first.GetDayOfWeek();
  // Days from the 1st to the first wanted weekday, 0 to 6. February 2024 began on a Thursday (5);
  // for the second Monday (2) the offset is 2 - 5 + 7 = 4 and the day 1 + 4 + 7 = 12.
  const int offset = weekday >= w1 ? weekday - w1 : weekday - w1 + 7;
  return CZvDate(year, month, 1 + offset + 7 * (n - 1));
}

int GetMonthLength(int year, int month) {
  // Building the 1st tests year and month before DaysInMonth is asked.
  return CZvDate(year, month, 1).IsValid() ? OleDateTime::DaysInMonth(year, month) : -1;
}

bool IsDateText(const std::string& text) {
  if (text.empty()) return false;
  OleDateTime d;
  return d.ParseDateTime(text);
}

// Numbers are read with atoi, so text after the digits is ignored and missing digits count as 0,
// which the limits raise to 1. "2024年2月31日" gives 2024-02-29 and "2024年" gives 2024-01-01. Without
// "月" a day in the text is not looked at.
CZvDate ParseJapaneseDate(const std::string& text) {
  const CZvDate start(1900, 1, 1);
  const std::size_t yearMark = text.find("年");
  if (yearMark == std::string::npos) return start;
  const int year = std::atoi(text.substr(0, yearMark).c_str());
  // Checked before the month and day, because DaysInMonth below needs a usable year.
  if (!CZvDate(year, 1, 1).IsValid()) return start;
  int month = 1, day = 1;
  // The marks take several bytes each, so the step past them uses their size and not 1.
  const std::string afterYear = text.substr(yearMark + std::string("年").size());
  if (!afterYear.empty()) {
    const std::size_t monthMark = afterYear.find("月");
    if (monthMark != std::string::npos) {
      month = std::atoi(afterYear.substr(0, monthMark).c_str());
      if (month < 1) month = 1;
      if (month > 12) month = 12;
      const std::string afterMonth = afterYear.substr(monthMark + std::string("月").size());
      if (!afterMonth.empty()) {
        day = std::atoi(afterMonth.c_str());
        if (day < 1) day = 1;
        if (day > OleDateTime::DaysInMonth(year, month)) day = OleDateTime::DaysInMonth(year, month);
      }
    }
  }
  return CZvDate(year, month, day);
}
