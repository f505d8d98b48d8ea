/*
 * Stores and reads the visit rows, together with their template rows where a template is used.
 * Writes check the template first, then change the visit row and its template row inside one
 * InTransaction call. GetByID returns a chart completed with the complaint and template values,
 * whereas the list reads return plain rows, apart from GetByDate, which joins the complaint in.
 * CIniDovraTable calls AddWithID and DeleteByIniDovra from within its own transaction, so these
 * must keep working when nested.
 */
#include "DovraTable.h"

#include <cstdio>

#include "TemplateRow.h"
#include "DbError.h"
#include "IniDovraTable.h"
#include "TableErrors.h"
#include "Template.h"
#include "Trace.h"

namespace {

// A "%Y/%m/%d" text as the stored form of that day at the given time.
bool DayText(const std::string& text, int hour, int minute, int second, std::string& out) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The trailing %c catches leftovers: "2024/5/1" fills three fields and passes, "2024/5/1x" fills
  // four and is refused, and "2024/5" fills two and is refused.
  if (std::sscanf(text.c_str(), "%d/%d/%d%c", &y, &m, &d, &tail) != 3) return false;
  OleDateTime date;
  if (date.SetDateTime(y, m, d, hour, minute, second) != 0) return false;
  out = date.ToIsoText();
  return true;
}

int IdOf(const DataItemMap& record) {
  const DataItem* item = record.Find("ID");
  return item ? item->GetInt() : 0;
}

}  // namespace

CDovraTable::CDovraTable() { SetTableName(kTableName); }

CDovraTable::CDovraTable(CDBConnection* conn) : CChartTable(conn, kTableName) {
  SetCounterTableName(kCounterTableName);
}

int CDovraTable::AddWithID(CDovraData& chart, int* id) {
  m_nError = 0;
  m_strError.clear();
  bool withTemplate = false;
  if (const int code = CheckTemplate(chart, CTemplate::kDovra, kErrAddFailed, withTemplate)) return code;
  // The work is done on a copy, so the caller's *id changes only after everything has succeeded.
  int newId = id ? *id : -1;
  const int result = InTransaction("CDovraTable::AddWithID", [&] {
    int code = CTableBase::AddWithID(chart, &newId);
    if (code != 0) return Fail(code);
    if (withTemplate) {
      std::string text;
      // The template row needs the visit's final ID as its 親ID, so it can only follow the insert
      // that settles newId.
      code = CTemplateRow::Add(m_pConnection, chart, newId, text);
      if (code != 0) return Fail(code, text);
    }
    return 0;
  });
  if (result == 0 && id) *id = newId;
  return result;
}

int CDovraTable::Update(CDovraData& chart) {
  m_nError = 0;
  m_strError.clear();
  bool withTemplate = false;
  if (const int code = CheckTemplate(chart, CTemplate::kDovra, kErrUpdateFailed, withTemplate)) return code;
  const int chartId = IdOf(chart);
  const DataItem* kind = chart.Find("種類");
  // A chart without the item 種類 counts as a return visit: ID 12 gives "ID=12 AND 種類=0".
  const std::string where =
      "ID=" + std::to_string(chartId) + " AND 種類=" + std::to_string(kind ? kind->GetInt() : 0);
  return InTransaction("CDovraTable::Update", [&] {
    int code = CTableBase::Update(where, chart);
    if (code != 0) return Fail(code);
    if (withTemplate) {
      std::string text;
      code = CTemplateRow::Save(m_pConnection, chart, chartId, text);
      if (code != 0) return Fail(code, text);
    }
    return 0;
  });
}

int CDovraTable::DeleteByIniDovra(int iniDovraId) {
  m_nError = 0;
  m_strError.clear();
  return InTransaction("CDovraTable::DeleteByIniDovra", [&] {
    // No condition on 種類, so the fee row of kind 1 goes together with the return visits.
    const int code = CTableBase::Delete("初診ID = " + std::to_string(iniDovraId));
    return code != 0 ? Fail(code) : 0;
  });
}

int CDovraTable::GetByID(int id, CDovraData& chart) {
  m_nError = 0;
  m_strError.clear();
  chart.Clear();
  const int code = Get(id, chart);
  if (code != 0) return code;

  const DataItem* iniId = chart.Find("初診ID");
  CIniDovraTable firstVisits(m_pConnection);
  CIniDovraData first(kRecordToFill);
  // A visit whose first-visit chart is gone is still read, without the
  // complaint and the template values.
  if (firstVisits.GetByID(iniId ? iniId->GetInt() : 0, first) != 0) return 0;
  if (const DataItem* complaint = first.Find("主訴・病名")) {
    DataItem copy = *complaint;
    // The same name that GetByDate gives the joined column, so readers find the complaint under
    // one key whichever way the chart was read. The leading "_" keeps it apart from the columns of
    // カルテ itself.
    copy.name = "_主訴・病名";
    chart.items[copy.name] = copy;
    chart.nameList.push_back(copy.name);
  }
  // Read logs database errors instead of passing them on, so a broken template table does not make
  // this read fail.
  CTemplateRow::Read(m_pConnection, chart, id);
  return 0;
}

int CDovraTable::GetList(const std::vector<int>& ids, const std::string& order, std::vector<CDovraData>& charts) {
  return ReadList(IdListWhere(ids), order, charts, "CDovraTable::ReadList");
}

int CDovraTable::GetByIniDovra(int iniDovraId, const std::string& order, std::vector<CDovraData>& charts) {
  // Kind 1 is shut out here because that row carries the first visit's own fees;
  // GetFirstVisitRecord is the way to it.
  return ReadList("初診ID=?1 AND 種類=0", order, charts, "CDovraTable::ReadList", {std::int64_t{iniDovraId}});
}

int CDovraTable::GetByDate(int personId, const std::string& firstDate, const std::string& lastDate,
                           const std::string&, std::vector<CDovraData>& charts) {
  m_nError = 0;
  m_strError.clear();
  charts.clear();
  std::string from, to;
  // The last day runs to 23:59:59, so asking for 2024/5/1 to 2024/5/1 covers that whole day,
  // including a visit stored at 18:30. With 00:00:00 at both ends that visit would be missed.
  if (!DayText(firstDate, 0, 0, 0, from) || !DayText(lastDate, 23, 59, 59, to)) {
    WriteTrace("[CDovraTable::GetByDate] ▲日付不正 <%s> <%s>\n", firstDate.c_str(), lastDate.c_str());
    return Fail(kErrSearchFailed, "(日付)");
  }
  // The inner join drops visits whose first-visit chart is gone, although GetByID still reads
  // them. There is no condition on 種類, so first-visit rows are listed along with return visits.
  const std::string sql =
      "SELECT DISTINCT k.*, I.\"主訴・病名\" AS \"_主訴・病名\" FROM \"カルテ\" k INNER JOIN \"初診カルテ\" I"
      " ON k.\"初診ID\" = I.ID WHERE k.\"顧客ID\" = ?1 AND k.\"診療日\" >= ?2 AND k.\"診療日\" <= ?3"
      " ORDER BY k.\"診療日\"";
  try {
    CRecordset rs = Conn().Execute(sql, {std::int64_t{personId}, from, to});
    if (!rs.IsOpen()) return Fail(ERR_NO_RECORDSET, "(データ検索)");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      DataItemMap row;
      FillRecord(rs, row, false);
      charts.emplace_back(row);
    }
  } catch (const CDbError& e) {
    WriteTrace("[CTableBase::Select] *** Com ERROR ***%s \n", e.what());
    // Database exceptions are logged and thrown on, so callers have to expect an exception as well
    // as a code.
    throw;
  }
  return 0;
}

int CDovraTable::GetFirstVisitRecord(int iniDovraId, CDovraData& chart) {
  m_nError = 0;
  m_strError.clear();
  chart.items.clear();
  chart.nameList.clear();
  std::vector<DataItemMap> rows;
  const int code = CTableBase::Select("初診ID=?1 AND 種類=1", "", rows, {std::int64_t{iniDovraId}});
  // A found row replaces the whole chart; otherwise just its items and name list have been emptied
  // above.
  if (code == 0 && !rows.empty()) chart = CDovraData(rows.front());
  return code;
}

int CDovraTable::Select(const std::string& columns, const std::string& tables, const std::string& where,
                        const std::string& order, std::vector<CDovraData>& charts,
                        const std::vector<SqlValue>& params) {
  m_nError = 0;
  m_strError.clear();
  charts.clear();
  // The order is prefixed with "k.", so the tables text has to give カルテ the alias k; the order
  // "診療日 DESC" ends up as "ORDER BY k.診療日 DESC".
  const std::string sql = JoinQuery(columns, tables, where, "k", order);
  WriteTrace("[CDovraTable::Select] ★ カルテ検索SQL...\n   %s\n", sql.c_str());
  std::vector<DataItemMap> rows;
  const int code = CTableBase::Select(sql, rows, params);
  if (code != 0) return code;
  for (const DataItemMap& row : rows) charts.emplace_back(row);
  return 0;
}

int CDovraTable::GetDateRange(OleDateTime* first, OleDateTime* last) {
  m_nError = 0;
  m_strError.clear();
  // Set before the query, so 1.0 also stands after a failed read. Either pointer may be null when
  // the caller wants just one end.
  if (first) *first = OleDateTime(1.0);
  if (last) *last = OleDateTime(1.0);
  const std::string sql = "SELECT MIN(診療日) AS dtMin, MAX(診療日) AS dtMax FROM カルテ";
  std::vector<DataItemMap> rows;
  const int code = CTableBase::Select(sql, rows);
  if (code != 0) {
    WriteTrace("[CDovraTable::GetDateRange] Select Error = %d [%s]\n", code, sql.c_str());
    return code;
  }
  if (rows.empty()) {
    WriteTrace("[CDovraTable::GetDateRange] Select size = 0 [%s]\n", sql.c_str());
    return 0;
  }
  // An empty table gives one row of NULLs: the dates stay at 1.0.
  const OleDateTime lo = OleDateTime::FromIsoText(rows.front()["dtMin"].GetText());
  const OleDateTime hi = OleDateTime::FromIsoText(rows.front()["dtMax"].GetText());
  // The two ends are taken over together or not at all, so a caller never gets one real date
  // beside one default.
  if (lo.IsValid() && hi.IsValid()) {
    if (first) *first = lo;
    if (last) *last = hi;
  }
  return 0;
}
