/*
 * Reads and writes the patient rows of 個人情報 together with the row each patient may have in its
 * template's own table. Adding, changing and deleting run inside InTransaction, so the rows of one
 * patient change together. Reading fetches the main row first and then lays the stored template
 * values over a copy of the template's item list. Lists and searches take column names and orders
 * as text, so these are checked against the table's real columns before they enter a statement.
 * The public operations begin by clearing m_nError and m_strError, which afterwards describe the
 * last call alone.
 */
#include "PersonTable.h"

#include <algorithm>

#include "DbError.h"
#include "OrderCheck.h"
#include "TableErrors.h"
#include "TemplateRow.h"
#include "TemplateTable.h"
#include "Trace.h"

namespace {

bool IsTelephoneColumn(const std::string& column) { return column == "電話番号" || column == "電話番号２"; }

// Drops the ASCII hyphen only: "03-1234" becomes "031234". Spaces, brackets and full-width hyphens
// stay and still count in the comparison.
std::string WithoutHyphens(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '-') out += c;
  return out;
}


// The code of TableExists is not looked at. Because exists starts at 0, a lookup that leaves it
// untouched counts as "no table".
bool HasTable(CDBConnection* conn, const std::string& name) {
  CTableBase t(conn);
  int exists = 0;
  t.TableExists(name, &exists);
  return exists != 0;
}

}  // namespace

CPersonTable::CPersonTable() : CTableBase(nullptr, kTableName) {}

CPersonTable::CPersonTable(CDBConnection* conn, std::string tableName) : CTableBase(conn, std::move(tableName)) {}

// The caller chooses the code to report, kErrAddFailed or kErrUpdateFailed. Both callers ask
// before their transaction opens, so a refusal has written nothing.
bool CPersonTable::CheckTemplate(const CPerson& person, int refusal) {
  // The name becomes a table name: only a stored patient template's own name may.
  if (CTemplateRow::IsStoredTemplate(m_pConnection, person, CTemplate::kPerson)) return true;
  m_nError = refusal;
  m_strError = "(雛型不一致)";
  return false;
}

// Works on newId, a local copy, and writes *id back only after the whole transaction succeeded. A
// null id behaves like -1 and the new ID is simply not reported.
int CPersonTable::AddWithID(CPerson& person, int* id) {
  m_nError = 0;
  m_strError.clear();
  const bool withTemplate = CTemplateRow::TemplateIdOf(person) > 0;
  if (withTemplate && !CheckTemplate(person, kErrAddFailed)) return m_nError;
  int newId = id ? *id : -1;
  const int result = InTransaction("CPersonTable::AddWithID", [&] {
    // The main row has to come first: newId goes in as -1 or the wanted ID and comes out as the ID
    // used, which the template row needs for its link to the patient.
    int code = CTableBase::AddWithID(person, &newId);
    if (code != 0) {
      m_nError = code;
      return code;
    }
    if (withTemplate) {
      code = CTemplateRow::Add(m_pConnection, person, newId, m_strError);
      if (code != 0) {
        m_nError = code;
        return code;
      }
    }
    return 0;
  });
  if (result == 0 && id) *id = newId;
  return result;
}

int CPersonTable::Update(CPerson& person) {
  m_nError = 0;
  m_strError.clear();
  // With one template item or none, both the check and the save of the template row are skipped,
  // and the stored template row stays as it was.
  const bool withTemplate = CTemplateRow::TemplateIdOf(person) > 0 && person.templateItems.items.size() > 1;
  if (withTemplate && !CheckTemplate(person, kErrUpdateFailed)) return m_nError;
  return InTransaction("CPersonTable::Update", [&] {
    int code = CTableBase::Update(static_cast<DataItemMap&>(person));
    if (code != 0) {
      m_nError = code;
      return code;
    }
    if (withTemplate) {
      code = CTemplateRow::Save(m_pConnection, person, person["ID"].GetInt(), m_strError);
      if (code != 0) {
        m_nError = code;
        return code;
      }
    }
    return 0;
  });
}

// Used when no chart deleter is set. Without a table 初診カルテ there is nothing to delete, and カルテ is
// left alone because its rows are found through that table.
void CPersonTable::DeleteChartsDirectly(int id) {
  const std::string personId = std::to_string(id);
  if (!HasTable(m_pConnection, "初診カルテ")) return;
  if (HasTable(m_pConnection, "カルテ")) {
    CTableBase visits(m_pConnection, "カルテ");
    // Visits go before charts because the subquery finds them through the patient's rows in 初診カルテ.
    // With the charts gone first it would match nothing and the visits would stay behind.
    visits.Delete("\"初診ID\" IN (SELECT \"ID\" FROM \"初診カルテ\" WHERE \"顧客ID\"=" + personId + ")");
  }
  CTableBase charts(m_pConnection, "初診カルテ");
  charts.Delete("\"顧客ID\"=" + personId);
}

int CPersonTable::Delete(int id) {
  m_nError = 0;
  m_strError.clear();
  return InTransaction("CPersonTable::Delete", [&] {
    DataItemMap row;
    // The template ID is read while the row still exists, since only that row tells which template
    // table holds the patient's values. If the read fails, 0 skips the template step further down.
    const int templateId = Get(id, row) == 0 ? CTemplateRow::TemplateIdOf(row) : 0;
    // The read above may have left a code, which must not pass for the result of the deletion.
    m_nError = 0;
    // The deleter runs inside this transaction, before the patient's own row is touched. Its code
    // and text become this object's error, and a non-zero code ends the work here.
    if (m_chartDeleter) {
      std::string text;
      const int code = m_chartDeleter(id, text);
      if (code != 0) {
        m_strError = text;
        m_nError = code;
        return code;
      }
    } else {
      DeleteChartsDirectly(id);
    }
    // The template row goes with the patient, so that a later patient given
    // the same ID never shows it.
    if (templateId > 0) {
      CTemplateTable templates(m_pConnection);
      CTemplate templ;
      // A template that cannot be read, has no name or has no table is passed over, and the
      // patient is still deleted.
      if (templates.GetTemplate(templateId, templ) == 0 && !templ.name.empty() &&
          HasTable(m_pConnection, templ.name)) {
        CTableBase own(m_pConnection, templ.name);
        own.Delete("親ID=" + std::to_string(id));
      }
    }
    m_nError = CTableBase::Delete(id);
    return m_nError;
  });
}

// The main row decides the result. When the template cannot be read, the patient is still returned
// with code 0, and only m_strError tells of the problem.
int CPersonTable::GetByID(int id, CPerson& person) {
  m_nError = 0;
  m_strError.clear();
  person.Clear();
  const int code = Get(id, person);
  if (code != 0) return code;
  m_nError = 0;
  std::map<int, TemplateRead> templates;
  AddTemplateItems(id, person, templates);
  return 0;
}

int CPersonTable::GetByIDs(const std::vector<int>& ids, std::map<int, CPerson>& persons) {
  m_nError = 0;
  m_strError.clear();
  // Within SQLite's default limit of bound values per statement.
  constexpr std::size_t kIdsPerStatement = 500;
  std::map<int, TemplateRead> templates;
  // 1,200 IDs are read as batches of 500, 500 and 200. An empty list runs no statement and returns
  // 0.
  for (std::size_t first = 0; first < ids.size(); first += kIdsPerStatement) {
    const std::size_t count = std::min(kIdsPerStatement, ids.size() - first);
    std::string sql = "SELECT * FROM " + TableIdent() + " WHERE ID IN (";
    std::vector<SqlValue> params;
    params.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      // Three IDs give "?1,?2,?3". The numbering restarts with each batch because sql and params
      // are built anew.
      sql += (i ? ",?" : "?") + std::to_string(i + 1);
      params.emplace_back(std::int64_t{ids[first + i]});
    }
    sql += ")";
    // The batch is collected first, so that the recordset is already gone when AddTemplateItems
    // runs its own statements below.
    std::vector<std::pair<int, CPerson>> read;
    try {
      CRecordset rs = Conn().Execute(sql, params);
      if (!rs.IsOpen()) {
        m_strError = "(データ取得)";
        m_nError = ERR_NO_RECORDSET;
        return m_nError;
      }
      for (; !rs.IsEOF(); rs.MoveNext()) {
        CPerson person(kRecordToFill);
        person.Clear();
        person.name.clear();
        person.nameList.clear();
        FillRecord(rs, person, true, true);
        const DataItem* idItem = person.Find("ID");
        if (idItem) read.emplace_back(idItem->GetInt(), std::move(person));
      }
    } catch (const CDbError& e) {
      WriteTrace("[CPersonTable::GetByIDs] *** Com ERROR ***%s \n", e.what());
      throw;
    }
    for (auto& [id, person] : read) {
      AddTemplateItems(id, person, templates);
      // persons is not cleared on entry. An ID already in the map is replaced by the row just
      // read, and patients of finished batches stay in it if a later batch fails.
      persons.insert_or_assign(id, std::move(person));
    }
  }
  m_nError = 0;
  return 0;
}

const CPersonTable::TemplateRead& CPersonTable::ReadTemplate(int templateId, std::map<int, TemplateRead>& cache) {
  const auto found = cache.find(templateId);
  if (found != cache.end()) return found->second;
  // The entry is made before the read, so a failed read is remembered too and not repeated for the
  // next patient. The returned reference stays valid while the cache grows, because std::map does
  // not move its elements.
  TemplateRead& t = cache[templateId];
  CTemplateTable templates(m_pConnection);
  if (templates.GetTemplate(templateId, t.templ) != 0) {
    t.error = templates.GetLastErrorText();
    return t;
  }
  t.read = true;
  t.hasTable = !t.templ.name.empty() && HasTable(m_pConnection, t.templ.name);
  return t;
}

void CPersonTable::AddTemplateItems(int id, CPerson& person, std::map<int, TemplateRead>& cache) {
  const int templateId = CTemplateRow::TemplateIdOf(person);
  if (templateId <= 0) return;
  const TemplateRead& t = ReadTemplate(templateId, cache);
  if (!t.read) {
    m_strError = t.error;
    return;
  }
  // A copy, because the cached template is shared by the patients of one call. Writing values into
  // it would show one patient's values on the next.
  DataItemMap items = t.templ.items;
  // A template whose table is gone shows its items without values.
  if (t.hasTable) {
    CTableBase own(m_pConnection, t.templ.name);
    std::vector<DataItemMap> rows;
    // Sorted by ID, and only the first row is used below, so with several rows for one patient the
    // lowest ID counts.
    if (own.Select("親ID=?1", "ID", rows, {std::int64_t{id}}) != 0) {
      m_strError = own.GetLastErrorText();
      return;
    }
    if (!rows.empty()) {
      for (const auto& [key, value] : rows.front().items) {
        // A column without a value leaves the template's own item as it is, and a column the
        // template does not list is dropped.
        if (!value.HasValue()) continue;
        DataItem* item = items.Find(key);
        if (!item) continue;
        // Unit and position stay the template's: the screens show them.
        item->name = value.name;
        item->kind = value.kind;
        item->value = value.value;
        item->maxLength = value.maxLength;
      }
    }
  }
  person.templateName = t.templ.name;
  person.templateItems = std::move(items);
}

int CPersonTable::RefuseSearch() {
  m_nError = kErrSearchFailed;
  m_strError = "(検索条件不正)";
  return m_nError;
}

// An order cannot be a bound value, so sqlOrder is built by MakeColumnOrder from the columns the
// table really has. On false the callers return through RefuseSearch without a query.
bool CPersonTable::CheckOrder(const std::string& order, std::string& sqlOrder) {
  std::vector<DataItem> columns;
  GetTableColumns(columns);
  if (MakeColumnOrder(order, columns, sqlOrder)) return true;
  WriteTrace("[CPersonTable] ▲並び順不正 <%s>\n", order.c_str());
  return false;
}

bool CPersonTable::MatchWhere(const std::string& column, const std::string& text, std::string& where,
                              std::vector<SqlValue>& params) {
  std::vector<DataItem> columns;
  GetTableColumns(columns);
  if (!IsColumnOf(columns, column)) {
    WriteTrace("[CPersonTable] ▲検索項目不正 <%s>\n", column.c_str());
    return false;
  }
  // The search text is a bound value: a quote, or a NUL that would end the
  // statement's text, stays part of the value.
  where = QuoteSqlIdent(column) + (column == "ID" ? "=?1" : " LIKE ?1");
  // For "ID" the text is turned into a number and compared exactly. For another column the text
  // "abc" is bound as "%abc%", and an empty text as "%%", which matches every value that is not
  // NULL.
  params = {column == "ID" ? SqlValue{std::int64_t{LeadingInt(text)}} : SqlValue{"%" + text + "%"}};
  return true;
}

int CPersonTable::GetIDList(const std::string& order, std::vector<int>& ids) {
  m_nError = 0;
  m_strError.clear();
  ids.clear();
  std::string sqlOrder;
  if (!CheckOrder(order, sqlOrder)) return RefuseSearch();
  return SelectIds(std::string(), sqlOrder, ids);
}

// Telephone columns get the plain LIKE match here, hyphens included. Only FindPersons compares
// them without hyphens.
int CPersonTable::FindIDList(const std::string& column, const std::string& text, const std::string& order,
                             std::vector<int>& ids) {
  m_nError = 0;
  m_strError.clear();
  ids.clear();
  std::string where, sqlOrder;
  std::vector<SqlValue> params;
  if (!MatchWhere(column, text, where, params) || !CheckOrder(order, sqlOrder)) return RefuseSearch();
  return SelectIds(where, sqlOrder, ids, params);
}

int CPersonTable::GetAllPersons(const std::string& order, std::vector<CPerson>& persons) {
  m_nError = 0;
  m_strError.clear();
  persons.clear();
  std::string sqlOrder;
  if (!CheckOrder(order, sqlOrder)) return RefuseSearch();
  std::vector<DataItemMap> rows;
  const int code = CTableBase::Select(std::string(), sqlOrder, rows);
  // Holds the main columns only, since AddTemplateItems is not called for lists.
  for (const DataItemMap& r : rows) persons.emplace_back(r);
  return code;
}

int CPersonTable::FindPersons(const std::string& column, const std::string& text, const std::string& order,
                              std::vector<CPerson>& persons) {
  m_nError = 0;
  m_strError.clear();
  persons.clear();
  std::string where, sqlOrder;
  std::vector<SqlValue> params;
  // MatchWhere is needed for telephone columns too: its condition is replaced below, but it is
  // what checks the column name.
  if (!MatchWhere(column, text, where, params) || !CheckOrder(order, sqlOrder)) return RefuseSearch();
  std::string digits;
  const bool telephone = IsTelephoneColumn(column);
  if (telephone) {
    // Numbers are stored with or without hyphens: compare them without.
    digits = WithoutHyphens(text);
    // SQL only narrows the rows, as a number shorter than the digits cannot contain them. The loop
    // below decides: "1234-5678" gives the 8 digits "12345678", which are found in a stored
    // "03-1234-5678" once its hyphens are removed.
    const std::string col = QuoteSqlIdent(column);
    where = col + " IS NOT NULL AND LEN(" + col + ")>=" + std::to_string(digits.size());
    // The new condition has no ?1, so the value bound for LIKE must go.
    params.clear();
  }
  std::vector<DataItemMap> rows;
  const int code = CTableBase::Select(where, sqlOrder, rows, params);
  for (DataItemMap& r : rows) {
    if (telephone && WithoutHyphens(r[column].GetText()).find(digits) == std::string::npos) continue;
    persons.emplace_back(r);
  }
  return code;
}

int CPersonTable::Select(const std::string& columns, const std::string& tables, const std::string& where,
                         const std::string& order, std::vector<CPerson>& persons,
                         const std::vector<SqlValue>& params) {
  m_nError = 0;
  m_strError.clear();
  persons.clear();
  // DISTINCT keeps a patient from appearing once per matching row of a joined table, provided the
  // selected columns are the same in those rows.
  const std::string statement = "SELECT DISTINCT " + columns + " FROM " + tables + " WHERE " + where + " ORDER BY " + order;
  WriteTrace("[CPersonTable::Select] ★ 個人情報検索SQL...\n     %s\n", statement.c_str());
  CTableBase query(m_pConnection);
  std::vector<DataItemMap> rows;
  if (query.Select(statement, rows, params) != 0) return m_nError;
  for (const DataItemMap& r : rows) {
    CPerson person(r);
    const DataItem* aliased = r.Find("p.ID");
    // A join may deliver the ID under the key "p.ID". It is copied to "ID", where the rest of the
    // code looks for it.
    if (person["ID"].GetInt() == 0 && aliased) person.items["ID"] = *aliased;
    persons.push_back(std::move(person));
  }
  return m_nError;
}
