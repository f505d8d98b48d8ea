/*
 * Works out a year's holidays in two stages. NamedDays lists the days set by date, Monday rule or
 * equinox for that year; Of then derives the substitute days and the days between two holidays
 * from that list and sorts the whole. FileText turns the result into the lines of a holiday file.
 * Nothing is kept between calls, so each call computes the year anew.
 */
#include "JapaneseHolidays.h"

#include <algorithm>
#include <cmath>

#include "OleDate.h"
#include "TextHelpers.h"

namespace {

constexpr int kMonday = 2;   // weekdays 1 Sunday .. 7 Saturday
constexpr int kSunday = 1;

int Weekday(int year, int month, int day) { return OleDateTime(year, month, day, 0, 0, 0).GetDayOfWeek(); }

// The first Monday is found from the weekday of the 1st, then whole weeks are added; the + 7 keeps
// the left side of % from going negative. September 2024 starts on a Sunday (1), so its third
// Monday is 1 + 1 + 14 = 16.
int NthMonday(int year, int month, int n) {
  const int first = Weekday(year, month, 1);
  return 1 + (kMonday - first + 7) % 7 + 7 * (n - 1);
}

// The days the law itself names for the year (国民の祝日).
std::vector<JapaneseHoliday> NamedDays(int year) {
  std::vector<JapaneseHoliday> days;
  // Both helpers store a real date; only the Monday rule also stores its week, which FileText uses
  // to tell the two kinds apart.
  auto fixed = [&days](int month, int day, const char* name) { days.push_back({month, day, name, 0}); };
  auto monday = [&days, year](int month, int week, const char* name) {
    days.push_back({month, NthMonday(year, month, week), name, week});
  };
  fixed(1, 1, "元日");
  monday(1, 2, "成人の日");
  fixed(2, 11, "建国記念の日");
  if (year >= 2020) fixed(2, 23, "天皇誕生日");
  fixed(3, CJapaneseHolidays::VernalEquinoxDay(year), "春分の日");
  fixed(4, 29, year >= 2007 ? "昭和の日" : "みどりの日");
  if (year == 2019) fixed(5, 1, "天皇の即位の日");
  fixed(5, 3, "憲法記念日");
  if (year >= 2007) fixed(5, 4, "みどりの日");
  fixed(5, 5, "こどもの日");
  // The games of 2020 (held in 2021) moved three holidays next to their days.
  if (year == 2020) {
    fixed(7, 23, "海の日");
    fixed(7, 24, "スポーツの日");
    fixed(8, 10, "山の日");
  } else if (year == 2021) {
    fixed(7, 22, "海の日");
    fixed(7, 23, "スポーツの日");
    fixed(8, 8, "山の日");
  } else {
    if (year >= 2003)
      monday(7, 3, "海の日");
    else
      fixed(7, 20, "海の日");
    if (year >= 2016) fixed(8, 11, "山の日");
  }
  if (year >= 2003)
    monday(9, 3, "敬老の日");
  else
    fixed(9, 15, "敬老の日");
  fixed(9, CJapaneseHolidays::AutumnalEquinoxDay(year), "秋分の日");
  // 2020 and 2021 add nothing here, as their sports day is already among the July days above.
  if (year < 2020)
    monday(10, 2, "体育の日");
  else if (year > 2021)
    monday(10, 2, "スポーツの日");
  if (year == 2019) fixed(10, 22, "即位礼正殿の儀の行われる日");
  fixed(11, 3, "文化の日");
  fixed(11, 23, "勤労感謝の日");
  // With the February date starting in 2020, the year 2019 gets neither birthday.
  if (year <= 2018) fixed(12, 23, "天皇誕生日");
  return days;
}

// The equinox approximation: the day of the month in Japan standard time.
int EquinoxDay(int year, double base) {
  // The base is the equinox of 1980 as a day with its fraction; each year adds 0.242194 and each
  // full four years take one day off. For March 2024, y is 44: 20.8431 + 10.6565 - 11 = 20.4996,
  // so the 20th.
  const int y = year - 1980;
  return static_cast<int>(std::floor(base + 0.242194 * y - std::floor(y / 4.0)));
}

}  // namespace

int CJapaneseHolidays::VernalEquinoxDay(int year) { return EquinoxDay(year, 20.8431); }
int CJapaneseHolidays::AutumnalEquinoxDay(int year) { return EquinoxDay(year, 23.2488); }

std::vector<JapaneseHoliday> CJapaneseHolidays::Of(int year) {
  if (year < kFirstYear || year > kLastYear) return {};
  // Kept apart from days, because the rules below must look at named days alone, not at days they
  // have added themselves.
  const std::vector<JapaneseHoliday> named = NamedDays(year);
  std::vector<JapaneseHoliday> days = named;
  auto dayValue = [year](int month, int day) { return OleDateTime(year, month, day, 0, 0, 0); };
  auto isNamed = [&named](const OleDateTime& date) {
    return std::any_of(named.begin(), named.end(), [&date](const JapaneseHoliday& h) {
      return date.GetMonth() == h.month && date.GetDay() == h.day;
    });
  };
  std::vector<OleDateTime> substitutes;
  // A named day on a Sunday gives the next day that is not itself a named
  // day (before 2007: the Monday after it).
  for (const JapaneseHoliday& h : named) {
    // In 2015 May 3 is a Sunday and the 4th and 5th are named, so the substitute is May 6. Before
    // 2007 a Monday that is itself named gives no substitute.
    const OleDateTime date = dayValue(h.month, h.day);
    if (date.GetDayOfWeek() != kSunday) continue;
    OleDateTime next = date + OleDateTimeSpan(1.0);
    if (year >= 2007)
      while (isNamed(next)) next += OleDateTimeSpan(1.0);
    if (!isNamed(next) && next.GetYear() == year) substitutes.push_back(next);
  }
  for (const OleDateTime& date : substitutes) days.push_back({date.GetMonth(), date.GetDay(), kSubstitute, 0});
  // A day between two named days is a holiday too (before 2007 not when it
  // is a Sunday); a substitute day already is one.
  for (const JapaneseHoliday& h : named) {
    // Looks from each named day to the day after next: in 2009 September 21 and 23 are named, so
    // the 22nd is added.
    const OleDateTime between = dayValue(h.month, h.day) + OleDateTimeSpan(1.0);
    if (between.GetYear() != year || isNamed(between)) continue;
    if (!isNamed(between + OleDateTimeSpan(1.0))) continue;
    if (year < 2007 && between.GetDayOfWeek() == kSunday) continue;
    if (std::find(substitutes.begin(), substitutes.end(), between) != substitutes.end()) continue;
    days.push_back({between.GetMonth(), between.GetDay(), kCitizens, 0});
  }
  // The derived days were appended at the end, so the date order is made only here.
  std::sort(days.begin(), days.end(), [](const JapaneseHoliday& a, const JapaneseHoliday& b) {
    return a.month != b.month ? a.month < b.month : a.day < b.day;
  });
  return days;
}

std::string CJapaneseHolidays::FileText(int year) {
  std::string text;
  for (const JapaneseHoliday& h : Of(year)) {
    // The second Monday of January becomes "1/2w2=...", while New Year's Day becomes "1/1=...".
    if (h.week > 0)
      text += FormatStdString("%d/%dw%d=%s\n", h.month, h.week, kMonday, h.name.c_str());
    else
      text += FormatStdString("%d/%d=%s\n", h.month, h.day, h.name.c_str());
  }
  return text;
}
