// The fixed-charge requests ("FIXCHRG." verbs): a patient's preset fee
// entries, one kind's list at a time.
#pragma once

#include <vector>

#include "FixedCharge.h"
#include "RequestBase.h"

class CFixedChargeRequest : public CRequestBase {
 public:
  explicit CFixedChargeRequest(CClientSocket& socket) : CRequestBase(socket) {}

  // The patient's list of a kind (1 to 3); emptied first.
  int Get(int personId, int kind, std::vector<int>& values);
  // Replaces the patient's list of a kind (the server adds the patient's row when missing).
  int UpdateAdd(int personId, int kind, const std::vector<int>& values);
  // Adds the patient's fixed-charge row.
  int Add(int personId);
  int Delete(int id);
};
