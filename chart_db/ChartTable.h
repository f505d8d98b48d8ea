// What the two chart tables (初診カルテ and カルテ) do the same way around
// their own rows: error keeping, the template check, ordered reads and the
// search's join query.
#pragma once

#include <string>
#include <vector>

#include "DovraDataBase.h"
#include "TableBase.h"

class CChartTable : public CTableBase {
 public:
  using CTableBase::CTableBase;

 protected:
  // Keeps the code (and the text, when one is given) as the last error.
  int Fail(int code, const std::string& text = std::string());
  // Whether the chart brings template values (a template ID and name). The
  // template name becomes a table name: only a stored template of the kind
  // (CTemplate::Kind) may give it; any other is failCode with "(雛型不一致)".
  int CheckTemplate(const CDovraDataBase& chart, int kind, int failCode, bool& withTemplate);
  // Rows of this table; the order is a column of it with ASC or DESC, else 17.
  // params: the values of the where text's parameters (?N takes params[N-1]).
  template <class Chart>
  int ReadList(const std::string& where, const std::string& order, std::vector<Chart>& charts,
               const char* caller, const std::vector<SqlValue>& params = {});
  // "ID IN(...)" of the IDs.
  static std::string IdListWhere(const std::vector<int>& ids);
  // The search's join query; the order names a column of the alias.
  static std::string JoinQuery(const std::string& columns, const std::string& tables, const std::string& where,
                               const std::string& alias, const std::string& order);

 private:
  int ReadRows(const std::string& where, const std::string& order, std::vector<DataItemMap>& rows,
               const char* caller, const std::vector<SqlValue>& params);
};

template <class Chart>
int CChartTable::ReadList(const std::string& where, const std::string& order, std::vector<Chart>& charts,
                          const char* caller, const std::vector<SqlValue>& params) {
  charts.clear();
  std::vector<DataItemMap> rows;
  const int code = ReadRows(where, order, rows, caller, params);
  if (code != 0) return code;
  for (const DataItemMap& row : rows) charts.emplace_back(row);
  return 0;
}
