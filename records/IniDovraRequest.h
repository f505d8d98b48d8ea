// The first-visit chart requests ("INIDOV." verbs). The patient's name travels
// with the storing requests for the server's cash-book link.
#pragma once

#include <string>
#include <vector>

#include "IniDovraData.h"
#include "RequestBase.h"

class CIniDovraRequest : public CRequestBase {
 public:
  explicit CIniDovraRequest(CClientSocket& socket);

  // Stores a new chart; the new ID goes to id and to the chart's "ID".
  int Add(const std::string& name, CIniDovraData& record, int& id);
  int Update(int id, const std::string& name, const CIniDovraData& record);
  int Delete(int id, const std::string& name);
  int GetById(int id, CIniDovraData& record);
  // The first-visit charts of one patient.
  int GetAll(int personId, const std::string& order, std::vector<CIniDovraData>& list);
  int GetList(const std::vector<int>& ids, const std::string& order, std::vector<CIniDovraData>& list);
};
