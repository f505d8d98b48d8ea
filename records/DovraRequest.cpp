/*
 * Turns chart operations into text commands and the answers back into records. Each method that
 * sends resets m_nResult, leaves the result code there and returns it as well. Charts go out as a
 * length and an image. The list methods only build their command and leave the sending and
 * unpacking to SendList.
 */
#include "DovraRequest.h"

int CDovraRequest::Add(const std::string& name, CDovraData& record, int& id) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("REDOV.ADD " + name, LengthAndImage(record), answer);
  // A chart whose cash-book posting failed is stored all the same: the
  // refusal still carries its new ID, which the caller must keep.
  if (answer.size() >= kImageOffset) {
    // An answer that ends before kImageOffset has no ID; id and the record's "ID" then stay as
    // they were.
    id = BytesToInt(answer, kBodyOffset);
    SetIdItem(record, id);
  }
  return m_nResult;
}

int CDovraRequest::Update(int id, const std::string& name, const CDovraData& record) {
  m_nResult = 0;
  std::string answer;
  m_nResult =
      Socket().SendCommandDataWait("REDOV.UPD " + std::to_string(id) + " " + name, LengthAndImage(record), answer);
  return m_nResult;
}

int CDovraRequest::Delete(int id, const std::string& name) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("REDOV.DEL " + std::to_string(id) + " " + name, answer);
  return m_nResult;
}

int CDovraRequest::GetById(int id, CDovraData& record) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("REDOV.GETBYID " + std::to_string(id), answer);
  if (m_nResult == 0 && answer.size() > kBodyOffset) {
    // The body is split like a list, but only its first part is loaded. With result 0 and no body
    // the record keeps its earlier contents, so 0 alone does not prove that a chart was read.
    std::vector<std::string> parts;
    SplitData(AnswerFrom(answer, kBodyOffset), parts);
    if (!parts.empty()) ::Deserialize(parts.front(), record);
  }
  return m_nResult;
}

int CDovraRequest::SendList(const std::string& text, std::vector<CDovraData>& list) {
  m_nResult = 0;
  // Emptied before sending, so a refused request cannot leave the entries of an earlier call.
  list.clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait(text, answer);
  if (m_nResult == 0 && answer.size() > kImageOffset) Deserialize(AnswerFrom(answer, kBodyOffset), list);
  return m_nResult;
}

int CDovraRequest::GetAll(int iniDovraId, const std::string& order, std::vector<CDovraData>& list) {
  return SendList("REDOV.GETALL " + std::to_string(iniDovraId) + " " + order, list);
}

int CDovraRequest::GetList(const std::vector<int>& ids, const std::string& order, std::vector<CDovraData>& list) {
  return SendList("REDOV.GETLIST " + JoinNumbers(ids) + " " + order, list);
}

int CDovraRequest::GetByDate(int personId, const std::string& firstDate, const std::string& lastDate,
                             std::vector<CDovraData>& list, const std::string& order) {
  return SendList("DOVRA.GETBYDATE " + std::to_string(personId) + " " + firstDate + " " + lastDate + " " + order,
                  list);
}
