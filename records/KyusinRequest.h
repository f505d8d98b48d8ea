// The closed-day requests ("KYUSIN." verbs) of the appointment client: store
// or delete one rule, and fetch the rules that touch a month.
#pragma once

#include <vector>

#include "KyusinData.h"
#include "RequestBase.h"

class CKyusinRequest : public CRequestBase {
 public:
  explicit CKyusinRequest(CClientSocket& socket);

  int Add(const CKyusinData& rule);
  // 0 when the server deleted the rule, -1 when the exchange failed or the
  // server refused (the last result keeps the code).
  int Delete(const CKyusinData& rule);
  // Emptied first; stays empty on any failure.
  int GetMonthData(int year, int month, std::vector<CKyusinData>& list);
};
