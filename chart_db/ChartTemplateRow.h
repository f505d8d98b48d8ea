// The row a chart keeps in its template's own table: the template's item
// values, linked to the chart by 親ID. Both chart tables write and read it
// the same way.
#pragma once

#include <string>

#include "DBConnection.h"
#include "DovraDataBase.h"

class CChartTemplateRow {
 public:
  // The chart's template ID (its item 雛型ID; 0 when it has none).
  static int TemplateIdOf(const CDovraDataBase& chart);
  // Whether the chart's template name is the stored name of its template ID
  // with that kind (CTemplate::Kind): only then may it name a table.
  static bool IsStoredTemplate(CDBConnection* conn, const CDovraDataBase& chart, int kind);
  // Adds the template items as the chart's row (親ID := chartId).
  static int Add(CDBConnection* conn, CDovraDataBase& chart, int chartId, std::string& errorText);
  // Writes the template items into the chart's row; a chart whose row was
  // never written gets it now, so that saving does not fail for ever.
  static int Save(CDBConnection* conn, CDovraDataBase& chart, int chartId, std::string& errorText);
  // Reads the template's name and the values of the chart's row into the
  // chart. A missing template, table or row leaves them empty.
  static void Read(CDBConnection* conn, CDovraDataBase& chart, int chartId);
};
