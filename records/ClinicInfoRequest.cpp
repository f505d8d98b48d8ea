/*
 * Each request blocks in the socket's wait, returns 0 or an error code that m_nResult also keeps,
 * and decodes an answer body only on success.
 */
#include "ClinicInfoRequest.h"

int CClinicInfoRequest::GetList(DataItemMapMap& definitions) {
  m_nResult = 0;
  definitions.Clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait("CLINIC.GETLIST", answer);
  // An OK answer with nothing past kImageOffset still returns 0, leaving the list empty.
  if (m_nResult == 0 && answer.size() > kImageOffset) ::Deserialize(AnswerFrom(answer, kImageOffset), definitions);
  return m_nResult;
}

int CClinicInfoRequest::Get(DataItemMap& row) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("CLINIC.GET", answer);
  // Unlike GetList, a failure here leaves the caller's old row contents.
  if (m_nResult == 0 && answer.size() > kImageOffset) ::Deserialize(AnswerFrom(answer, kImageOffset), row);
  return m_nResult;
}

int CClinicInfoRequest::GetValue(const std::string& column, std::string& value) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("CLINIC.GETVAL " + column, answer);
  if (m_nResult == 0 && answer.size() > kImageOffset) {
    // The value stands behind its 4-byte length and ends at a zero byte.
    const std::string_view text = AnswerFrom(answer, kImageOffset);
    // Without a zero byte, find gives npos and substr keeps the whole text.
    value.assign(text.substr(0, text.find('\0')));
  }
  return m_nResult;
}

int CClinicInfoRequest::Update(const DataItemMap& row) {
  m_nResult = 0;
  std::string answer;
  // Only the result code counts; the answer text is dropped.
  m_nResult = Socket().SendCommandDataWait("CLINIC.UPD", ImageOf(row), answer);
  return m_nResult;
}
