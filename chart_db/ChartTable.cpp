/*
 * Common ground for the two chart tables: failures are noted and handed back as codes, template
 * names are vetted before they serve as table names, and search statements are assembled. ReadRows
 * is the untyped half of the ReadList template, which turns its rows into chart objects. It clears
 * the last error first, so callers of ReadList need not do so.
 */
#include "ChartTable.h"

#include "TemplateRow.h"
#include "OrderCheck.h"
#include "TableErrors.h"
#include "Trace.h"

int CChartTable::Fail(int code, const std::string& text) {
  m_nError = code;
  // An empty text leaves the stored one alone, so passing on just a code keeps a message set
  // earlier.
  if (!text.empty()) m_strError = text;
  return code;
}

int CChartTable::CheckTemplate(const CDovraDataBase& chart, int kind, int failCode, bool& withTemplate) {
  withTemplate = CTemplateRow::TemplateIdOf(chart) > 0 && !chart.templateName.empty();
  if (withTemplate && !CTemplateRow::IsStoredTemplate(m_pConnection, chart, kind))
    return Fail(failCode, "(雛型不一致)");
  return 0;
}

int CChartTable::ReadRows(const std::string& where, const std::string& order, std::vector<DataItemMap>& rows,
                          const char* caller, const std::vector<SqlValue>& params) {
  m_nError = 0;
  m_strError.clear();
  std::vector<DataItem> columns;
  GetTableColumns(columns);
  std::string sqlOrder;
  if (!MakeColumnOrder(order, columns, sqlOrder)) {
    WriteTrace("[%s] ▲並び順拒否 <%s>\n", caller, order.c_str());
    return Fail(kErrSearchFailed, "(並び順)");
  }
  return CTableBase::Select(where, sqlOrder, rows, params);
}

std::string CChartTable::IdListWhere(const std::vector<int>& ids) {
  std::string list;
  // IDs 3 and 8 give "ID IN(3,8)"; the comma is left out while the list is still empty.
  for (int id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
  return "ID IN(" + list + ")";
}

std::string CChartTable::JoinQuery(const std::string& columns, const std::string& tables, const std::string& where,
                                   const std::string& alias, const std::string& order) {
  std::string sql = "SELECT DISTINCT " + columns + " FROM " + tables;
  if (!where.empty()) sql += " WHERE " + where;
  if (!order.empty()) sql += " ORDER BY " + alias + "." + order;
  return sql;
}
