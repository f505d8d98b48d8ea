// The holiday database: the table 祝日 of holiday rules, one set per year
// (and the regular rules, year -1, for years without a set of their own),
// filled from the holiday text files; and the table 更新情報 with the time
// the files were last loaded.
#pragma once

#include <string>

#include "HolidayInfo.h"
#include "TableBase.h"

class CHolidayTable : public CTableBase {
 public:
  static constexpr const char* kTableName = "祝日";
  // The file could not be opened (nothing changed).
  static constexpr int kErrFileOpen = ERR_FILE_NOT_FOUND;

  CHolidayTable();

  // Replaces the rows of the year with the rules of one holiday file, in one
  // transaction. Empty lines, lines that do not read as a rule and rules of
  // a month or day that no calendar has are left out.
  int AddData(int year, const std::string& path);
  // The holidays of the year by date: the year's own rows, else the regular
  // rules; a rule that gives no date in the year is left out, and of two
  // rules on one date the later row wins.
  int SelectYear(int year, HolidayMap& holidays);
};

// The table 更新情報 (one row, テーブル更新日).
class CUpdateTable : public CTableBase {
 public:
  static constexpr const char* kTableName = "更新情報";
  static constexpr const char* kColumn = "テーブル更新日";
  CUpdateTable() : CTableBase(nullptr, kTableName) {}
};

// The image of a year's holidays: the count, then per date the date and the
// rule's image, in date order.
std::string SerializeHolidayList(const HolidayMap& holidays);
