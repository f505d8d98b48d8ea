// The dates the appointment client accepts: the years the screens offer, and
// the last day a closed-day rule can name (the server stores and lists the
// rules of every day of those years, also the days past the 16 bits of a
// rule's day number).
#pragma once

#include <string>

#include "OleDate.h"

struct DateLimits {
  static constexpr int kFirstYear = 1970;
  static constexpr int kLastYear = 2079;
  static constexpr const char* kOutOfYears = "日付は1970年から2079年までの範囲で指定してください。";
  static constexpr const char* kAfterLastClosedDay = "2079年12月31日より後の日付には休診日を設定できません。";

  static bool InYears(const OleDateTime& date) {
    return date.IsValid() && date.GetYear() >= kFirstYear && date.GetYear() <= kLastYear;
  }
  // The last day of the last year.
  static OleDateTime LastClosedDay() { return OleDateTime(kLastYear, 12, 31, 0, 0, 0); }
  // The message of a number field outside its range.
  static std::string RangeMessage(int minimum, int maximum);
};
