// The dates the appointment client accepts: the years the screens offer, and
// the last day a closed-day rule can name (its day number is kept in 16 bits,
// so a later date would be stored as a day of 1900).
#pragma once

#include <string>

#include "OleDate.h"

struct DateLimits {
  static constexpr int kFirstYear = 1970;
  static constexpr int kLastYear = 2079;
  static constexpr const char* kOutOfYears = "日付は1970年から2079年までの範囲で指定してください。";
  static constexpr const char* kAfterLastClosedDay = "2079年6月5日より後の日付には休診日を設定できません。";

  static bool InYears(const OleDateTime& date) {
    return date.IsValid() && date.GetYear() >= kFirstYear && date.GetYear() <= kLastYear;
  }
  // 2079-06-05, day number 65535.
  static OleDateTime LastClosedDay() { return OleDateTime(2079, 6, 5, 0, 0, 0); }
  // The message of a number field outside its range.
  static std::string RangeMessage(int minimum, int maximum);
};
