/*
 * Converts between plain vectors of amounts and the one-list images of CFixedCharge, and sends the
 * fixed-charge commands. Get and UpdateAdd use a local CFixedCharge, of which only the given
 * kind's list matters.
 */
#include "FixedChargeRequest.h"

int CFixedChargeRequest::Get(int personId, int kind, std::vector<int>& values) {
  m_nResult = 0;
  values.clear();
  CFixedCharge charge;
  charge.List(kind);  // a kind other than 1 to 3 fails here, before anything is sent
  std::string answer;
  m_nResult = Socket().SendCommandWait("FIXCHRG.GET " + std::to_string(personId) + " " + std::to_string(kind), answer);
  // The list stands behind its 4-byte length; an answer without it is an empty list.
  if (m_nResult == 0 && answer.size() > kImageOffset) {
    // This fills charge itself, so the returned copy can be dropped. A damaged image leaves Get as
    // an exception, not as a result code.
    charge.Deserialize(AnswerFrom(answer, kImageOffset), kind);
    const std::vector<std::int32_t>& list = charge.List(kind);
    values.insert(values.end(), list.begin(), list.end());
  }
  return m_nResult;
}

int CFixedChargeRequest::UpdateAdd(int personId, int kind, const std::vector<int>& values) {
  m_nResult = 0;
  CFixedCharge charge;
  // A wrong kind throws here, before anything is sent.
  charge.List(kind).assign(values.begin(), values.end());
  const std::string image = charge.Serialize(kind);
  std::string answer;
  // Two amounts make an image of 4 + 2 * 4 = 12 bytes, sent behind a length of 12.
  m_nResult = Socket().SendCommandDataWait("FIXCHRG.UPDADD " + std::to_string(personId) + " " + std::to_string(kind),
                                           IntToBytes(static_cast<int>(image.size())) + image, answer);
  return m_nResult;
}

int CFixedChargeRequest::Add(int personId) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("FIXCHRG.ADD " + std::to_string(personId), answer);
  return m_nResult;
}

int CFixedChargeRequest::Delete(int id) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("FIXCHRG.DEL " + std::to_string(id), answer);
  return m_nResult;
}
