/*
 * Turns dates and times into Japanese text and does small month arithmetic. The texts and the week
 * number read a date through Part, which puts -1 in place of an invalid date's values.
 */
#include "ZezidiruFormat.h"

#include "StringFormat.h"
#include "ZvDate.h"

namespace {
int Part(const OleDateTime& date, int (OleDateTime::*get)() const) { return date.IsValid() ? (date.*get)() : -1; }
}  // namespace

std::string FormatDateJapanese(const OleDateTime& date, int style) {
  const std::string weekday = CZvDate(date).GetWeekdayName();
  const int year = Part(date, &OleDateTime::GetYear);
  const int month = Part(date, &OleDateTime::GetMonth);
  const int day = Part(date, &OleDateTime::GetDay);
  switch (style) {
    case 0: return FormatStdString("%4d年 %d月 %d日%s曜日", year, month, day, weekday.c_str());
    case 1: return FormatStdString("%d月 %d日%s曜日", month, day, weekday.c_str());
    case 2: return FormatStdString("%2d日%s曜日", day, weekday.c_str());
    default: return std::string();
  }
}

std::string FormatMonthDay(const OleDateTime& date) {
  return FormatStdString("%d月 %d日", Part(date, &OleDateTime::GetMonth), Part(date, &OleDateTime::GetDay));
}

std::string FormatHourMinute(const std::string& time) {
  const std::string hour = time.substr(0, 2);
  // "09:30" gives "09" and "30". A text shorter than two characters is used whole for both parts,
  // so an empty one leaves both blank.
  const std::string minute = time.size() >= 2 ? time.substr(time.size() - 2) : time;
  return FormatStdString("%s時%s分", hour.c_str(), minute.c_str());
}

// Days 1 to 7 give 1 and day 8 gives 2, whatever weekday the month starts on. An invalid date
// gives -2 / 7 + 1, which is 1.
int WeekOfMonth(const OleDateTime& date) { return (Part(date, &OleDateTime::GetDay) - 1) / 7 + 1; }

bool IsDifferentMonth(const OleDateTime& a, const OleDateTime& b) {
  // The year counts too, so the same month of two different years is a different month.
  return a.GetYear() != b.GetYear() || a.GetMonth() != b.GetMonth();
}
