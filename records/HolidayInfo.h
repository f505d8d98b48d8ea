// One public-holiday rule as the holiday text files and the server's table
// 祝日 hold it, and a year's holidays by date as the appointment protocol
// carries them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ByteImage.h"
#include "OleDate.h"

class DataItemMap;

class CHolidayInfo : public Serializable {
 public:
  static constexpr int kKindFailed = -1;  // a line that did not parse
  static constexpr int kKindFixed = 0;    // month and day
  static constexpr int kKindWeekday = 1;  // the n-th weekday of a month
  static constexpr int kEveryYear = -1;   // the year of the regular rules

  CHolidayInfo() = default;
  // Fills the rule from a row of 祝日.
  explicit CHolidayInfo(const DataItemMap& row);

  // Image: kind, year, month, day, week, weekday, then the name.
  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CHolidayInfo"; }

  // Reads one line of a holiday file: "M/D=name" or "M/NwW=name". The
  // record takes what was read also when the line stops early; true when
  // the line gave a kind.
  bool Parse(const std::string& line);
  // Whether the values can name a day: month 1-12 and, for a fixed date, a
  // day the month can have (29 February included); for a weekday rule the
  // 1st to 5th occurrence of weekday 1 (Sunday) to 7 (Saturday).
  bool IsInRange() const;
  // The holiday's date in that year at 00:00; invalid when the year has no
  // such day (30 February, a fifth Monday that is not there).
  OleDateTime GetDate(int year) const;

  std::int32_t nKind = 0;
  std::int32_t nYear = 0;
  std::int32_t nMonth = 0;
  std::int32_t nDay = 0;
  std::int32_t nWeek = 0;
  std::int32_t nDayOfWeek = 0;
  std::string sName;
};

// A year's holidays, one per date, in ascending date order.
using HolidayMap = std::map<OleDateTime, CHolidayInfo>;
