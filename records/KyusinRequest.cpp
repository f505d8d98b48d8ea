/*
 * Sends closed-day rules to the server as whole images and fetches a month's rules as a list. A
 * failed exchange leaves its code in m_nResult and a line in the trace.
 */
#include "KyusinRequest.h"

CKyusinRequest::CKyusinRequest(CClientSocket& socket) : CRequestBase(socket) { m_strTable = "Kyusinbi"; }

int CKyusinRequest::Add(const CKyusinData& rule) {
  m_nResult = 0;
  std::string answer;
  // The answer is not read, so the caller's rule keeps the nID it had.
  m_nResult = Socket().SendCommandDataWait("KYUSIN.ADD", ImageOf(rule), answer);
  if (m_nResult != 0) WriteTrace("[CKyusinRequest::Add] データ追加失敗 (%d)\n", m_nResult);
  return m_nResult;
}

int CKyusinRequest::Delete(const CKyusinData& rule) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("KYUSIN.DEL", ImageOf(rule), answer);
  if (m_nResult != 0) {
    WriteTrace("[CKyusinRequest::Delete] データ削除失敗 (%d)\n", m_nResult);
    return -1;
  }
  return 0;
}

int CKyusinRequest::GetMonthData(int year, int month, std::vector<CKyusinData>& list) {
  m_nResult = 0;
  list.clear();
  std::string answer;
  m_nResult =
      Socket().SendCommandWait("KYUSIN.GETMONALL " + std::to_string(year) + " " + std::to_string(month), answer);
  if (m_nResult == 0 && answer.size() > kBodyOffset)
    ReadAnswer("CKyusinRequest::GetMonthData", [&] { Deserialize(AnswerFrom(answer, kBodyOffset), list); });
  // Tested after the reading, so a result that has become nonzero by then also throws away rules
  // already read.
  if (m_nResult != 0) {
    list.clear();
    WriteTrace("[CKyusinRequest::GetMonthData] 月データ取得失敗 (%d)\n", m_nResult);
  }
  return m_nResult;
}
