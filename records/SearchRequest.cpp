/*
 * Sends a set of search conditions and turns the answer into patient trees or a summary. Both list
 * calls give the same element type, so callers can walk either result alike. Outputs are cleared
 * before sending, and archive errors raised while reading a list go on to the caller.
 */
#include "SearchRequest.h"

#include "PersonIDTree.h"

int CSearchRequest::GetSearchList(const CSearchConditions& conditions, const std::string& order,
                                  std::vector<CPersonTreeElem>& list) {
  m_nResult = 0;
  list.clear();
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("SRCH.LIST " + order, ImageOf(conditions), answer);
  if (m_nResult == 0) {
    WriteTrace("[CSearchRequest::GetSearchList] データ受信 size = %d\n", static_cast<int>(answer.size()));
    if (answer.size() > kImageOffset) Deserialize(AnswerFrom(answer, kBodyOffset), list);
  }
  return m_nResult;
}

int CSearchRequest::GetSearchIdList(const CSearchConditions& conditions, const std::string& order,
                                    std::vector<CPersonTreeElem>& list) {
  m_nResult = 0;
  list.clear();
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("SRCH.IDLIST " + order, ImageOf(conditions), answer);
  if (m_nResult == 0) {
    WriteTrace("[CSearchRequest::GetSearchList] データ受信\n");
    if (answer.size() > kImageOffset) {
      std::vector<CPersonIDTree> trees;
      Deserialize(AnswerFrom(answer, kBodyOffset), trees);
      for (const CPersonIDTree& tree : trees) {
        // Rebuilds the ID tree as ordinary records: a patient 7 with chart 12 and visits 30 and 31
        // becomes one element with one chart holding two visits.
        CPersonTreeElem element{CPerson(tree.id)};
        for (const CDovraIDTree& chart : tree.charts) {
          CDovraTree dovraTree(chart.id);
          for (const std::int32_t visit : chart.childIds) dovraTree.visits.emplace_back(visit);
          // AddChart stores a copy, so the visits must be in place before this call.
          element.AddChart(dovraTree);
        }
        list.push_back(element);
      }
    }
  }
  return m_nResult;
}

int CSearchRequest::GetSummary(const CSummaryInfo& info, const CSearchConditions& conditions,
                               CSummaryResult& result) {
  m_nResult = 0;
  result.Clear();
  std::string answer;
  // Each block carries its own length, which marks where the first ends: images of 40 and 100
  // bytes travel as 44 + 104 = 148 bytes.
  m_nResult = Socket().SendCommandDataWait("SRCH.SUMMARY", LengthAndImage(info) + LengthAndImage(conditions), answer);
  if (m_nResult == 0 && answer.size() > kImageOffset) ::Deserialize(AnswerFrom(answer, kImageOffset), result);
  return m_nResult;
}
