/*
 * Loads holiday rules from text files into the table and works out a year's holidays from them.
 * AddData stores rules, not dates; SelectYear turns them into dates for the year asked, and
 * SerializeHolidayList packs that map for sending.
 */
#include "HolidayTable.h"

#include <sstream>

#include "Archive.h"
#include "Cp932.h"
#include "DataItemMap.h"
#include "HolidayFiles.h"
#include "ImageCount.h"
#include "Trace.h"

CHolidayTable::CHolidayTable() : CTableBase(nullptr, kTableName) {}

int CHolidayTable::AddData(int year, const std::string& path) {
  m_nError = 0;
  m_strError.clear();
  std::string bytes;
  // The file is read before the transaction starts, so a failure here leaves the old rows alone.
  if (!holidayfiles::ReadFileBytes(path, bytes)) {
    WriteTrace("[CHolidayTable::AddData] 祝日ファイルオープン失敗\n%s", path.c_str());
    m_nError = kErrFileOpen;
    return m_nError;
  }
  // The files we ship are UTF-8; a file written elsewhere may be Shift-JIS.
  std::istringstream lines(cp932::fileTextToUtf8(bytes));
  const int code = InTransaction("CHolidayTable::AddData", [&] {
    // The year's old rows go first, within the same transaction as the new ones; a nonzero code
    // here or from Add ends the loop and becomes the result.
    int rc = Delete(FormatStdString("\"年\" =%d", year));
    std::string line;
    while (rc == 0 && std::getline(lines, line)) {
      // getline splits at the line feed only, so the carriage return of a Windows line end is cut
      // here.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      CHolidayInfo rule;
      if (!rule.Parse(line) || !rule.IsInRange()) {
        WriteTrace("[CHolidayTable::AddData] ▲ 読めない行を飛ばします <%s>\n", line.c_str());
        continue;
      }
      DataItemMap row;
      const std::pair<const char*, int> numbers[] = {{"種類", rule.nKind}, {"年", year},         {"月", rule.nMonth},
                                                     {"日", rule.nDay},   {"週", rule.nWeek}, {"曜日", rule.nDayOfWeek}};
      for (const auto& [name, value] : numbers) {
        DataItem& item = row[name];
        item.name = name;
        item.SetValue(kKindLong, value);
      }
      DataItem& name = row["名称"];
      name.name = "名称";
      name.SetValueFromText(kKindText, rule.sName);
      rc = Add(row);
    }
    return rc;
  });
  m_nError = code;
  return code;
}

int CHolidayTable::SelectYear(int year, HolidayMap& holidays) {
  m_nError = 0;
  m_strError.clear();
  const std::string order = "\"月\", \"日\", \"週\", ID";
  std::vector<DataItemMap> rows;
  int code = Select("\"年\"=?1", order, rows, {std::int64_t{year}});
  // The two sets are never mixed: a single row of the year's own is enough to leave out the
  // regular rules.
  if (code != 0 || rows.empty()) code = Select("\"年\"=?1", order, rows, {std::int64_t{CHolidayInfo::kEveryYear}});
  if (code != 0) return code;
  HolidayMap found;
  for (const DataItemMap& row : rows) {
    const CHolidayInfo rule(row);
    const OleDateTime date = rule.GetDate(year);
    // The map orders valid dates only; a rule without a day this year has none.
    if (date.IsValid()) found[date] = rule;
  }
  // The caller's map is replaced only at the end, so it keeps its contents when a query returns an
  // error code.
  holidays = std::move(found);
  return 0;
}

std::string SerializeHolidayList(const HolidayMap& holidays) {
  Archive ar;
  // The count must come first and equal the number of pairs that follow, since nothing marks the
  // end of the list.
  WriteImageCount(ar, holidays.size());
  for (const auto& [date, rule] : holidays) {
    date.Write(ar);
    CHolidayInfo copy = rule;
    copy.Serialize(ar);
  }
  return ar.buffer();
}
