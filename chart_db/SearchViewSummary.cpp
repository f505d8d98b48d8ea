// The summaries of CSearchView: one grouped statement over the patients and
// charts that meet the conditions, turned into the count matrix.
#include <algorithm>
#include <iterator>
#include <limits>
#include <set>

#include "IniDovraTable.h"
#include "OrderCheck.h"
#include "PersonTable.h"
#include "SearchView.h"
#include "Trace.h"

namespace {

// This name makes the summary count joined rows; MakeSummaryItems tests for it before the column
// check, as it need not be a column of a table.
const char* const kVisitCount = "来院数";
const char* const kAllFees = "全ての代金";
// The year difference is cut down to its ten: 47 gives 40. The same text serves as key, GROUP BY
// and range query, and FillSummaryMatrix divides by 10 again to find the row block, so a different
// step must change in both places. It needs 個人情報 under the alias p.
const char* const kDecade = "INT(DATEDIFF('yyyy', p.生年月日, DATE())/10)*10";

// A column that is absent and a column without a value both give nullptr, so callers need one test
// for the two cases.
const DataItem* Value(const DataItemMap& row, const char* name) {
  const DataItem* item = row.Find(name);
  if (!item || !item->HasValue()) return nullptr;
  return item;
}

int IntOr(const DataItemMap& row, const char* name, int fallback) {
  const DataItem* item = Value(row, name);
  return item ? item->GetInt() : fallback;
}

// For these key types the named column is added up; for other types the statement counts rows,
// unless the name asks for all fees.
bool IsSummed(const CSummaryInfo& q) { return q.keyType == 2 || q.keyType == 6; }
bool IsTextFiltered(const CSummaryInfo& q) { return q.keyType == 0 && !q.sSearchString.empty(); }

// First-visit summaries filtered by return-visit conditions test the visits
// in a sub-query: joined, each first visit would count once per visit.
bool VisitsBySubquery(const CSummaryInfo& q, const CSearchConditions& c) {
  return q.infoKind == 1 && c.m_dovraConditions.HasActiveCondition();
}

// The alias must be in the FROM list: SummaryLevel gives at least 1 for infoKind 1 and 2 for
// infoKind 2, which brings in i and k.
std::string DateColumn(const CSummaryInfo& q) { return q.infoKind == 1 ? "i.初診日" : "k.診療日"; }

}  // namespace

// The level says how far the join chain reaches: 0 is the patients alone, 1 adds 初診カルテ as i, 2
// adds カルテ as k as well. MakeSummaryTables and MakeSearchFilter both go by it, so each table
// listed gets its join.
int CSearchView::SummaryLevel(const CSummaryInfo& query, const CSearchConditions& conditions) const {
  int level = 0;
  if (conditions.m_dovraConditions.HasActiveCondition() || query.infoKind == 2)
    level = 2;
  else if (conditions.m_iniDovraConditions.HasActiveCondition() || query.infoKind == 1)
    level = 1;
  if (query.nVert == 2) level = std::max(level, 1);
  // This comes last because it lowers the level: visit conditions have set 2 above, but in the
  // sub-query form k exists only inside the sub-query, and the outer statement must stop at i.
  if (VisitsBySubquery(query, conditions)) level = 1;
  return level;
}

bool CSearchView::MakeSummaryItems(const CSummaryInfo& query, int level, std::string& items, std::string& groupBy) {
  (void)level;
  // The aliases set in this method (顧客ID, 初診ID, 年代, 性別, 年, 月, 値) are the names FillSummaryMatrix
  // looks up, so both must change together. groupBy repeats the keys without 値 and also becomes
  // the ORDER BY.
  switch (query.nVert) {
    case 0:
      items = "p.ID AS 顧客ID";
      groupBy = "p.ID";
      break;
    case 1:
      items = std::string(kDecade) + " AS 年代, p.性別";
      groupBy = std::string(kDecade) + ", p.性別";
      break;
    default:
      items = "p.ID AS 顧客ID,i.ID AS 初診ID";
      groupBy = "p.ID,i.ID";
      break;
  }
  const std::string date = DateColumn(query);
  // Only nHorz 1 groups by year alone. The other two modes group by year and month, and
  // MakeSummaryFilter fixes one of the pair: the year for nHorz 0, the month for nHorz 2.
  if (query.nHorz == 1) {
    items = AppendWithComma(items, "YEAR(" + date + ") AS 年");
    groupBy = AppendWithComma(groupBy, "YEAR(" + date + ")");
  } else {
    items = AppendWithComma(items, "YEAR(" + date + ") AS 年,MONTH(" + date + ") AS 月");
    groupBy = AppendWithComma(groupBy, "YEAR(" + date + "),MONTH(" + date + ")");
  }

  // The default counts joined rows, so without a template or template conditions it is one per
  // first visit or one per visit, depending on infoKind.
  std::string value = "COUNT(*) AS 値";
  const std::string templ = UnbracketSqlName(query.sTemplate);
  // Tested before the key type, so it holds for every keyType; the three column names are fixed
  // here and need no check against the request.
  if (query.sName == kAllFees) {
    value = "SUM(治療代)+SUM(往診料)+SUM(雑費) AS 値";
  } else if (query.sName != kVisitCount && IsSummed(query)) {
    if (!templ.empty()) {
      // The name goes into the statement as an identifier, which cannot be a parameter, so it must
      // be one of the table's own columns. False here makes the whole request fail.
      if (!IsColumnOf(ColumnsOf(templ), query.sName)) return false;
      value = "SUM(" + QuoteSqlIdent(templ) + "." + QuoteSqlIdent(query.sName) + ") AS 値";
    } else {
      // A chart column, written with the alias of the table that holds it.
      const char* table = query.infoKind == 1 ? "初診カルテ" : "カルテ";
      const char* alias = query.infoKind == 1 ? "i" : "k";
      if (!IsColumnOf(ColumnsOf(table), query.sName)) return false;
      value = "SUM(" + std::string(alias) + "." + QuoteSqlIdent(query.sName) + ") AS 値";
    }
  }
  items = AppendWithComma(items, value);
  return true;
}

void CSearchView::MakeSummaryTables(const CSearchConditions& conditions, const CSummaryInfo& query, int level,
                                    TableList& tables) {
  tables.clear();
  // Tables are compared without brackets, so a template used by the query and by several
  // conditions is listed once; a second listing would multiply the rows. The base tables are added
  // first and so keep their aliases.
  std::set<std::string> seen;
  auto add = [&](const std::string& name, const std::string& alias) {
    if (seen.insert(UnbracketSqlName(name)).second) tables.emplace_back(QuoteSqlIdent(name), alias);
  };
  add("個人情報", "p");
  if (level >= 1) add("初診カルテ", "i");
  if (level >= 2) add("カルテ", "k");
  if (!query.sTemplate.empty()) add(query.sTemplate, "");
  std::vector<const CConditions*> lists = {&conditions.m_personConditions, &conditions.m_iniDovraConditions};
  // In the sub-query form the visit conditions' templates stand in the sub-query's own FROM;
  // listed here too they would be joined to nothing and multiply the rows.
  if (!VisitsBySubquery(query, conditions)) lists.push_back(&conditions.m_dovraConditions);
  for (const CConditions* list : lists)
    for (const CCondition& c : list->m_conditions)
      if (c.m_bCheck && !c.m_sTempl.empty()) add(c.m_sTempl, "");
}

// An equality already present is skipped in either orientation, so a=b and b=a give one join.
void CSearchView::AddJoin(JoinList& joins, const std::string& left, const std::string& right) {
  for (const auto& [l, r] : joins)
    if ((l == left && r == right) || (l == right && r == left)) return;
  joins.emplace_back(left, right);
}

std::string CSearchView::MakeJoinString(const JoinList& joins) {
  std::string text;
  for (const auto& [l, r] : joins) text = AppendWithConnector(text, l + "=" + r, "AND");
  return text;
}

void CSearchView::MakeSearchFilter(const CSearchConditions& conditions, const CSummaryInfo& query, JoinList& joins,
                                   int level, std::string& filter, std::vector<SqlValue>& params) {
  // The same connector joins conditions within a list and the lists with each other, so "match
  // any" means any condition of any list.
  const std::string connector = conditions.m_bMatchAny ? "OR" : "AND";
  filter.clear();
  if (conditions.m_personConditions.HasActiveCondition())
    filter = AppendWithConnector(
        filter, MakeConditionString(conditions.m_personConditions, conditions.m_bMatchAny, "p", &params), connector);
  if (conditions.m_iniDovraConditions.HasActiveCondition())
    filter = AppendWithConnector(
        filter, MakeConditionString(conditions.m_iniDovraConditions, conditions.m_bMatchAny, "i", &params), connector);
  if (conditions.m_dovraConditions.HasActiveCondition()) {
    // The values are appended to the shared params in the order the lists are built, and their
    // numbers stay valid when the text is wrapped in the sub-query below.
    std::string visits = MakeConditionString(conditions.m_dovraConditions, conditions.m_bMatchAny, "k", &params);
    if (VisitsBySubquery(query, conditions)) {
      std::string from = "カルテ k";
      const std::string templates = MakeTemplateTableString(conditions.m_dovraConditions);
      if (!templates.empty()) from += ", " + templates;
      visits = "i.ID IN (SELECT k.初診ID FROM " + from + " WHERE " + visits + ")";
    }
    filter = AppendWithConnector(filter, visits, connector);
  }
  // Without the parentheses an OR between conditions would bind more loosely than the ANDs that
  // add the joins and the summary filter, and rows that break a join would pass.
  if (!filter.empty()) filter = "(" + filter + ")";
  if (level >= 1) AddJoin(joins, "p.ID", "i.顧客ID");
  if (level >= 2) AddJoin(joins, "i.ID", "k.初診ID");
}

void CSearchView::MakeSummaryFilter(const CSummaryInfo& query, JoinList& joins, int /*level*/, std::string& filter,
                                    std::vector<SqlValue>& params) {
  filter.clear();
  const std::string date = DateColumn(query);
  // nHorz 1 sets neither filter, so it covers all years. The year and month are integers, so their
  // text can only be a number.
  if (query.nHorz == 0) filter = "YEAR(" + date + ")=" + std::to_string(query.selYear);
  if (query.nHorz == 2) filter = "MONTH(" + date + ")=" + std::to_string(query.selMonth);
  if (IsTextFiltered(query)) {
    // The value is pushed first and its number is the new size of params: after two condition
    // values the text becomes ?3. The percent signs make it match anywhere in the column.
    params.push_back("%" + query.sSearchString + "%");
    filter = AppendWithConnector(filter,
                                 "(" + QuoteSqlIdent(query.sTemplate) + "." + QuoteSqlIdent(query.sName) + " LIKE ?" +
                                     std::to_string(params.size()) + ")",
                                 "AND");
  }
  // A template row belongs to the chart named in its 親ID, which is a first-visit chart for
  // infoKind 1 and a visit for infoKind 2.
  if (!query.sTemplate.empty())
    AddJoin(joins, QuoteSqlIdent(query.sTemplate) + ".\"親ID\"", query.infoKind == 1 ? "i.ID" : "k.ID");
}

bool CSearchView::MakeSummarySQLString(const CSummaryInfo& query, const CSearchConditions& conditions,
                                       std::string& sql, std::string& countSql, std::vector<SqlValue>& params,
                                       bool byPatient) {
  sql.clear();
  countSql.clear();
  params.clear();
  // The checks below read the database's tables and columns, so a caller that comes here directly,
  // without BeginSummaryMatrix, gets its request begun first.
  if (!m_searchTable.GetConnection()) BeginRequest();
  // Everything the request names is checked before a statement is built.
  if (query.infoKind != 1 && query.infoKind != 2) return false;
  // MakeSummaryItems treats any other nVert as 2, so values out of range must be stopped here.
  if (query.nVert < 0 || query.nVert > 2 || query.nHorz < 0 || query.nHorz > 2) return false;
  if (!CheckConditions(conditions)) return false;
  const std::string templ = UnbracketSqlName(query.sTemplate);
  if (!query.sTemplate.empty()) {
    // MakeSummaryFilter ties the template to its chart by 親ID, so a table without that column
    // cannot be summarised.
    if (!HasTable(templ) || !IsColumnOf(ColumnsOf(templ), "親ID")) return false;
  }
  if (IsTextFiltered(query) && (templ.empty() || !IsColumnOf(ColumnsOf(templ), query.sName))) return false;

  const int level = SummaryLevel(query, conditions);
  std::string items, groupBy;
  if (!MakeSummaryItems(query, level, items, groupBy)) return false;
  WriteTrace("[CSearchView::MakeSummarySQLString] ★★ 項目 = [%s]\n", items.c_str());

  TableList tables;
  MakeSummaryTables(conditions, query, level, tables);
  std::string from;
  for (const auto& [table, alias] : tables) from = AppendWithComma(from, alias.empty() ? table : table + " " + alias);
  WriteTrace("[CSearchView::MakeSummaryFilterString] ★★ テーブル = [%s]\n", from.c_str());

  JoinList joins;
  std::string searchFilter, summaryFilter;
  // The order of the next steps fixes the parameter numbers: condition values, then the search
  // text, then the patient bounds. The bounds must stay last, because ReadSummaryMatrixPart
  // overwrites the last two.
  MakeSearchFilter(conditions, query, joins, level, searchFilter, params);
  WriteTrace("[CSearchView::MakeSummarySQLString] ★★ 検索条件フィルター = [%s]\n", searchFilter.c_str());
  MakeSummaryFilter(query, joins, level, summaryFilter, params);
  WriteTrace("[CSearchView::MakeSummarySQLString] ★★ 集計条件フィルター = [%s]\n", summaryFilter.c_str());
  const std::string joinText = MakeJoinString(joins);
  std::string patientRange;
  if (byPatient) {
    // Both zeros only hold the places; run as they are, they select no patient with a positive ID.
    // With three values before them the bounds become ?4 and ?5.
    params.emplace_back(std::int64_t{0});
    params.emplace_back(std::int64_t{0});
    patientRange = "p.ID>?" + std::to_string(params.size() - 1) + " AND p.ID<=?" + std::to_string(params.size());
  }

  std::string where;
  // Empty parts are left out and each other part gets its own parentheses, so none can change how
  // another is grouped.
  for (const std::string& part : {searchFilter, summaryFilter, joinText, patientRange})
    if (!part.empty()) where = AppendWithConnector(where, "(" + part + ")", "AND");
  const std::string whereText = where.empty() ? std::string() : " WHERE " + where;
  // Rows come out in the order of their keys, which the row numbering needs.
  sql = "SELECT DISTINCT " + items + " FROM " + from + whereText + " GROUP BY " + groupBy + " ORDER BY " + groupBy;
  // A patient with several charts appears several times in the join, so the IDs are made distinct
  // before they are counted.
  countSql = "SELECT COUNT(*) AS 件数 FROM (SELECT DISTINCT p.ID FROM " + from + whereText + ")";
  return true;
}

int CSearchView::GetSummary(const CSummaryInfo& query, const CSearchConditions& conditions, CSummaryResult& result) {
  const int code = GetSummaryMatrix(query, conditions, result);
  if (code != 0) return code;
  // The IDs are taken from the filled matrix, so this must follow GetSummaryMatrix, and
  // FinishSummary in turn looks the patients up in result.persons.
  ReadSummaryPersons(SummaryPersonIds(query, result), result);
  FinishSummary(query, result);
  return 0;
}

int CSearchView::GetSummaryMatrix(const CSummaryInfo& query, const CSearchConditions& conditions,
                                  CSummaryResult& result) {
  SummaryMatrixRun run;
  int code = BeginSummaryMatrix(query, conditions, run, result);
  while (code == 0 && !run.yearsRead && query.infoKind != 0) code = ReadSummaryYearsPart(run, result);
  // The first failing part ends the loop with its code, and the matrix is then not built from the
  // parts already read.
  for (std::size_t part = 0; code == 0 && part < run.PartCount(); ++part) code = ReadSummaryMatrixPart(run, part);
  return code != 0 ? code : EndSummaryMatrix(query, run, result);
}

int CSearchView::BeginSummaryMatrix(const CSummaryInfo& query, const CSearchConditions& conditions,
                                    SummaryMatrixRun& run, CSummaryResult& result) {
  result.Clear();
  run.parts.clear();
  run.bounds.clear();
  // With infoKind 0 the request succeeds with a cleared result, no parts and no statement;
  // EndSummaryMatrix and FinishSummary return early for it as well.
  if (query.infoKind == 0) return 0;
  WriteTrace("[CSearchView::GetSummary] Vert = %d Horz = %d Key = %s\n", query.nVert, query.nHorz,
             query.sName.c_str());
  conditions.Trace("[CSearchView::GetSummary]");
  BeginRequest();

  // A summary by age groups rows of many patients together: it is one part.
  const bool byPatient = query.nVert != 1;
  if (!MakeSummarySQLString(query, conditions, run.sql, run.countSql, run.params, byPatient))
    return Refuse("GetSummary", query.sTemplate + "." + query.sName);

  std::vector<DataItemMap> rows;
  int code = 0;
  if (query.nVert == 1) {
    // The range is taken over all patients, not just those that match, so the matrix also has rows
    // for decades without a hit.
    code = m_searchTable.Select(std::string("SELECT MIN(") + kDecade + ") AS MinNendai, MAX(" + kDecade +
                                    ") AS MaxNendai FROM 個人情報 p",
                                rows);
    if (code != 0) return code;
    if (!rows.empty()) {
      result.nMinNendai = IntOr(rows.front(), "MinNendai", 0);
      result.nMaxNendai = IntOr(rows.front(), "MaxNendai", 0);
    }
    WriteTrace("[CSearchView::GetSummary] 年代範囲 = (%d, %d)\n", result.nMinNendai, result.nMaxNendai);
  }
  // The lowest value makes the first part of the years start before any chart ID, and resetting
  // the three fields lets a run be used again.
  run.yearsFrom = std::numeric_limits<std::int64_t>::min();
  run.yearsRead = false;
  run.anyYear = false;
  WriteTrace("[CSearchView::GetSummary] ★★ sSQL = [%s]\n", run.sql.c_str());
  WriteTrace("[CSearchView::GetSummary] ★★ sSubSQL = [%s]\n", run.countSql.c_str());

  // The bounds stay empty here, which tells ReadSummaryMatrixPart to leave the parameters as they
  // are.
  if (!byPatient) {
    run.parts.resize(1);
    return 0;
  }
  std::vector<int> ids;
  CPersonTable persons(m_pConnection);
  // The IDs must come in ascending order, as the bounds are picked from them by position.
  code = persons.SelectIds(std::string(), "ID", ids);
  if (code != 0) return code;
  // The last part reaches past the highest ID: a patient added meanwhile
  // is read with it.
  const std::size_t step = std::max<std::size_t>(1, run.patientsPerPart);
  run.bounds.push_back(std::numeric_limits<int>::min());
  // Each bound is the last ID of a full part. For IDs 1 to 650 and a step of 300 the inner bounds
  // are 300 and 600, giving three parts; exactly 300 patients, or none, give one part.
  for (std::size_t i = step; i < ids.size(); i += step) run.bounds.push_back(ids[i - 1]);
  run.bounds.push_back(std::numeric_limits<int>::max());
  run.parts.resize(run.bounds.size() - 1);
  return 0;
}

int CSearchView::ReadSummaryMatrixPart(SummaryMatrixRun& run, std::size_t part) {
  if (part >= run.parts.size()) return 0;
  // Other work may run between parts, so each part binds the connection itself.
  m_searchTable.SetConnection(m_pConnection);
  // The bounds go into a copy, so run.params stays unchanged and parts can be read again or in any
  // order.
  std::vector<SqlValue> params = run.params;
  if (!run.bounds.empty()) {
    params[params.size() - 2] = std::int64_t{run.bounds[part]};
    params[params.size() - 1] = std::int64_t{run.bounds[part + 1]};
  }
  return m_searchTable.Select(run.sql, run.parts[part], params);
}

int CSearchView::ReadSummaryYearsPart(SummaryMatrixRun& run, CSummaryResult& result) {
  if (run.yearsRead) return 0;
  m_searchTable.SetConnection(m_pConnection);
  // The part ends at the ID visitsPerPart charts on, or takes the rest.
  std::vector<DataItemMap> rows;
  // The offset counts from zero: for 20000 visits per part it is 19999, which finds the 20000th
  // chart after yearsFrom. A setting of 0 is taken as 1, so that the offset is never negative.
  const std::int64_t offset = static_cast<std::int64_t>(std::max<std::size_t>(1, run.visitsPerPart)) - 1;
  int code = m_searchTable.Select("SELECT ID FROM カルテ WHERE ID>?1 ORDER BY ID LIMIT 1 OFFSET ?2", rows,
                                  {run.yearsFrom, offset});
  if (code != 0) return code;
  // No row means that fewer charts than a full part are left; the highest value then takes them
  // all and also marks the end below.
  const std::int64_t to =
      rows.empty() ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(IntOr(rows.front(), "ID", 0));
  code = m_searchTable.Select(
      "SELECT MIN(YEAR(診療日)) AS YMin, MAX(YEAR(診療日)) AS YMax FROM カルテ WHERE ID>?1 AND ID<=?2", rows,
      {run.yearsFrom, to});
  if (code != 0) return code;
  // A part without any dated visit has no minimum and leaves the range alone.
  if (!rows.empty() && Value(rows.front(), "YMin")) {
    const int low = IntOr(rows.front(), "YMin", 0), high = IntOr(rows.front(), "YMax", 0);
    // The first range found replaces what result holds instead of being compared with it;
    // otherwise a starting value such as 0 would remain the minimum.
    result.nYMin = run.anyYear ? std::min(result.nYMin, low) : low;
    result.nYMax = run.anyYear ? std::max(result.nYMax, high) : high;
    run.anyYear = true;
  }
  // The start moves on only after both statements have succeeded, so a failed part can simply be
  // read again.
  run.yearsFrom = to;
  run.yearsRead = to == std::numeric_limits<std::int64_t>::max();
  if (run.yearsRead) WriteTrace("[CSearchView::GetSummary] 年範囲 = (%d, %d)\n", result.nYMin, result.nYMax);
  return 0;
}

int CSearchView::EndSummaryMatrix(const CSummaryInfo& query, SummaryMatrixRun& run, CSummaryResult& result) {
  if (query.infoKind == 0) return 0;
  std::vector<DataItemMap> rows;
  // The rows are moved out of the run, so the matrix can be built only once from the parts read.
  if (run.parts.size() == 1) {
    rows = std::move(run.parts.front());
  } else {
    std::size_t total = 0;
    for (const auto& part : run.parts) total += part.size();
    rows.reserve(total);
    for (auto& part : run.parts) {
      std::move(part.begin(), part.end(), std::back_inserter(rows));
      // Swapping with an empty vector gives back the part's memory at once, where clear() may keep
      // it.
      std::vector<DataItemMap>().swap(part);
    }
  }
  // This counts the statement's group rows, not patients: one patient with visits in three months
  // gives three.
  result.nHitCount = static_cast<int>(rows.size());
  WriteTrace("[CSearchView::GetSummary] ヒット件数 = %d\n", result.nHitCount);

  if (query.nVert == 1) {
    std::vector<DataItemMap> count;
    // Rows by decade no longer tell the patients apart, so they are counted by a statement of
    // their own. Its parameters hold no bounds in this mode.
    const int code = m_searchTable.Select(run.countSql, count, run.params);
    if (code != 0) return code;
    result.nPersonCount = count.empty() ? 0 : IntOr(count.front(), "件数", 0);
  }
  WriteTrace("[CSearchView::GetSummary] 個人情報件数 = %d\n", result.nPersonCount);

  FillSummaryMatrix(query, rows, result);
  return 0;
}

void CSearchView::FillSummaryMatrix(const CSummaryInfo& query, std::vector<DataItemMap>& rows,
                                    CSummaryResult& result) {
  // Row numbers of the data rows (rows of one key are next to each other:
  // the statement is ordered by its keys).
  std::vector<int> rowIndex(rows.size(), -1);
  // Two rows are always there besides the data: row 0, which this method leaves unfilled, and the
  // last row for the grand totals.
  int nRows = 2;
  if (query.nVert == 0) {
    int patients = 0;
    bool first = true;
    int previous = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int person = IntOr(rows[i], "顧客ID", 0);
      // The flag is needed because the first patient's ID could equal the starting value of
      // previous.
      if (first || person != previous) ++patients;
      first = false;
      previous = person;
      rowIndex[i] = patients - 1;
    }
    nRows = patients + 2;
  } else if (query.nVert == 1) {
    // Each decade takes three rows: sex 1, sex 2 and a subtotal. A range of 20 to 40 gives three
    // blocks, so 3 * 3 + 2 = 11 rows.
    nRows = ((result.nMaxNendai - result.nMinNendai) / 10 + 1) * 3 + 2;
  } else {
    // x is the zero-based row of the current chart. Rows of one chart wait until the chart ends
    // and then all get that row. Patient A with charts 1 and 2 and patient B with chart 3 get 0, 1
    // and 3: index 2 is left for A's subtotal.
    int x = 0, patients = 0, groups = 0;
    std::vector<std::size_t> waiting;
    auto flush = [&]() {
      for (std::size_t w : waiting) rowIndex[w] = x;
      waiting.clear();
    };
    bool first = true;
    int previousPerson = 0, previousChart = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int person = IntOr(rows[i], "顧客ID", 0);
      const int chart = IntOr(rows[i], "初診ID", 0);
      if (first || person != previousPerson) {
        ++patients;
        if (patients > 1) {
          flush();
          ++groups;
          // One step goes past the finished chart and one past the subtotal row of the patient
          // before.
          x += 2;
        }
      } else if (chart != previousChart && chart > 0 && previousChart > 0) {
        flush();
        ++groups;
        x += 1;
      }
      first = false;
      previousPerson = person;
      previousChart = chart;
      waiting.push_back(i);
    }
    if (!waiting.empty()) {
      flush();
      ++groups;
    }
    // One row per chart, one subtotal per patient and the two fixed rows: three charts of two
    // patients give 7.
    nRows = groups + patients + 2;
  }
  // Columns 0 and 1 hold the labels, 2 to 13 the twelve months and 14 the row total.
  int nCols = 15;
  if (query.nHorz != 0) {
    // The years found by ReadSummaryYearsPart set the width, so they must be complete before this
    // runs: 2018 to 2020 gives three years and six columns.
    const int years = result.nYMax - result.nYMin + 1;
    nCols = years < 0 ? 3 : years + 3;
  }
  // The sums and the subtotal test below count on cells that no row fills being 0.
  result.Allocate(nRows, nCols);

  for (std::size_t i = 0; i < rows.size(); ++i) {
    const DataItemMap& row = rows[i];
    int c;
    if (query.nHorz == 0) {
      const DataItem* month = Value(row, "月");
      if (!month) continue;
      // The months are turned so that firstMonth stands in column 2. With firstMonth 4, April
      // gives 2 and March gives 13; the added 12 is for the negative remainder that C++ leaves for
      // March.
      c = ((month->GetInt() - query.firstMonth) % 12 + 12) % 12 + 2;
    } else {
      const DataItem* year = Value(row, "年");
      if (!year) continue;
      c = year->GetInt() - result.nYMin + 2;
    }
    if (c < 2 || c > nCols - 2) continue;

    int r;
    if (query.nVert == 1) {
      const DataItem* decade = Value(row, "年代");
      const DataItem* sex = Value(row, "性別");
      // Patients without a birth date or with no sex entered have no row.
      if (!decade || !sex) continue;
      const int d = decade->GetInt();
      const int s = sex->GetInt();
      if (d < 0 || d < result.nMinNendai || d > result.nMaxNendai || (s != 1 && s != 2)) continue;
      // With a lowest decade of 20, decade 30 is block 1: its rows are 4 and 5 by sex, and row 6
      // is the subtotal.
      const int block = (d - result.nMinNendai) / 10;
      const int o = 3 * block + 1;
      r = 3 * block + s;
      if (r < 1 || r > nRows - 2) continue;
      // Both sexes get their labels even when only one has a hit, so a decade with a hit shows as
      // a full pair.
      result.Cell(o, 0) = d;
      result.Cell(o + 1, 0) = d;
      result.Cell(o, 1) = 1;
      result.Cell(o + 1, 1) = 2;
    } else {
      // rowIndex counts from 0 while the data starts in row 1.
      r = rowIndex[i] + 1;
      if (r < 1 || r > nRows - 2) continue;
      result.Cell(r, 0) = IntOr(row, "顧客ID", 0);
      if (query.nVert == 2) result.Cell(r, 1) = IntOr(row, "初診ID", 0);
    }
    // Plain assignment is enough: with the year or month fixed by the filter, the group keys lead
    // to each cell at most once.
    result.Cell(r, c) = IntOr(row, "値", 0);
  }

  // The row totals come first, because the column loop below then adds up the total column along
  // with the others.
  for (int r = 1; r < nRows; ++r) {
    int sum = 0;
    for (int c = 2; c <= nCols - 2; ++c) sum += result.Cell(r, c);
    result.Cell(r, nCols - 1) = sum;
  }
  // Subtotal rows: the third row of each decade block (the decade 0 has 0 in
  // its label column too), else the rows without a patient.
  auto isSubtotal = [&](int r) { return query.nVert == 1 ? (r - 1) % 3 == 2 : result.Cell(r, 0) == 0; };
  // A subtotal row takes the sum since the one before and starts again: 3 and 4 in a patient's two
  // chart rows put 7 in the third. The grand total adds data rows only, so subtotals are not
  // counted twice.
  for (int c = 2; c < nCols; ++c) {
    int running = 0, grand = 0;
    for (int r = 1; r <= nRows - 2; ++r) {
      if (isSubtotal(r)) {
        result.Cell(r, c) = running;
        running = 0;
      } else {
        running += result.Cell(r, c);
        grand += result.Cell(r, c);
      }
    }
    result.Cell(nRows - 1, c) = grand;
  }
}

std::vector<int> CSearchView::SummaryPersonIds(const CSummaryInfo& query, const CSummaryResult& result) {
  std::vector<int> ids;
  // In a summary by decade column 0 holds decades, which must not be read as patient IDs.
  if (query.infoKind == 0 || query.nVert == 1) return ids;
  std::set<int> seen;
  for (int r = 1; r <= result.nRows - 2; ++r) {
    const int personId = result.Cell(r, 0);
    // Subtotal rows have 0 in column 0, and a patient with several charts has several rows; the
    // set keeps each ID once, in row order.
    if (personId != 0 && seen.insert(personId).second) ids.push_back(personId);
  }
  return ids;
}

void CSearchView::ReadSummaryPersons(const std::vector<int>& ids, CSummaryResult& result) {
  // The patients are read together, a few hundred per statement: one
  // statement per row made the summary of a large practice slow.
  if (ids.empty()) return;
  CPersonTable persons(m_pConnection);
  persons.GetByIDs(ids, result.persons);
  WriteTrace("[CSearchView::GetSummary] personID %zu 件\n", ids.size());
}

void CSearchView::FinishSummary(const CSummaryInfo& query, CSummaryResult& result) {
  if (query.infoKind == 0) return;
  if (query.nVert != 1) {
    CIniDovraTable charts(m_pConnection);
    for (int r = 1; r <= result.nRows - 2; ++r) {
      const int personId = result.Cell(r, 0);
      if (personId == 0) continue;
      // A patient that could not be read is only traced: the row keeps its numbers and the summary
      // still succeeds.
      if (!result.persons.count(personId)) {
        WriteTrace("[CSearchView::GetSummary] 個人情報取得失敗 personID = %d\n", personId);
        continue;
      }
      if (query.nVert != 2) continue;
      const int chartId = result.Cell(r, 1);
      // iniDovras is keyed by chart ID, so a chart already read is not fetched again.
      if (chartId == 0 || result.iniDovras.count(chartId)) continue;
      WriteTrace("[CSearchView::GetSummary] dovraID = %d\n", chartId);
      CIniDovraData chart(kRecordToFill);
      if (charts.GetByID(chartId, chart) != 0) {
        WriteTrace("[CSearchView::GetSummary] 初診カルテ取得失敗 personID = %d\n", personId);
        continue;
      }
      result.iniDovras.emplace(chartId, chart);
    }
    // For summaries by patient or chart the count is the number of patients read, so
    // ReadSummaryPersons must have run; by decade the count from EndSummaryMatrix stays.
    result.nPersonCount = static_cast<int>(result.persons.size());
  }
  result.Trace();
}
