/*
 * Spreads one first-visit chart over several rows: the chart itself, a visit row of kind 1 in カルテ
 * with its fees, and a template row if a template is used. Add, update and delete handle these
 * rows inside one InTransaction call, and the visit row is found again by 初診ID and 種類=1. Complete
 * goes the other way and puts fees and template values back into a chart that has been read;
 * GetByID and Select use it. GetList and GetByPerson return the chart rows alone.
 */
#include "IniDovraTable.h"

#include "TemplateRow.h"
#include "DbError.h"
#include "DovraTable.h"
#include "TableErrors.h"
#include "Template.h"
#include "Trace.h"

namespace {

const char* const kFeeNames[] = {"治療代", "往診料", "雑費"};

// A copy of the item under another name (type, value and caption kept).
DataItem Renamed(const DataItem& item, const std::string& name) {
  DataItem copy = item;
  copy.name = name;
  return copy;
}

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
  // Needed only when the row is created; an update leaves the patient and template columns out.
  // 雛型ID 0 makes CheckTemplate in CDovraTable::AddWithID treat the visit as having no template, so
  // no second template row is written.
  if (withPatientAndTemplate) {
    if (const DataItem* patient = chart.Find("顧客ID")) PutItem(row, Renamed(*patient, "顧客ID"));
    PutItem(row, LongItem("雛型ID", 0));
  }
  // The first-visit date is stored as the visit date, which is how this row gets into
  // CDovraTable's searches by day and its date range.
  if (const DataItem* date = chart.Find("初診日")) PutItem(row, Renamed(*date, "診療日"));
  // A fee the chart does not bring is left out, so an update does not touch that column.
  for (const char* fee : kFeeNames)
    if (const DataItem* item = chart.feeItems.Find(fee)) PutItem(row, Renamed(*item, fee));
  return row;
}

void RemoveItem(DataItemMap& record, const std::string& name) {
  // An item is held in the map and listed by name, so both entries have to go; a name left in the
  // list would point to nothing.
  record.items.erase(name);
  std::erase(record.nameList, name);
}

}  // namespace

CIniDovraTable::CIniDovraTable() { SetTableName(kTableName); }

CIniDovraTable::CIniDovraTable(CDBConnection* conn) : CChartTable(conn, kTableName) {
  SetCounterTableName(kCounterTableName);
}

int CIniDovraTable::AddWithID(CIniDovraData& chart, int* id) {
  m_nError = 0;
  m_strError.clear();
  bool withTemplate = false;
  if (const int code = CheckTemplate(chart, CTemplate::kIniDovra, kErrAddFailed, withTemplate)) return code;
  const int requested = id ? *id : -1;
  int newId = requested;
  const int result = InTransaction("CIniDovraTable::AddWithID", [&] {
    // 初診料 is not written with the chart row. Its text is saved before the item is removed and goes
    // into the template row further down. The caller's own chart object loses the item too.
    const std::string feeText = chart.ItemText("初診料");
    RemoveItem(chart, "初診料");

    // The chart comes first because the visit row and the template row both refer to the ID it
    // settles.
    int code = CTableBase::AddWithID(chart, &newId);
    if (code != 0) return Fail(code);

    CDovraData visit(FirstVisitRow(chart, newId, true));
    // A chart stored with its own ID gives its visit row the complement of
    // that ID, which no counter ever hands out.
    int visitId = requested == -1 ? -1 : ~requested;
    CDovraTable visits(m_pConnection);
    code = visits.AddWithID(visit, &visitId);
    // The visit table is a separate object with its own error state, so its text has to be copied
    // over for the caller to see it.
    if (code != 0) return Fail(code, visits.GetLastErrorText());

    if (withTemplate) {
      if (!feeText.empty()) {
        // The fee is put among the template items before Add writes them, and as a number, even if
        // the chart brought it as text.
        DataItem& fee = chart.templateItems["初診料"];
        if (fee.name.empty()) fee.name = "初診料";
        fee.SetValue(kKindLong, LeadingInt(feeText));
      }
      std::string text;
      code = CTemplateRow::Add(m_pConnection, chart, newId, text);
      if (code != 0) return Fail(code, text);
    }
    return 0;
  });
  if (result == 0 && id) *id = newId;
  return result;
}

int CIniDovraTable::Update(CIniDovraData& chart) {
  m_nError = 0;
  m_strError.clear();
  WriteTrace("[CIniDovraTable::Update] △初診カルテテーブル更新\n");
  bool withTemplate = false;
  if (const int code = CheckTemplate(chart, CTemplate::kIniDovra, kErrUpdateFailed, withTemplate)) return code;
  return InTransaction("CIniDovraTable::Update", [&] {
    int code = CTableBase::Update(static_cast<DataItemMap&>(chart));
    if (code != 0) return Fail(code);

    const int chartId = chart["ID"].GetInt();
    // Carries the changed date and fees over to the visit row. False keeps the patient and 雛型ID
    // out of the update.
    DataItemMap visit = FirstVisitRow(chart, chartId, false);
    CTableBase visits(m_pConnection, CDovraTable::kTableName);
    // The visit row's own ID is not known here, so it is addressed by its chart and kind; return
    // visits of the same chart stay as they are. If no row matches, the whole update is reported
    // as failed.
    code = visits.Update("初診ID=" + std::to_string(chartId) + " AND 種類=1", visit);
    if (code != 0) return Fail(code, visits.GetLastErrorText());

    if (withTemplate) {
      std::string text;
      code = CTemplateRow::Save(m_pConnection, chart, chartId, text);
      if (code != 0) return Fail(code, text);
    }
    return 0;
  });
}

int CIniDovraTable::Delete(int id) {
  m_nError = 0;
  m_strError.clear();
  return InTransaction("CIniDovraTable::Delete", [&] {
    CTableBase visits(m_pConnection, CDovraTable::kTableName);
    // Takes the visit rows of both kinds. They go before the chart, so no step in between leaves
    // visits pointing to a deleted chart.
    int code = visits.Delete("初診ID = " + std::to_string(id));
    if (code != 0) return Fail(code, visits.GetLastErrorText());
    code = CTableBase::Delete(id);
    return code != 0 ? Fail(code) : 0;
  });
}

int CIniDovraTable::DeleteByPerson(int personId, int) {
  m_nError = 0;
  m_strError.clear();
  return InTransaction("CIniDovraTable::DeleteByPerson", [&] {
    std::vector<CIniDovraData> charts;
    // The charts have to be listed before anything is deleted, since their IDs are the only link
    // from the patient to the visit rows removed in the loop.
    int code = GetByPerson(personId, "", charts);
    if (code != 0) return Fail(code);
    for (const CIniDovraData& chart : charts) {
      CDovraTable visits(m_pConnection);
      const DataItem* idItem = chart.Find("ID");
      code = visits.DeleteByIniDovra(idItem ? idItem->GetInt() : 0);
      if (code != 0) return Fail(code, visits.GetLastErrorText());
    }
    // One statement removes the patient's chart rows, after the visits of each listed chart are
    // gone.
    code = CTableBase::Delete("顧客ID=" + std::to_string(personId));
    return code != 0 ? Fail(code) : 0;
  });
}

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

void CIniDovraTable::Complete(CIniDovraData& chart) {
  const DataItem* idItem = chart.Find("ID");
  const int chartId = idItem ? idItem->GetInt() : 0;
  CDovraData first;
  // A database error here is logged and swallowed: the chart is still returned, with fee items
  // that hold no amount.
  try {
    CDovraTable visits(m_pConnection);
    visits.GetFirstVisitRecord(chartId, first);
  } catch (const CDbError& e) {
    WriteTrace("[CIniDovraTable::Complete] *** Com ERROR ***[%s]\n", e.what());
  }
  // All three fee items exist afterwards, whatever was found. One without a stored counterpart is
  // an item of kind long with no value set, so readers can rely on the names being there.
  for (const char* fee : kFeeNames) {
    const DataItem* item = first.items.empty() ? nullptr : first.Find(fee);
    chart.feeItems[fee] = item ? Renamed(*item, fee) : DataItem(fee, kKindLong);
  }
  CTemplateRow::Read(m_pConnection, chart, chartId);
}

int CIniDovraTable::GetList(const std::vector<int>& ids, const std::string& order,
                            std::vector<CIniDovraData>& charts) {
  // ReadList does not call Complete, so these charts come without fees and template values; use
  // GetByID when they are needed.
  return ReadList(IdListWhere(ids), order, charts, "CIniDovraTable::ReadList");
}

int CIniDovraTable::GetByPerson(int personId, const std::string& order, std::vector<CIniDovraData>& charts) {
  return ReadList("顧客ID=?1", order, charts, "CIniDovraTable::ReadList", {std::int64_t{personId}});
}

int CIniDovraTable::Select(const std::string& columns, const std::string& tables, const std::string& where,
                           const std::string& order, std::vector<CIniDovraData>& charts,
                           const std::vector<SqlValue>& params) {
  m_nError = 0;
  m_strError.clear();
  charts.clear();
  // The order is tied to the alias i, so the tables text has to use that alias for 初診カルテ.
  const std::string sql = JoinQuery(columns, tables, where, "i", order);
  WriteTrace("[CIniDovraTable::Select] ★1 初診カルテ検索SQL...\n     %s\n", sql.c_str());
  std::vector<DataItemMap> rows;
  const int code = CTableBase::Select(sql, rows, params);
  if (code != 0) return code;
  for (const DataItemMap& row : rows) {
    CIniDovraData chart(row);
    // Complete looks up the visit row by the chart's ID and the template by its 雛型ID, so the
    // selected columns must include both for fees and template values to appear. It runs further
    // queries for each chart found, which makes wide searches slower than GetList.
    Complete(chart);
    charts.push_back(std::move(chart));
  }
  return 0;
}
