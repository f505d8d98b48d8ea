// The dates the appointment client accepts: the years the screens offer.
// Every day of them can carry a closed-day rule (the server keeps its whole
// day number, also past 2079-06-05).
#pragma once

#include <string>

#include "OleDate.h"

struct DateLimits {
  static constexpr int kFirstYear = 1970;
  static constexpr int kLastYear = 2079;
  static constexpr const char* kOutOfYears = "日付は1970年から2079年までの範囲で指定してください。";

  static bool InYears(const OleDateTime& date) {
    return date.IsValid() && date.GetYear() >= kFirstYear && date.GetYear() <= kLastYear;
  }
  // The message of a number field outside its range.
  static std::string RangeMessage(int minimum, int maximum);
};
