// The print-template requests ("PRNTMPL." verbs): the layouts of postcards,
// cards and receipts, each a row of its kind's layout table.
#pragma once

#include <string>
#include <vector>

#include "DataItemMap.h"
#include "RequestBase.h"

// The name of a kind of printed matter, 4 to 13 ("はがき表面雛型" ...);
// empty for any other number.
std::string GetPrintKindName(int kind);

class CPrintTemplateRequest : public CRequestBase {
 public:
  explicit CPrintTemplateRequest(CClientSocket& socket) : CRequestBase(socket) {}

  // The print templates of a kind (-1: of every kind).
  int GetList(int kind, std::vector<DataItemMap>& list);
  // The edit-item definitions of a kind.
  int GetDefault(int kind, std::vector<DataItemMap>& list);
  // The edit-item definitions of the template's kind.
  int Get(int id, std::vector<DataItemMap>& list);
  // The template's layout row (emptied first).
  int GetData(int id, DataItemMap& row);
  // Stores a new template; id is 0 unless the server gives the new ID, which
  // also goes to the row's "ID".
  int Add(int kind, const std::string& name, DataItemMap& row, int& id);
  int Update(int id, const DataItemMap& row);
  int Delete(int id);
  int Duplicate(int id, const std::string& name);
  int Rename(int id, const std::string& name);

 private:
  int SendList(const std::string& text, std::vector<DataItemMap>& list);
  int SendText(const std::string& text);
};
