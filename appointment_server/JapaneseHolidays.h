// Japan's public holidays of a year, worked out from the rules of the
// public-holiday law as it stood in that year: fixed dates, the Monday rules,
// the equinox days, the substitute holiday after a holiday on a Sunday, the
// citizens' holiday between two holidays, and the one-off days and moves of
// 2019 (the enthronement), 2020 and 2021 (the Tokyo games). Years 2000 to
// 2099: the Monday rules began in 2000, and the equinox days follow the
// approximation published for 1980 to 2099.
#pragma once

#include <string>
#include <vector>

struct JapaneseHoliday {
  int month = 0;
  int day = 0;
  std::string name;
  // A Monday rule's week of the month (the day above is its date in the
  // year); 0 for a day named by its date.
  int week = 0;
};

class CJapaneseHolidays {
 public:
  static constexpr int kFirstYear = 2000;
  static constexpr int kLastYear = 2099;
  static constexpr const char* kSubstitute = "振替休日";
  static constexpr const char* kCitizens = "国民の休日";

  // The holidays of the year in date order; none outside the years above.
  static std::vector<JapaneseHoliday> Of(int year);
  // The day of March or September on which the equinox falls in Japan.
  static int VernalEquinoxDay(int year);
  static int AutumnalEquinoxDay(int year);
  // The holiday file of the year: one line per holiday, "M/D=name", or
  // "M/NwW=name" for a Monday rule (N-th weekday W, 2 Monday).
  static std::string FileText(int year);
};
