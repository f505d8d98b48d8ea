/*
 * Keeps a chart's template values as one row in a table named after the template. Add and Save
 * take the table name from chart.templateName, so callers run IsStoredTemplate beforehand; Read
 * looks the name up by the chart's 雛型ID instead. 親ID ties the row to its chart, and Save turns
 * into Add when no such row exists.
 */
#include "ChartTemplateRow.h"

#include "DbError.h"
#include "TableBase.h"
#include "TemplateTable.h"
#include "Trace.h"

namespace {

void SetParentId(CDovraDataBase& chart, int chartId) {
  DataItem& parent = chart.templateItems["親ID"];
  // The lookup may just have created the entry, which then has no name yet.
  if (parent.name.empty()) parent.name = "親ID";
  parent.SetValue(kKindLong, chartId);
}

}  // namespace

int CChartTemplateRow::TemplateIdOf(const CDovraDataBase& chart) {
  const DataItem* item = chart.Find("雛型ID");
  return item ? item->GetInt() : 0;
}

bool CChartTemplateRow::IsStoredTemplate(CDBConnection* conn, const CDovraDataBase& chart, int kind) {
  CTemplateTable templates(conn);
  if (templates.MatchesTemplate(TemplateIdOf(chart), kind, chart.templateName)) return true;
  WriteTrace("[CChartTemplateRow::IsStoredTemplate] ▲雛型不一致 ID = %d <%s> kind = %d\n", TemplateIdOf(chart),
             chart.templateName.c_str(), kind);
  return false;
}

int CChartTemplateRow::Add(CDBConnection* conn, CDovraDataBase& chart, int chartId, std::string& errorText) {
  SetParentId(chart, chartId);
  CTableBase own(conn, chart.templateName);
  const int code = own.Add(chart.templateItems);
  if (code != 0) errorText = own.GetLastErrorText();
  return code;
}

int CChartTemplateRow::Save(CDBConnection* conn, CDovraDataBase& chart, int chartId, std::string& errorText) {
  CTableBase own(conn, chart.templateName);
  int code = own.Update("親ID=" + std::to_string(chartId), chart.templateItems);
  // Just the not-found code leads to an insert; other failures go back with their text, so a
  // failed update cannot leave a second row.
  if (code == CTableBase::ERR_TABLE_UPDATE_RECORD_NOTFOUND) {
    WriteTrace("[CChartTemplateRow::Save] 雛型データなし: 追加 <%s> 親ID = %d\n", chart.templateName.c_str(), chartId);
    return Add(conn, chart, chartId, errorText);
  }
  if (code != 0) errorText = own.GetLastErrorText();
  return code;
}

void CChartTemplateRow::Read(CDBConnection* conn, CDovraDataBase& chart, int chartId) {
  const int templateId = TemplateIdOf(chart);
  if (templateId <= 0) return;
  try {
    CTemplateTable templates(conn);
    CTemplate templ;
    if (templates.GetTemplate(templateId, templ) != 0 || templ.name.empty()) return;
    CTableBase own(conn, templ.name);
    std::vector<DataItemMap> rows;
    if (own.Select("親ID=" + std::to_string(chartId), "ID", rows) != 0) return;
    if (!rows.empty()) {
      for (const auto& [key, item] : rows.front().items) {
        // NULL columns are skipped, so an item taken from the row has a stored value.
        if (item.value.vt == kKindNull) continue;
        chart.templateItems[key] = item;
        chart.templateItems.nameList.push_back(key);
      }
    }
    // Set even when the chart has no row yet, so a later Save knows which table to add it to.
    chart.templateName = templ.name;
  } catch (const CDbError& e) {
    // A template table dropped by hand: the chart is still read, without its values.
    WriteTrace("[CChartTemplateRow::Read] *** Com ERROR ***[%s]\n", e.what());
  }
}
