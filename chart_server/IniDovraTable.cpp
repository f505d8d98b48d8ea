/*
 * Stores and reads first-visit charts, each spread over the chart row, a visit row of kind 1 that
 * carries its fees, and an optional template row. Adding, updating and deleting work inside one
 * transaction, and Commit is reached only when the steps before it have returned 0. GetByID and
 * Select put the parts together again through Complete, while ReadList and its callers return the
 * bare chart rows. A database exception in a writing method is noted, traced and thrown on, so
 * callers have to expect both result codes and CDbError.
 */
#include "IniDovraTable.h"

#include "ChartTemplateRow.h"
#include "DbError.h"
#include "DovraTable.h"
#include "OrderCheck.h"
#include "TableErrors.h"
#include "Template.h"
#include "Trace.h"

namespace {

// These names serve both as items of feeItems and as columns of the visit row: FirstVisitRow
// writes by them and Complete reads by them.
const char* const kFeeNames[] = {"治療代", "往診料", "雑費"};

// A copy of the item under another name (type, value and caption kept).
DataItem Renamed(const DataItem& item, const std::string& name) {
  DataItem copy = item;
  copy.name = name;
  return copy;
}

// Keeps the item map and the name list in step. The name is appended without a look for
// duplicates, so put each name once per record.
void PutItem(DataItemMap& record, const DataItem& item) {
  record.items[item.name] = item;
  record.nameList.push_back(item.name);
}

DataItem LongItem(const std::string& name, int value) {
  DataItem item(name, kKindLong);
  item.SetValue(kKindLong, value);
  return item;
}

// The visit row of kind 1 that carries the first visit's own fees.
DataItemMap FirstVisitRow(const CIniDovraData& chart, int chartId, bool withPatientAndTemplate) {
  DataItemMap row;
  DataItem kind("種類", kKindShort);
  kind.SetValue(kKindShort, 1);
  PutItem(row, kind);
  PutItem(row, LongItem("初診ID", chartId));
  // An update passes false, so that the visit row's patient and template columns are not part of
  // what it writes.
  if (withPatientAndTemplate) {
    if (const DataItem* patient = chart.Find("顧客ID")) PutItem(row, Renamed(*patient, "顧客ID"));
    PutItem(row, LongItem("雛型ID", 0));
  }
  // The chart's first-visit date becomes the visit's own date under another column name. A date or
  // fee the chart lacks is left out of the row, not put in as empty.
  if (const DataItem* date = chart.Find("初診日")) PutItem(row, Renamed(*date, "診療日"));
  for (const char* fee : kFeeNames)
    if (const DataItem* item = chart.feeItems.Find(fee)) PutItem(row, Renamed(*item, fee));
  return row;
}

// Both places have to be cleared, or the name list would still name an item that is gone. An
// absent name does no harm.
void RemoveItem(DataItemMap& record, const std::string& name) {
  record.items.erase(name);
  std::erase(record.nameList, name);
}

}  // namespace

// Made without a connection; the data manager's member starts this way and is bound by ConnectTo.
CIniDovraTable::CIniDovraTable() { SetTableName(kTableName); }

CIniDovraTable::CIniDovraTable(CDBConnection* conn) : CTableBase(conn, kTableName) {
  SetCounterTableName(kCounterTableName);
}

// An empty text leaves m_strError alone, so a message the base class has already set for the
// failed call survives.
int CIniDovraTable::Fail(int code, const std::string& text) {
  m_nError = code;
  if (!text.empty()) m_strError = text;
  return code;
}

// With id null or -1 the new ID comes from the counter; any other value is stored as the chart's
// own ID. The caller's id is written only after the commit. The chart itself is changed on the
// way, since its 初診料 item is taken out.
int CIniDovraTable::AddWithID(CIniDovraData& chart, int* id) {
  m_nError = 0;
  m_strError.clear();
  // A template row is written only with both an ID above 0 and a template name; otherwise the
  // chart is stored without one.
  const int templateId = CChartTemplateRow::TemplateIdOf(chart);
  const bool withTemplate = templateId > 0 && !chart.templateName.empty();
  // The template name becomes a table name: only a stored first-visit template's own name may.
  if (withTemplate && !CChartTemplateRow::IsStoredTemplate(m_pConnection, chart, CTemplate::kIniDovra))
    return Fail(kErrAddFailed, "(雛型不一致)");
  try {
    CTransaction tx(Conn());
    // The text has to be read before the item is removed. The fee does not go into the chart row
    // but, further down, into the template row.
    const std::string feeText = chart.ItemText("初診料");
    RemoveItem(chart, "初診料");

    const int requested = id ? *id : -1;
    int newId = requested;
    int code = CTableBase::AddWithID(chart, &newId);
    if (code != 0) return Fail(code);

    // Needs newId, so the chart row has to be inserted first.
    CDovraData visit(FirstVisitRow(chart, newId, true));
    // A chart stored with its own ID gives its visit row the complement of
    // that ID, which no counter ever hands out.
    int visitId = requested == -1 ? -1 : ~requested;
    // For example, a chart stored under ID 7 gets visit ID -8, since ~7 is -8; with -1 the visit
    // gets a counter ID too.
    CDovraTable visits(m_pConnection);
    code = visits.AddWithID(visit, &visitId);
    // The message sits in the separate visits object and has to be carried over into this one.
    if (code != 0) return Fail(code, visits.GetLastErrorText());

    if (withTemplate) {
      if (!feeText.empty()) {
        // The index operator may have just created this item, in which case it has no name yet.
        DataItem& fee = chart.templateItems["初診料"];
        if (fee.name.empty()) fee.name = "初診料";
        fee.SetValue(kKindLong, LeadingInt(feeText));
      }
      std::string text;
      code = CChartTemplateRow::Add(m_pConnection, chart, newId, text);
      if (code != 0) return Fail(code, text);
    }
    tx.Commit();
    if (id) *id = newId;
  } catch (const CDbError& e) {
    m_strError = e.what();
    WriteTrace("[CIniDovraTable::AddWithID] *** Com ERROR ***[%s]\n", e.what());
    throw;
  }
  return 0;
}

// The chart has to carry its ID, which also finds the visit row. Unlike AddWithID, this leaves 初診料
// in the chart.
int CIniDovraTable::Update(CIniDovraData& chart) {
  m_nError = 0;
  m_strError.clear();
  WriteTrace("[CIniDovraTable::Update] △初診カルテテーブル更新\n");
  const bool withTemplate = CChartTemplateRow::TemplateIdOf(chart) > 0 && !chart.templateName.empty();
  if (withTemplate && !CChartTemplateRow::IsStoredTemplate(m_pConnection, chart, CTemplate::kIniDovra))
    return Fail(kErrUpdateFailed, "(雛型不一致)");
  try {
    CTransaction tx(Conn());
    int code = CTableBase::Update(static_cast<DataItemMap&>(chart));
    if (code != 0) return Fail(code);

    const int chartId = chart["ID"].GetInt();
    DataItemMap visit = FirstVisitRow(chart, chartId, false);
    CTableBase visits(m_pConnection, CDovraTable::kTableName);
    // For chart 12 the condition is "初診ID=12 AND 種類=1", so visits of another kind that belong to
    // the same chart stay as they are.
    code = visits.Update("初診ID=" + std::to_string(chartId) + " AND 種類=1", visit);
    if (code != 0) return Fail(code, visits.GetLastErrorText());

    if (withTemplate) {
      std::string text;
      code = CChartTemplateRow::Save(m_pConnection, chart, chartId, text);
      if (code != 0) return Fail(code, text);
    }
    tx.Commit();
  } catch (const CDbError& e) {
    m_strError = e.what();
    WriteTrace("[CIniDovraTable::Update] *** Com ERROR ***[%s]\n", e.what());
    throw;
  }
  return 0;
}

// Removes the visits of every kind that point to this chart, then the chart, so that no visit is
// left pointing to a missing one.
int CIniDovraTable::Delete(int id) {
  m_nError = 0;
  m_strError.clear();
  try {
    CTransaction tx(Conn());
    CTableBase visits(m_pConnection, CDovraTable::kTableName);
    int code = visits.Delete("初診ID = " + std::to_string(id));
    if (code != 0) return Fail(code, visits.GetLastErrorText());
    code = CTableBase::Delete(id);
    if (code != 0) return Fail(code);
    tx.Commit();
  } catch (const CDbError& e) {
    m_strError = e.what();
    WriteTrace("[CIniDovraTable::Delete] *** Com ERROR ***[%s]\n", e.what());
    throw;
  }
  return 0;
}

int CIniDovraTable::DeleteByPerson(int personId, int) {
  m_nError = 0;
  m_strError.clear();
  try {
    CTransaction tx(Conn());
    // The charts have to be listed before anything is deleted, because their IDs are the only way
    // here to their visits. A person without charts passes through the loop untouched.
    std::vector<CIniDovraData> charts;
    int code = GetByPerson(personId, "", charts);
    if (code != 0) return Fail(code);
    for (const CIniDovraData& chart : charts) {
      CDovraTable visits(m_pConnection);
      const DataItem* idItem = chart.Find("ID");
      code = visits.DeleteByIniDovra(idItem ? idItem->GetInt() : 0);
      if (code != 0) return Fail(code, visits.GetLastErrorText());
    }
    code = CTableBase::Delete("顧客ID=" + std::to_string(personId));
    if (code != 0) return Fail(code);
    tx.Commit();
  } catch (const CDbError& e) {
    m_strError = e.what();
    WriteTrace("[CIniDovraTable::DeleteByPerson] *** Com ERROR ***[%s]\n", e.what());
    throw;
  }
  return 0;
}

// The record may be one that was used before, so old items and fees are cleared first. When the
// chart is not read, the code goes back at once and Complete is not run.
int CIniDovraTable::GetByID(int id, CIniDovraData& chart) {
  m_nError = 0;
  m_strError.clear();
  chart.Clear();
  chart.feeItems.Clear();
  const int code = Get(id, chart);
  if (code != 0) return code;
  Complete(chart);
  return 0;
}

// Adds the fees and the template data to a chart row already read. A database error while reading
// the visit is only traced, so the chart is still delivered, with empty fees.
void CIniDovraTable::Complete(CIniDovraData& chart) {
  const DataItem* idItem = chart.Find("ID");
  const int chartId = idItem ? idItem->GetInt() : 0;
  CDovraData first;
  try {
    CDovraTable visits(m_pConnection);
    visits.GetFirstVisitRecord(chartId, first);
  } catch (const CDbError& e) {
    WriteTrace("[CIniDovraTable::Complete] *** Com ERROR ***[%s]\n", e.what());
  }
  for (const char* fee : kFeeNames) {
    const DataItem* item = first.items.empty() ? nullptr : first.Find(fee);
    // Each fee name gets an item, an empty one if the visit has none, so readers need not test for
    // it.
    chart.feeItems[fee] = item ? Renamed(*item, fee) : DataItem(fee, kKindLong);
  }
  CChartTemplateRow::Read(m_pConnection, chart, chartId);
}

// The order text is checked against the table's real columns, and only the rebuilt sqlOrder
// reaches the query; a refused order ends with kErrSearchFailed. The where text is used as given,
// and the callers here build it from numbers alone.
int CIniDovraTable::ReadList(const std::string& where, const std::string& order, std::vector<CIniDovraData>& charts) {
  m_nError = 0;
  m_strError.clear();
  charts.clear();
  std::vector<DataItem> columns;
  GetTableColumns(columns);
  std::string sqlOrder;
  if (!MakeColumnOrder(order, columns, sqlOrder)) {
    WriteTrace("[CIniDovraTable::ReadList] ▲並び順拒否 <%s>\n", order.c_str());
    return Fail(kErrSearchFailed, "(並び順)");
  }
  std::vector<DataItemMap> rows;
  const int code = CTableBase::Select(where, sqlOrder, rows);
  if (code != 0) return code;
  for (const DataItemMap& row : rows) charts.emplace_back(row);
  return 0;
}

int CIniDovraTable::GetList(const std::vector<int>& ids, const std::string& order,
                            std::vector<CIniDovraData>& charts) {
  std::string list;
  // IDs 3 and 5 give "ID IN(3,5)".
  for (int id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
  return ReadList("ID IN(" + list + ")", order, charts);
}

int CIniDovraTable::GetByPerson(int personId, const std::string& order, std::vector<CIniDovraData>& charts) {
  return ReadList("顧客ID=" + std::to_string(personId), order, charts);
}

// The caller supplies the parts of the query. Its tables text has to give the chart table the
// alias i, because an order of "ID" becomes "ORDER BY i.ID", and only the first column of a longer
// order gets that prefix. DISTINCT merges equal rows that a join may produce.
int CIniDovraTable::Select(const std::string& columns, const std::string& tables, const std::string& where,
                           const std::string& order, std::vector<CIniDovraData>& charts) {
  m_nError = 0;
  m_strError.clear();
  charts.clear();
  std::string sql = "SELECT DISTINCT " + columns + " FROM " + tables;
  if (!where.empty()) sql += " WHERE " + where;
  if (!order.empty()) sql += " ORDER BY i." + order;
  WriteTrace("[CIniDovraTable::Select] ★1 初診カルテ検索SQL...\n     %s\n", sql.c_str());
  std::vector<DataItemMap> rows;
  const int code = CTableBase::Select(sql, rows);
  if (code != 0) return code;
  for (const DataItemMap& row : rows) {
    CIniDovraData chart(row);
    // Looks up the visit by the row's ID, so the selected columns have to include it. This costs
    // further reads for each chart found.
    Complete(chart);
    charts.push_back(std::move(chart));
  }
  return 0;
}
