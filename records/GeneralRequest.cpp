/*
 * Asks for the server's status and version and announces the client's end. Both getters reset
 * their output before sending, so it stays 0 or empty unless the result is 0 and a body came.
 */
#include "GeneralRequest.h"

#include <cstring>

int CGeneralRequest::GetStatus(int& status) {
  m_nResult = 0;
  status = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("REQ.STATUS", answer);
  if (m_nResult == 0 && answer.size() > kBodyOffset) status = BytesToInt(answer, kBodyOffset);
  return m_nResult;
}

int CGeneralRequest::GetVersion(std::string& version) {
  m_nResult = 0;
  version.clear();
  std::string answer;
  m_nResult = Socket().SendCommandWait("REQ.VERSION", answer);
  if (m_nResult == 0 && answer.size() > kBodyOffset) {
    const std::string_view body = AnswerFrom(answer, kBodyOffset);
    // Ends the text at the first zero byte; without one, the whole body is taken.
    version.assign(body.substr(0, body.find('\0')));
  }
  return m_nResult;
}

int CGeneralRequest::Terminate(int milliseconds) {
  m_nResult = 0;
  m_nResult = Socket().SendCommand("REQ.TERMINATE " + std::to_string(milliseconds));
  return m_nResult;
}
