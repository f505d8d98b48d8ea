// The row a record (a patient, a first-visit or a return-visit chart) keeps
// in its template's own table: the template's item values, linked to the
// record by 親ID. The patient table and both chart tables write and check it
// the same way.
#pragma once

#include <string>

#include "DBConnection.h"
#include "DovraDataBase.h"

class CTemplateRow {
 public:
  // The record's template ID (its item 雛型ID; 0 when it has none).
  static int TemplateIdOf(const DataItemMap& record);
  // Whether the record's template name is the stored name of its template ID
  // with that kind (CTemplate::Kind): only then may it name a table.
  static bool IsStoredTemplate(CDBConnection* conn, const CDovraDataBase& record, int kind);
  // Adds the template items as the record's row (親ID := ownerId).
  static int Add(CDBConnection* conn, CDovraDataBase& record, int ownerId, std::string& errorText);
  // Writes the template items into the record's row (親ID := ownerId); a
  // record whose row was never written gets it now, so that saving does not
  // fail for ever.
  static int Save(CDBConnection* conn, CDovraDataBase& record, int ownerId, std::string& errorText);
  // Reads the template's name and the values of a chart's row into the
  // chart. A missing template, table or row leaves them empty.
  static void Read(CDBConnection* conn, CDovraDataBase& chart, int chartId);
};
