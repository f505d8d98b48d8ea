/*
 * Turns calls on first-visit charts into text commands for the server and reads the answers back
 * into records. Storing calls send the chart's image behind the command, while deleting and
 * fetching send the command line alone. The exchange's result is kept in m_nResult and returned,
 * and fetched data is read when it is 0. Answers are read by position: a new ID or a list starts
 * at kBodyOffset, a single chart's image at kImageOffset.
 */
#include "IniDovraRequest.h"

CIniDovraRequest::CIniDovraRequest(CClientSocket& socket) : CRequestBase(socket) { m_strTable = "初診カルテ"; }

int CIniDovraRequest::Add(const std::string& name, CIniDovraData& record, int& id) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("INIDOV.ADD " + name, LengthAndImage(record), answer);
  // A chart whose cash-book posting failed is stored all the same: the
  // refusal still carries its new ID, which the caller must keep.
  if (answer.size() >= kImageOffset) {
    // Read whatever m_nResult says; a shorter answer leaves id and the chart's "ID" as they were.
    id = BytesToInt(answer, kBodyOffset);
    SetIdItem(record, id);
  }
  return m_nResult;
}

int CIniDovraRequest::Update(int id, const std::string& name, const CIniDovraData& record) {
  m_nResult = 0;
  std::string answer;
  m_nResult =
      Socket().SendCommandDataWait("INIDOV.UPD " + std::to_string(id) + " " + name, LengthAndImage(record), answer);
  return m_nResult;
}

int CIniDovraRequest::Delete(int id, const std::string& name) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("INIDOV.DEL " + std::to_string(id) + " " + name, answer);
  return m_nResult;
}

int CIniDovraRequest::GetById(int id, CIniDovraData& record) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("INIDOV.GETBYID " + std::to_string(id), answer);
  // An answer without a whole image leaves the record as it was.
  if (m_nResult == 0 && answer.size() > kImageOffset) ::Deserialize(AnswerFrom(answer, kImageOffset), record);
  return m_nResult;
}

int CIniDovraRequest::GetAll(int personId, const std::string& order, std::vector<CIniDovraData>& list) {
  m_nResult = 0;
  list.clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait("INIDOV.GETALL " + std::to_string(personId) + " " + order, answer);
  // The list is read from kBodyOffset but the size is tested against kImageOffset, so an answer of
  // kImageOffset bytes or fewer leaves the list empty.
  if (m_nResult == 0 && answer.size() > kImageOffset) Deserialize(AnswerFrom(answer, kBodyOffset), list);
  return m_nResult;
}

int CIniDovraRequest::GetList(const std::vector<int>& ids, const std::string& order,
                              std::vector<CIniDovraData>& list) {
  m_nResult = 0;
  list.clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait("INIDOV.GETLIST " + JoinNumbers(ids) + " " + order, answer);
  if (m_nResult == 0 && answer.size() > kImageOffset) Deserialize(AnswerFrom(answer, kBodyOffset), list);
  return m_nResult;
}
