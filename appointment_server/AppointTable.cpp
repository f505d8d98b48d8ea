/*
 * Translates between appointment records and the rows of their table. Add and Update build a row
 * with RecordOf and leave the writing to the base class, while the day, month and patient listings
 * all end in SelectInto, which reads rows with FromRow. Date ranges are compared as text, which
 * works because the year-first, fixed-width form sorts in time order. Methods answer 0 for success
 * or an error code; a database exception during a listing is passed on to the caller.
 */
#include "AppointTable.h"

#include <sqlcipher/sqlite3.h>

#include "DataItemMap.h"
#include "Trace.h"
#include "ZvDate.h"

namespace {
// The stored text of a date's day at a time of day.
std::string DayAt(const OleDateTime& day, const char* time) { return day.Format("%Y-%m-%d ") + time; }

// Builds the row by column name. The record's ID is left out, since Add gets a new one and Update
// sets its own; sTime is left out because FromRow derives it from the date.
DataItemMap RecordOf(const CAppointData& a) {
  DataItemMap row;
  auto text = [&row](const char* name, const std::string& value) {
    DataItem& item = row[name];
    // The column name is both the key in the map and a field of the item, so the two must be set
    // alike.
    item.name = name;
    item.SetValueFromText(kKindText, value);
  };
  auto number = [&row](const char* name, int value) {
    DataItem& item = row[name];
    item.name = name;
    item.SetValue(kKindLong, value);
  };
  DataItem& date = row["予約日時"];
  date.name = "予約日時";
  if (a.date.IsValid()) {
    // Stored as its text, the form every query compares: the table layer
    // reads a date item before 1900 as "no date" and would store nothing.
    date.SetValueFromText(kKindText, a.date.ToIsoText());
  } else {
    // A date that is not valid becomes the null date 1900-01-01 00:00:00.
    date.SetDate(a.date);
  }
  text("名前", a.sName);
  text("読み", a.sYomi);
  number("顧客ID", a.nPersonID);
  text("分類", a.sCategory);
  text("電話番号", a.sTelephone);
  text("備考", a.sBikou);
  return row;
}
// The columns of a listing, in the order FromRow reads them.
constexpr const char* kColumns =
    "\"ID\", \"予約日時\", \"名前\", \"読み\", \"顧客ID\", \"分類\", \"電話番号\", \"備考\"";

// A NULL column reads as empty text, and in NumberOf as 0, so a record never tells NULL from those
// values.
std::string TextOf(const CRecordset& rs, int i) { return rs.IsNull(i) ? std::string() : rs.GetText(i); }
int NumberOf(const CRecordset& rs, int i) { return rs.IsNull(i) ? 0 : static_cast<int>(rs.GetInt64(i)); }

// Reads columns by number, so a change to kColumns must be matched here index by index.
CAppointData FromRow(const CRecordset& rs) {
  CAppointData a;
  a.nID = NumberOf(rs, 0);
  // A stored date that does not read, or none, is 1899-12-31 as in every row.
  a.date = OleDateTime(1.0);
  if (rs.GetStorageType(1) == SQLITE_TEXT) {
    OleDateTime d;
    if (d.ParseDateTime(rs.GetText(1))) a.date = d;
  } else if (!rs.IsNull(1)) {
    // A date stored as a number counts days from 1899-12-30: 2.5 is noon on 1900-01-01.
    a.date = OleDateTime(rs.GetDouble(1));
  }
  a.sName = TextOf(rs, 2);
  a.sYomi = TextOf(rs, 3);
  a.nPersonID = NumberOf(rs, 4);
  a.sCategory = TextOf(rs, 5);
  a.sTelephone = TextOf(rs, 6);
  a.sBikou = TextOf(rs, 7);
  // Must follow the date's final assignment, as the time text is made from it.
  a.sTime = FormatAppointTime(a.date);
  return a;
}
}  // namespace

CAppointTable::CAppointTable() : CTableBase(nullptr, kTableName) {}

int CAppointTable::Add(const CAppointData& appoint, int* newId) {
  m_nError = 0;
  m_strError.clear();
  DataItemMap row = RecordOf(appoint);
  return CTableBase::Add(row, newId);
}

int CAppointTable::Update(int id, const CAppointData& appoint) {
  m_nError = 0;
  m_strError.clear();
  DataItemMap row = RecordOf(appoint);
  // The ID item tells the base class which row to change; the ID inside the record plays no part.
  DataItem& item = row["ID"];
  item.name = "ID";
  item.SetValue(kKindLong, id);
  m_nError = CTableBase::Update(row);
  return m_nError;
}

int CAppointTable::Delete(int id) { return CTableBase::Delete(id); }

int CAppointTable::Get(int id, CAppointData& appoint) {
  DataItemMap row;
  const int code = CTableBase::Get(id, row);
  // The caller's record is touched only when the row was found.
  if (code == 0) appoint.SetFromItemMap(row);
  return code;
}

// The condition and the order are joined into the SQL as they are, so callers pass fixed text
// there and put values in params. The list is emptied first, so it never mixes with an earlier
// result.
int CAppointTable::SelectInto(const std::string& where, const std::string& order,
                              const std::vector<SqlValue>& params, std::vector<CAppointData>& list) {
  list.clear();
  m_nError = 0;
  m_strError.clear();
  // A month is hundreds of rows: they are read straight into the records,
  // the columns by position, as SetFromItemMap reads them by name.
  const std::string sql = "SELECT " + std::string(kColumns) + " FROM " + TableIdent() + " WHERE " + where +
                          " ORDER BY " + order;
  try {
    CRecordset rs = Conn().Execute(sql, params);
    if (!rs.IsOpen()) {
      m_strError = "(データ検索)";
      m_nError = ERR_NO_RECORDSET;
      return m_nError;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) list.push_back(FromRow(rs));
  } catch (const CDbError& e) {
    // Rows read before the error are dropped, so the caller is not left with part of a listing.
    list.clear();
    WriteTrace("[CTableBase::Select] *** Com ERROR ***%s \n", e.what());
    throw;
  }
  return 0;
}

// For one day, 2024-05-03, the bounds are 2024-05-03 00:00:00 and 2024-05-03 23:59:59, both
// included. Any time of day in the arguments is ignored. Appointments with the same start come in
// ID order.
int CAppointTable::SelectBetween(const OleDateTime& first, const OleDateTime& last, std::vector<CAppointData>& list) {
  if (!first.IsValid() || !last.IsValid()) {
    list.clear();
    m_nError = 0;
    m_strError.clear();
    return 0;
  }
  return SelectInto("\"予約日時\" BETWEEN ?1 AND ?2", "\"予約日時\", ID",
                    {DayAt(first, "00:00:00"), DayAt(last, "23:59:59")}, list);
}

int CAppointTable::SelectDay(const OleDateTime& day, std::vector<CAppointData>& list) {
  return SelectBetween(day, day, list);
}

int CAppointTable::SelectMonth(int year, int month, std::vector<CAppointData>& list) {
  const CZvDate first(year, month, 1);
  // The last day is asked for only when the first is valid. February 2024 runs from the 1st to the
  // 29th; month 13 passes an invalid date on and gets an empty list with code 0.
  return SelectBetween(first, first.IsValid() ? first.GetLastDayOfMonth() : first, list);
}

// Starts with the query for all appointments and narrows it. The second parameter is added only
// together with its ?2, so placeholders and values stay matched. Today counts from midnight, so an
// appointment earlier today still belongs to the range from today.
int CAppointTable::SelectPerson(int personId, int range, std::vector<CAppointData>& list) {
  const std::string today = DayAt(GetToday(), "00:00:00");
  std::string where = "\"顧客ID\"=?1";
  std::vector<SqlValue> params = {std::int64_t{personId}};
  std::string order = "\"予約日時\" DESC, ID DESC";
  if (range == kFromToday) {
    where += " AND \"予約日時\">=?2";
    params.emplace_back(today);
    order = "\"予約日時\" ASC, ID ASC";
  } else if (range == kBeforeToday) {
    where += " AND \"予約日時\"<?2";
    params.emplace_back(today);
  }
  return SelectInto(where, order, params, list);
}

// Both dates are made invalid before the query, so they stay so on an error or an empty table.
int CAppointTable::GetPeriod(OleDateTime& first, OleDateTime& last) {
  first = OleDateTime();
  last = OleDateTime();
  first.SetStatus(OleDateTime::invalid);
  last.SetStatus(OleDateTime::invalid);
  std::vector<DataItemMap> rows;
  const int code = Select("SELECT MIN(\"予約日時\") AS dtMin, MAX(\"予約日時\") AS dtMax FROM " + TableIdent(), rows);
  if (code != 0 || rows.empty()) return code;
  // An empty table answers NULL: no date.
  for (auto [name, date] : {std::pair{"dtMin", &first}, std::pair{"dtMax", &last}}) {
    // The names must equal the aliases in the SELECT, by which the items are found.
    const DataItem* item = rows.front().Find(name);
    if (item && item->HasValue()) *date = OleDateTime::FromIsoText(item->GetText());
  }
  return 0;
}
