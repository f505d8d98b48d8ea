// The search requests: patients that match a set of conditions ("SRCH.LIST",
// or as bare IDs "SRCH.IDLIST") and a summary over them ("SRCH.SUMMARY").
#pragma once

#include <string>
#include <vector>

#include "PersonTreeElem.h"
#include "RequestBase.h"
#include "SearchConditions.h"
#include "SummaryInfo.h"
#include "SummaryResult.h"

class CSearchRequest : public CRequestBase {
 public:
  explicit CSearchRequest(CClientSocket& socket) : CRequestBase(socket) {}

  // One element per matching patient with the charts that matched.
  int GetSearchList(const CSearchConditions& conditions, const std::string& order,
                    std::vector<CPersonTreeElem>& list);
  // The same question answered with IDs; each element holds records that carry only their "ID".
  int GetSearchIdList(const CSearchConditions& conditions, const std::string& order,
                      std::vector<CPersonTreeElem>& list);
  // The summary; the result is cleared first.
  int GetSummary(const CSummaryInfo& info, const CSearchConditions& conditions, CSummaryResult& result);
};
