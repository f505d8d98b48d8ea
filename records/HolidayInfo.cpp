/*
 * Brings a holiday rule from a table row, a text line or an archive into the same numbers and
 * name, and works out its date for a year. Parse looks only at the form of a line; whether the
 * numbers make sense is a separate question for IsInRange.
 */
#include "HolidayInfo.h"

#include "DataItemMap.h"
#include "TextHelpers.h"
#include "ZvDate.h"

CHolidayInfo::CHolidayInfo(const DataItemMap& row) {
  auto number = [&row](const char* name) {
    const DataItem* item = row.Find(name);
    // A missing column reads as 0, which for "種類" is the same as kKindFixed.
    return item ? item->GetInt() : 0;
  };
  nKind = number("種類");
  nYear = number("年");
  nMonth = number("月");
  nDay = number("日");
  nWeek = number("週");
  nDayOfWeek = number("曜日");
  const DataItem* name = row.Find("名称");
  sName = name ? name->GetText() : std::string();
}

void CHolidayInfo::Serialize(Archive& ar) {
  if (ar.IsStoring())
    ar << nKind << nYear << nMonth << nDay << nWeek << nDayOfWeek << sName;
  else
    ar >> nKind >> nYear >> nMonth >> nDay >> nWeek >> nDayOfWeek >> sName;
}

bool CHolidayInfo::Parse(const std::string& line) {
  *this = CHolidayInfo();
  // Stays failed until one of the two forms is complete, so the early returns need no cleanup.
  nKind = kKindFailed;
  nYear = kEveryYear;
  std::string datePart, name;
  // Each cut is at the first separator, both parts trimmed of blanks and line
  // ends; the second part is empty without the separator.
  SplitPair("=", line, datePart, name);
  if (datePart.empty() || name.empty()) return false;
  std::string monthText, dayText;
  SplitPair("/", datePart, monthText, dayText);
  if (monthText.empty() || dayText.empty()) return false;
  sName = name;
  nMonth = LeadingInt(monthText);
  // "5/3=name" is a fixed date, month 5 and day 3. "1/2w2=name" is a weekday rule: month 1, week
  // 2, weekday 2, the second Monday of January.
  if (dayText.find('w') == std::string::npos) {
    nKind = kKindFixed;
    nDay = LeadingInt(dayText);
  } else {
    std::string weekText, weekdayText;
    SplitPair("w", dayText, weekText, weekdayText);
    if (!weekText.empty() && !weekdayText.empty()) {
      nKind = kKindWeekday;
      nWeek = LeadingInt(weekText);
      nDayOfWeek = LeadingInt(weekdayText);
    }
  }
  return nKind != kKindFailed;
}

bool CHolidayInfo::IsInRange() const {
  if (nMonth < 1 || nMonth > 12) return false;
  // 2000 is a leap year, so 29 February passes here.
  if (nKind == kKindFixed) return nDay >= 1 && nDay <= OleDateTime::DaysInMonth(2000, nMonth);
  if (nKind == kKindWeekday) return nWeek >= 1 && nWeek <= 5 && nDayOfWeek >= 1 && nDayOfWeek <= 7;
  return false;
}

OleDateTime CHolidayInfo::GetDate(int year) const {
  if (nKind == kKindFixed) return OleDateTime(year, nMonth, nDay, 0, 0, 0);
  return GetNthWeekdayOfMonth(year, nMonth, nDayOfWeek, nWeek);
}
