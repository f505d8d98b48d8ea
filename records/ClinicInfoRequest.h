// The clinic-information requests ("CLINIC." verbs): the field definitions of
// the clinic form, the clinic row, one column's value and the row's update.
#pragma once

#include <string>

#include "DataItemMap.h"
#include "DataItemMapMap.h"
#include "RequestBase.h"

class CClinicInfoRequest : public CRequestBase {
 public:
  explicit CClinicInfoRequest(CClientSocket& socket) : CRequestBase(socket) {}

  // The field definitions (emptied first).
  int GetList(DataItemMapMap& definitions);
  // The clinic row, loaded in place.
  int Get(DataItemMap& row);
  // One column's value; unchanged when the server has none.
  int GetValue(const std::string& column, std::string& value);
  int Update(const DataItemMap& row);
};
