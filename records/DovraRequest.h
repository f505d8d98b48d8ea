// The return-visit chart requests ("REDOV." verbs and "DOVRA.GETBYDATE").
#pragma once

#include <string>
#include <vector>

#include "DovraData.h"
#include "RequestBase.h"

class CDovraRequest : public CRequestBase {
 public:
  explicit CDovraRequest(CClientSocket& socket) : CRequestBase(socket) {}

  // Stores a new chart; the new ID goes to id and to the chart's "ID".
  int Add(const std::string& name, CDovraData& record, int& id);
  int Update(int id, const std::string& name, const CDovraData& record);
  int Delete(int id, const std::string& name);
  int GetById(int id, CDovraData& record);
  // The return visits of one first-visit chart.
  int GetAll(int iniDovraId, const std::string& order, std::vector<CDovraData>& list);
  int GetList(const std::vector<int>& ids, const std::string& order, std::vector<CDovraData>& list);
  // One patient's visits between two dates ("%Y/%m/%d", both included).
  int GetByDate(int personId, const std::string& firstDate, const std::string& lastDate,
                std::vector<CDovraData>& list, const std::string& order);

 private:
  int SendList(const std::string& text, std::vector<CDovraData>& list);
};
