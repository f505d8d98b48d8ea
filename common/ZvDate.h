// A calendar day over the date value: time 00:00, Japanese formats, steps by
// day, month and year that clamp to the end of the month, fiscal years.
// Formats and parsing are fixed, never the locale.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "OleDate.h"

class CZvDate : public OleDateTime {
 public:
  // Where "today" comes from; the local clock unless a test sets its own.
  using TodayFunction = std::function<OleDateTime()>;
  static void SetTodayFunction(TodayFunction today);  // empty: the local clock again

  CZvDate();  // 1899-12-31 (value 1.0), valid
  CZvDate(int year, int month, int day);
  explicit CZvDate(double date);
  CZvDate(double date, DateTimeStatus status);
  CZvDate(const OleDateTime& source);  // NOLINT: a date value is a day
  // A date text in the fixed forms; an empty or unreadable text gives
  // 1899-12-31 (valid). A time in the text is kept.
  explicit CZvDate(const std::string& text);
  // The local day of a moment in seconds since 1970.
  static CZvDate FromTime(std::int64_t secondsSince1970);

  // A non-empty text becomes its value, valid or not (true when valid); an
  // empty text sets 1899-12-31 and gives false.
  bool ParseDateTime(const std::string& text);
  void SetDefault();

  // Formats; an invalid date gives "" unless said otherwise.
  // 0 "%4d年%2d月%2d日", 1 "%4d年%2d月", 2 "%4d年", 3 "%2d月%2d日", 4 "%2d月",
  // 5 "%2d日" (numbers padded with blanks); other styles "".
  std::string FormatJapanese(int style = 0) const;
  // FormatJapanese followed by "(金)" when that is not empty.
  std::string FormatJapaneseWithWeekday(int style = 0) const;
  std::string GetWeekdayName() const;  // "日" .. "土"
  // The caller's printf format on year, month and day; null: "%4d年%2d月%2d日".
  std::string FormatYMD(const char* format = nullptr) const;
  std::string FormatDate(const char* format = nullptr) const;      // default "%Y/%m/%d"
  std::string FormatDateTime(const char* format = nullptr) const;  // default "%Y/%m/%d %H:%M:%S"
  std::string FormatTime(const char* format = nullptr) const;      // default "%H:%M"
  // With a format: the value formatted ("Invalid DateTime" when not valid);
  // without: "%4d" year, "%2d" month or day (-1 when not valid).
  std::string FormatYear(const char* format = nullptr) const;
  std::string FormatMonth(const char* format = nullptr) const;
  std::string FormatDay(const char* format = nullptr) const;

  // unit 2: same year and month; unit 3: same year; others false.
  bool IsSame(const CZvDate& other, int unit) const;
  int GetDaysInMonth() const;  // 28..31, -1 when not valid

  CZvDate GetFirstDayOfMonth() const;
  CZvDate GetLastDayOfMonth() const;
  CZvDate GetFirstDayOfYear() const;
  CZvDate GetLastDayOfYear() const;
  CZvDate NextDay() const;
  CZvDate PreviousDay() const;
  // The given day (0: this date's day) of the next or previous month; a day
  // past that month's end becomes its last day.
  CZvDate NextMonth(int day = 0) const;
  CZvDate PreviousMonth(int day = 0) const;
  // Same month and day a year on or back; 29 February becomes 28 February.
  CZvDate NextYear() const;
  CZvDate PreviousYear() const;
  // The year in which the fiscal year holding this date began (-1 when not valid).
  int GetFiscalYear(int startMonth) const;
  CZvDate GetFiscalYearStart(int startMonth) const;
  CZvDate GetFiscalYearEnd(int startMonth) const;
  // Saturday or Sunday to the next Monday (direction > 0) or the previous Friday.
  CZvDate SkipWeekend(int direction) const;

  CZvDate& MoveNextDay();
  CZvDate& MovePreviousDay();
  CZvDate& MoveNextMonth(int day = 0);
  CZvDate& MovePreviousMonth(int day = 0);
  CZvDate& MoveNextYear();
  CZvDate& MovePreviousYear();

 private:
  CZvDate stepMonths(int months, int day) const;
  CZvDate stepDays(int days) const;
};

// Today's local date (or the test's "today").
CZvDate GetToday();
// The n-th weekday (1 Sunday .. 7 Saturday) of a month; invalid when the
// month has no such day.
CZvDate GetNthWeekdayOfMonth(int year, int month, int weekday, int n);
// Number of days of a month, -1 when it cannot be built.
int GetMonthLength(int year, int month);
// True when the text is not empty and reads as a date.
bool IsDateText(const std::string& text);
// A loose reader of "2024年2月29日": month raised to 1 and lowered to 12, day
// lowered to the month's length; without "年" (or with a year no calendar
// holds) 1900-01-01.
CZvDate ParseJapaneseDate(const std::string& text);
