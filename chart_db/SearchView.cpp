/*
 * Searches patients by checked conditions on the patient, first-visit chart and chart tables, and
 * returns one element per patient with the matching charts and visits beneath it. GetSearchList
 * hands the request to SearchAND, which folds the rows of one joined select into trees, or to
 * SearchOR, which runs a select per table and merges the results by ID. Both begin with
 * BeginRequest, which drops the table and column names remembered from the previous request, and
 * then check the requested names against the database before building SQL text. That order
 * matters, because names become part of the text while values travel separately in a parameter
 * list.
 */
#include "SearchView.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <sstream>
#include <tuple>

#include "Cp932.h"
#include "DbError.h"
#include "DovraTable.h"
#include "IniDovraTable.h"
#include "OrderCheck.h"
#include "PersonTable.h"
#include "Trace.h"

namespace {

const char* const kPersonTable = "個人情報";
const char* const kIniDovraTable = "初診カルテ";
const char* const kDovraTable = "カルテ";
const char* const kDefaultOrder = "フリガナ";

int ElapsedMs(std::chrono::steady_clock::time_point start) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// Splits at whitespace, so blank text gives an empty list. Callers test for that, or put in a
// default, before they take the first word.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A missing column reads as 0, just like a stored 0. Since 種類 0 marks a return visit below, a
// select that feeds the trees has to include that column.
int IntItem(const DataItemMap& row, const std::string& name) {
  const DataItem* item = row.Find(name);
  return item ? item->GetInt() : 0;
}

// The template tables of a list that are not in seen yet, quoted (a table
// that two lists name goes into the FROM text once).
std::vector<std::string> NewTemplateTables(const CConditions& list, std::set<std::string>& seen) {
  std::vector<std::string> names, quoted;
  // The set holds unbracketed names, so a table written with and without brackets counts as one,
  // while the returned text uses the quoted form.
  list.GetTemplateTables(names);
  for (const std::string& n : names)
    if (seen.insert(UnbracketSqlName(n)).second) quoted.push_back(QuoteSqlIdent(n));
  return quoted;
}

void AddTemplateTables(const CConditions& list, std::set<std::string>& seen, std::string& tables) {
  for (const std::string& q : NewTemplateTables(list, seen)) tables = AppendWithComma(tables, q);
}

// Brings numbers and dates to one scale, so that two values of different non-text kinds can still
// be compared.
double SortValue(const DataItem& item) {
  switch (item.kind) {
    case kKindFloat: return item.GetFloat();
    case kKindDouble: return item.value.Double();
    case kKindDate: return item.GetDate().m_dt;
    default: return item.GetInt();
  }
}

bool IsTextKind(int kind) { return kind == kKindText || kind == kKindLongText || kind == kKindEmpty; }

// The ORDER BY text with its first term made an expression ("+p.フリガナ"):
// the rows come in the same order, but SQLite no longer walks the whole
// index of that column row by row to spare a sort. It finds the few matching
// rows the cheapest way it knows and sorts them.
std::string SortedNotWalked(const std::string& orderBy) { return "+" + orderBy; }

}  // namespace

// An empty side adds no comma, so a list can be built up from nothing: "" and "b" give "b", "a"
// and "" give "a".
std::string AppendWithComma(const std::string& a, const std::string& b) {
  if (b.empty()) return a;
  if (a.empty()) return b;
  return a + "," + b;
}

// No parentheses are added here. A caller that mixes AND with OR must wrap its parts first, as
// MakeConditionString does.
std::string AppendWithConnector(const std::string& a, const std::string& b, const std::string& connector) {
  if (b.empty()) return a;
  if (a.empty()) return b;
  return a + " " + connector + " " + b;
}

// Compares (has a valid date, date, ID) in descending order. Charts without a usable 初診日 go last,
// and equal dates fall back to the higher ID. For example, ID 9 without a date and IDs 3 and 5 on
// the same day come out as 5, 3, 9.
bool CompareByFirstVisitDateDesc(const CDovraTree& a, const CDovraTree& b) {
  auto key = [](const CDovraTree& t) {
    const DataItem* date = t.iniData.Find("初診日");
    const bool valid = date && date->HasValue() && date->GetDate().IsValid() && date->GetDate().m_dt >= kNullDateValue;
    const DataItem* id = t.iniData.Find("ID");
    return std::make_tuple(valid ? 1 : 0, valid ? date->GetDate().m_dt : 0.0, id ? id->GetInt() : 0);
  };
  return key(a) > key(b);
}

// Persons without a value come first in ascending order and last in descending order. If either
// value is text, both are compared as text with strcoll, whose result depends on the collation
// locale of the process.
bool ComparePersonsByItem(const CPersonTreeElem& a, const CPersonTreeElem& b, const std::string& item,
                          bool descending) {
  const DataItem* x = a.person.Find(item);
  const DataItem* y = b.person.Find(item);
  int order = 0;
  const bool hx = x && x->HasValue(), hy = y && y->HasValue();
  if (hx != hy) {
    order = hx ? 1 : -1;  // no value sorts first
  } else if (hx) {
    if (IsTextKind(x->kind) || IsTextKind(y->kind)) {
      order = std::strcoll(x->GetText().c_str(), y->GetText().c_str());
    } else {
      const double vx = SortValue(*x), vy = SortValue(*y);
      order = vx < vy ? -1 : (vx > vy ? 1 : 0);
    }
  }
  // The direction applies to the item only. Ties go by ascending ID even in a descending sort,
  // which matches the ", p.ID" term of the SQL order.
  if (order != 0) return descending ? order > 0 : order < 0;
  const DataItem* ix = a.person.Find("ID");
  const DataItem* iy = b.person.Find("ID");
  return (ix ? ix->GetInt() : 0) < (iy ? iy->GetInt() : 0);
}

// ---- names of the database ----

void CSearchView::BeginRequest() {
  // The names are read again for each request, so a table or column added between two searches is
  // found. This has to run before any check, because the checks read through m_searchTable.
  m_searchTable.SetConnection(m_pConnection);
  m_tables.clear();
  m_tablesRead = false;
  m_columns.clear();
}

// The table list is read on first use and kept for the rest of the request. The separate flag
// prevents another read even when the list came back empty. The comparison is exact, including
// case.
bool CSearchView::HasTable(const std::string& table) {
  if (!m_tablesRead) {
    m_searchTable.GetTableList(m_tables);
    m_tablesRead = true;
  }
  return !table.empty() && std::find(m_tables.begin(), m_tables.end(), table) != m_tables.end();
}

const std::vector<DataItem>& CSearchView::ColumnsOf(const std::string& table) {
  auto it = m_columns.find(table);
  if (it != m_columns.end()) return it->second;
  // The entry is created before the table is looked up, so an unknown table is remembered with no
  // columns and is not queried. The returned reference lasts only until the next BeginRequest
  // clears the map.
  std::vector<DataItem>& columns = m_columns[table];
  if (HasTable(table)) m_searchTable.GetTableColumns(table, columns);
  return columns;
}

int CSearchView::Refuse(const char* where, const std::string& what) {
  WriteTrace("[CSearchView::%s] ▲検索条件拒否 <%s>\n", where, what.c_str());
  return ERR_SEARCH;
}

// One bad condition refuses the whole list, while unchecked ones are ignored. With a template, the
// item must be a column of the template table, which also needs 親ID for the join. Without one, an
// age condition needs 生年月日 in the list's own table, and other conditions need their item there.
bool CSearchView::CheckList(const CConditions& list, const std::string& ownTable, const std::string& alias) {
  for (const CCondition& c : list.m_conditions) {
    if (!c.m_bCheck) continue;
    // An empty fragment would end up as "()" in the WHERE text, which is not valid SQL.
    if (c.MakeSql(alias).empty()) return false;
    if (!c.m_sTempl.empty()) {
      const std::string table = UnbracketSqlName(c.m_sTempl);
      if (!HasTable(table)) return false;
      const std::vector<DataItem>& columns = ColumnsOf(table);
      if (!IsColumnOf(columns, "親ID") || !IsColumnOf(columns, c.m_sItem)) return false;
    } else if (c.m_valuType == CCondition::kAge) {
      if (!IsColumnOf(ColumnsOf(ownTable), "生年月日")) return false;
    } else if (!IsColumnOf(ColumnsOf(ownTable), c.m_sItem)) {
      return false;
    }
  }
  return true;
}

bool CSearchView::CheckConditions(const CSearchConditions& conditions) {
  // The aliases p, i and k must stay the same as those in the FROM texts and MakeConditionString
  // calls of both searches.
  return CheckList(conditions.m_personConditions, kPersonTable, "p") &&
         CheckList(conditions.m_iniDovraConditions, kIniDovraTable, "i") &&
         CheckList(conditions.m_dovraConditions, kDovraTable, "k");
}

// ---- fragments ----

std::string CSearchView::MakeConditionString(const CConditions& list, int matchAny, const std::string& alias,
                                             std::vector<SqlValue>* params, bool narrowing) {
  // Joins the checked conditions into one unit: none gives "", one gives "(f1)", and two with
  // matchAny give "((f1) OR (f2))". The outer pair keeps an OR group whole when the caller adds
  // further terms with AND.
  const std::string connector = matchAny ? "OR" : "AND";
  std::string text;
  int added = 0;
  for (const CCondition& c : list.m_conditions) {
    if (!c.m_bCheck) continue;
    std::string f = c.MakeSql(alias, params);
    // SQLite's unlikely() leaves the truth value unchanged but tells the planner that the term is
    // rarely true, which favours starting from the rows it narrows down.
    if (narrowing) f = "unlikely(" + f + ")";
    // Ties the template row to its owner, for example T.親ID=p.ID. The term stays inside this
    // condition's own parentheses, so under OR it does not restrict the other conditions.
    if (!c.m_sTempl.empty())
      f += " AND " + QuoteSqlIdent(c.m_sTempl) + ".\"親ID\"=" + (alias.empty() ? std::string("ID") : alias + ".ID");
    text = AppendWithConnector(text, "(" + f + ")", connector);
    ++added;
  }
  if (added > 1) text = "(" + text + ")";
  return text;
}

std::string CSearchView::MakeTemplateTableString(const CConditions& list) {
  // The set starts empty on each call because SearchOR gives each list its own select. SearchAND
  // shares one set across its lists instead.
  std::set<std::string> seen;
  std::string joined;
  for (const std::string& q : NewTemplateTables(list, seen)) joined += (joined.empty() ? "" : ", ") + q;
  return joined;
}

// ---- search ----

int CSearchView::GetSearchList(const CSearchConditions& conditions, const std::string& order,
                               std::vector<CPersonTreeElem>& output) {
  output.clear();
  const auto start = std::chrono::steady_clock::now();
  const int code = conditions.m_bMatchAny ? SearchOR(conditions, order, output) : SearchAND(conditions, order, output);
  WriteTrace("[CSearchView::GetSearchList] 検索時間 = %d ms \n", ElapsedMs(start));
  return code;
}

namespace {

// The order text of a request as (quoted column, direction): a column of
// 個人情報, optionally followed by ASC or DESC; empty means フリガナ.
bool PersonOrder(const std::vector<DataItem>& columns, const std::string& order, std::string& column,
                 std::string& direction, std::string& plainColumn) {
  // The order becomes SQL text, so MakeColumnOrder must accept it against the real columns before
  // it is split. Blank text is replaced first, which guarantees that words[0] exists. "名前 desc"
  // gives the plain name 名前, its quoted form and the direction "DESC".
  const std::string text = Words(order).empty() ? std::string(kDefaultOrder) : order;
  std::string sql;
  if (!MakeColumnOrder(text, columns, sql)) return false;
  const std::vector<std::string> words = Words(text);
  plainColumn = words[0];
  column = QuoteSqlIdent(words[0]);
  direction = words.size() > 1 ? cp932::upperAscii(words[1]) : std::string();
  return true;
}

}  // namespace

// Tables are joined only as far as the conditions reach. Once a chart condition is active, the
// inner join drops patients without a matching chart. With patient conditions alone, the elements
// come back without charts.
int CSearchView::SearchAND(const CSearchConditions& conditions, const std::string& order,
                           std::vector<CPersonTreeElem>& output) {
  BeginRequest();
  output.clear();
  const auto start = std::chrono::steady_clock::now();
  std::string orderColumn, direction, plainColumn;
  if (!CheckConditions(conditions)) return Refuse("SearchAND", "conditions");
  if (!PersonOrder(ColumnsOf(kPersonTable), order, orderColumn, direction, plainColumn))
    return Refuse("SearchAND", order);

  const CConditions& pl = conditions.m_personConditions;
  const CConditions& il = conditions.m_iniDovraConditions;
  const CConditions& kl = conditions.m_dovraConditions;
  const bool withK = kl.HasActiveCondition();
  // A condition on カルテ also brings in 初診カルテ, because the visit rows reach the patient through
  // i.ID=k.初診ID and p.ID=i.顧客ID.
  const bool withC = il.HasActiveCondition() || withK;

  // Every value of the request goes to the statement as a bound parameter.
  std::vector<SqlValue> params;
  // The three calls append to the same params, so they must run in the order p, i, k, the order in
  // which the filter joins their texts. Swapping one without the other would pair values with the
  // wrong conditions.
  const std::string wp = MakeConditionString(pl, conditions.m_bMatchAny, "p", &params, true);
  const std::string wi = MakeConditionString(il, conditions.m_bMatchAny, "i", &params, true);
  const std::string wk = MakeConditionString(kl, conditions.m_bMatchAny, "k", &params, true);

  std::set<std::string> seen;
  std::string tables = "個人情報 p";
  AddTemplateTables(pl, seen, tables);
  if (withC) {
    tables = AppendWithComma(tables, "初診カルテ i");
    AddTemplateTables(il, seen, tables);
  }
  if (withK) {
    tables = AppendWithComma(tables, "カルテ k");
    AddTemplateTables(kl, seen, tables);
  }
  WriteTrace("[CSearchView::SearchAND] Tables = <%s>\n", tables.c_str());

  // The AS names are the keys under which the row loop reads the values, so both places must
  // change together.
  std::string items = "p.ID AS p_ID, p.名前 AS p_名前";
  if (withC) items = AppendWithComma(items, "i.ID AS i_ID,i.顧客ID AS i_顧客ID");
  if (withK) items = AppendWithComma(items, "k.ID AS k_ID,k.種類 AS k_種類");
  WriteTrace("[CSearchView::SearchAND] sItems = <%s>\n", items.c_str());

  std::string filter = AppendWithConnector(AppendWithConnector(wp, wi, "AND"), wk, "AND");
  if (withC) filter = AppendWithConnector(filter, "p.ID=i.顧客ID", "AND");
  if (withK) filter = AppendWithConnector(filter, "i.ID=k.初診ID", "AND");
  WriteTrace("[CSearchView::SearchAND] sFilter = <%s>\n", filter.c_str());

  // The IDs behind each key keep one patient's rows (and one chart's rows)
  // together even where two patients share the key.
  std::string orderBy = "p." + orderColumn + (direction.empty() ? "" : " " + direction) + ", p.ID";
  if (withC) orderBy = AppendWithComma(orderBy, "i.初診日 DESC, i.ID DESC");
  if (withK) orderBy = AppendWithComma(orderBy, "k.診療日 DESC, k.ID DESC");
  WriteTrace("[CSearchView::SearchAND] sOrderBy = <%s>\n", orderBy.c_str());

  // A DISTINCT select needs its order columns.
  std::stringstream parts(orderBy);
  // Takes the first word of each order term, which drops ASC or DESC, and adds it unless the
  // select list already contains it. p.ID is found inside "p.ID AS p_ID" and is not added again,
  // while i.初診日 is.
  for (std::string part; std::getline(parts, part, ',');) {
    const std::vector<std::string> words = Words(part);
    if (!words.empty() && items.find(words[0]) == std::string::npos) items += "," + words[0];
  }
  WriteTrace("[CSearchView::SearchAND] sItems-2 = <%s>\n", items.c_str());

  std::vector<DataItemMap> rows;
  // The plus sign is put on only here, because the split above needs the bare column names to
  // match them against the select list.
  const int code = m_searchTable.Select(tables, items, filter, SortedNotWalked(orderBy), rows, params);
  if (code != 0) {
    WriteTrace("[CSearchView::SearchAND] テーブル検索失敗 (%d)\n", code);
    return code;
  }
  WriteTrace("[CSearchView::SearchAND] (010) 検索件数 = %d\n", static_cast<int>(rows.size()));

  // One element per patient and one tree per first-visit chart, whatever
  // the order of the rows.
  std::map<int, std::size_t> elementOf;
  // Both maps hold positions rather than pointers, since the vectors may move their elements as
  // they grow.
  std::map<std::pair<int, int>, std::size_t> treeOf;
  for (const DataItemMap& row : rows) {
    const int personId = IntItem(row, "p_ID");
    // An ID of 0 means the row has no usable patient ID, so it cannot be assigned to an element.
    if (personId == 0) continue;
    auto found = elementOf.find(personId);
    if (found == elementOf.end()) {
      CPerson person;
      person["ID"].SetValue(kKindLong, personId);
      output.emplace_back(person);
      found = elementOf.emplace(personId, output.size() - 1).first;
    }
    // The reference is taken after the possible emplace_back, which could have invalidated an
    // earlier one.
    CPersonTreeElem& element = output[found->second];
    // Without chart conditions the select has no i_ID column, and the patient's element is already
    // complete.
    if (!row.Find("i_ID")) continue;
    const int iniId = IntItem(row, "i_ID");
    auto tree = treeOf.find({personId, iniId});
    if (tree == treeOf.end()) {
      element.AddChart(CDovraTree(iniId));
      tree = treeOf.emplace(std::make_pair(personId, iniId), element.charts.size() - 1).first;
    }
    // A chart of another 種類 still brings in its tree but is not listed as a visit. Rows (patient
    // 7, chart 3, visit 11, 種類 0), (7, 3, 12, 1) and (7, 4, 13, 0) give one element with chart 3
    // holding visit 11 and chart 4 holding visit 13.
    if (row.Find("k_ID") && IntItem(row, "k_種類") == 0)
      element.charts[tree->second].visits.push_back(CDovraData(IntItem(row, "k_ID")));
  }
  WriteTrace("[CSearchView::SearchAND] 検索時間 = %d ms \n", ElapsedMs(start));
  return 0;
}

// A patient is included when at least one of the three lists matches. Matching visits are first
// attached to first-visit charts, and those are then attached to patients. A failed select returns
// -1 with output still empty, while failures in the merging steps return their own code.
int CSearchView::SearchOR(const CSearchConditions& conditions, const std::string& order,
                          std::vector<CPersonTreeElem>& output) {
  BeginRequest();
  output.clear();
  std::string orderColumn, direction, plainColumn;
  if (!CheckConditions(conditions)) return Refuse("SearchOR", "conditions");
  if (!PersonOrder(ColumnsOf(kPersonTable), order, orderColumn, direction, plainColumn))
    return Refuse("SearchOR", order);
  const CConditions& pl = conditions.m_personConditions;
  const CConditions& il = conditions.m_iniDovraConditions;
  const CConditions& kl = conditions.m_dovraConditions;

  std::vector<CPerson> persons;
  // A list without active conditions has to be skipped, because its WHERE text would be empty and
  // restrict nothing.
  if (pl.HasActiveCondition()) {
    std::string tables = AppendWithComma("個人情報 p", MakeTemplateTableString(pl));
    std::string items = "p.ID, p.名前";
    const std::string orderBy = "p." + orderColumn + (direction.empty() ? "" : " " + direction) + ", p.ID";
    // The order column must be in the record as well, because it is copied into the element below
    // for the final sort.
    if (items.find("p." + orderColumn) == std::string::npos) items += ",p." + orderColumn;
    CPersonTable table(m_pConnection);
    std::vector<SqlValue> params;
    const std::string where = MakeConditionString(pl, 1, "p", &params);
    if (table.Select(items, tables, where, SortedNotWalked(orderBy), persons, params) != 0) {
      WriteTrace("[CSearchView::GetSearchList] 個人情報取得失敗\n");
      return -1;
    }
    WriteTrace("[CSearchView::SearchOR] 個人情報件数 = %d\n", static_cast<int>(persons.size()));
  }

  std::vector<CIniDovraData> charts;
  if (il.HasActiveCondition()) {
    CIniDovraTable table(m_pConnection);
    std::vector<SqlValue> params;
    const std::string where = MakeConditionString(il, 1, "i", &params);
    if (table.Select("i.ID,i.顧客ID,i.初診日", AppendWithComma("初診カルテ i", MakeTemplateTableString(il)), where,
                     "初診日 DESC", charts, params) != 0) {
      WriteTrace("[CSearchView::GetSearchList] 初診カルテ取得失敗");
      return -1;
    }
    WriteTrace("[CSearchView::SearchOR] 初診カルテ件数 = %d\n", static_cast<int>(charts.size()));
  }

  std::vector<CDovraData> visits;
  if (kl.HasActiveCondition()) {
    CDovraTable table(m_pConnection);
    std::vector<SqlValue> params;
    const std::string where = MakeConditionString(kl, 1, "k", &params);
    // MakeDovraTree needs 初診ID to find the tree and 種類 to decide whether the row is listed as a
    // visit.
    if (table.Select("k.ID,k.顧客ID,k.初診ID,k.種類,k.診療日", AppendWithComma("カルテ k", MakeTemplateTableString(kl)),
                     where, "診療日 DESC", visits, params) != 0) {
      WriteTrace("[CSearchView::GetSearchList] カルテ取得失敗");
      return -1;
    }
    WriteTrace("[CSearchView::SearchOR] カルテ件数 = %d\n", static_cast<int>(visits.size()));
  }

  std::vector<CDovraTree> trees;
  int code = MakeDovraTree(charts, visits, trees);
  if (code != 0) {
    WriteTrace("[CSearchView::GetSearchList] MakeDovraTree FAIL\n");
    return code;
  }
  WriteTrace("[CSearchView::SearchOR] カルテツリー件数 = %d\n", static_cast<int>(trees.size()));

  for (const CPerson& row : persons) {
    CPerson person;
    person["ID"].SetValue(kKindLong, IntItem(row, "ID"));
    person["名前"].SetValueFromText(kKindText, row.ItemText("名前"));
    // The order column comes along so that the answer sorts as asked.
    if (const DataItem* key = row.Find(plainColumn)) person.items[plainColumn] = *key;
    output.emplace_back(person);
  }
  WriteTrace("[CSearchView::SearchOR] 個人情報ツリー件数 = %d\n", static_cast<int>(output.size()));

  // Passes the unquoted column name, because the sort looks the item up in the person records, not
  // in SQL.
  code = MakePersonTreeINI(trees, plainColumn + (direction.empty() ? "" : " " + direction), output);
  if (code != 0) {
    WriteTrace("[CSearchView::GetSearchList] MakePersonTree FAIL\n");
    return code;
  }
  WriteTrace("[CSearchView::SearchOR] 個人情報ツリー件数 = %d\n", static_cast<int>(output.size()));
  return 0;
}

// A visit whose chart is not in charts has it loaded by ID, once per chart. With chart 3 found and
// visits pointing to charts 3 and 8, chart 8 is fetched and gets its own tree. A failed load ends
// the whole merge with that code.
int CSearchView::MakeDovraTree(const std::vector<CIniDovraData>& charts, const std::vector<CDovraData>& visits,
                               std::vector<CDovraTree>& trees) {
  trees.clear();
  std::map<int, std::size_t> treeOf;
  for (const CIniDovraData& chart : charts) {
    trees.emplace_back(chart);
    treeOf[IntItem(chart, "ID")] = trees.size() - 1;
  }
  for (const CDovraData& visit : visits) {
    const int iniId = IntItem(visit, "初診ID");
    const bool returnVisit = IntItem(visit, "種類") == 0;
    auto found = treeOf.find(iniId);
    if (found == treeOf.end()) {
      CIniDovraTable table(m_pConnection);
      CIniDovraData chart(kRecordToFill);
      const int code = table.GetByID(iniId, chart);
      if (code != 0) return code;
      trees.emplace_back(chart);
      found = treeOf.emplace(iniId, trees.size() - 1).first;
    }
    if (returnVisit) trees[found->second].visits.push_back(visit);
  }
  // Loaded charts were appended at the end, so the date order has to be restored. This must come
  // last, since it makes the positions in treeOf invalid. MakePersonTreeINI keeps this order
  // within each patient.
  std::stable_sort(trees.begin(), trees.end(), CompareByFirstVisitDateDesc);
  return 0;
}

int CSearchView::MakePersonTreeINI(const std::vector<CDovraTree>& trees, const std::string& order,
                                   std::vector<CPersonTreeElem>& output) {
  std::map<int, std::size_t> elementOf;
  // Indexes the patients already in output, so that their charts join the existing element instead
  // of creating a second one.
  for (std::size_t i = 0; i < output.size(); ++i) elementOf[IntItem(output[i].person, "ID")] = i;
  for (const CDovraTree& tree : trees) {
    const int iniId = IntItem(tree.iniData, "ID");
    const int personId = IntItem(tree.iniData, "顧客ID");
    // The copy is built from the chart's ID and its visits. The other chart fields served for
    // sorting and for finding the patient.
    CDovraTree copy(iniId);
    copy.visits = tree.visits;
    auto found = elementOf.find(personId);
    if (found == elementOf.end()) {
      CPersonTable table(m_pConnection);
      // A patient found only through a chart is loaded by ID, so the sort below has a record in
      // which to look up the order column. If that fails, output keeps what was added so far, and
      // the caller must go by the code.
      CPerson person(kRecordToFill);
      const int code = table.GetByID(personId, person);
      if (code != 0) {
        WriteTrace("[CSearchView::MakePersonTreeINI] 個人情報テーブル取得失敗 (%d)\n", code);
        return code;
      }
      output.emplace_back(person, std::vector<CDovraTree>{copy});
      elementOf[personId] = output.size() - 1;
    } else {
      output[found->second].AddChart(copy);
    }
  }
  const std::vector<std::string> words = Words(order);
  // Blank order text falls back to フリガナ, as in PersonOrder, and a missing direction means
  // ascending.
  const std::string column = words.empty() ? std::string(kDefaultOrder) : words[0];
  const bool descending = words.size() > 1 && cp932::upperAscii(words[1]) == "DESC";
  // Patients found through charts were appended after the selected ones, so the whole list is
  // sorted again in memory. The positions in elementOf no longer hold afterwards.
  std::stable_sort(output.begin(), output.end(), [&](const CPersonTreeElem& a, const CPersonTreeElem& b) {
    return ComparePersonsByItem(a, b, column, descending);
  });
  return 0;
}
