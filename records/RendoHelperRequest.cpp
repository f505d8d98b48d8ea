/*
 * Exchanges the link settings with the server, turning the socket's 0 for success into 1; m_key
 * takes part only when the caller passes GetKey().
 */
#include "RendoHelperRequest.h"

int CRendoHelperRequest::GetParam(RendoKey& key) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait("RENDO.GETPARAM", answer);
  if (m_nResult != 0) return 0;
  if (answer.size() > kImageOffset) ::Deserialize(AnswerFrom(answer, kImageOffset), key);
  return 1;
}

int CRendoHelperRequest::SetParam(const RendoKey& key) {
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandDataWait("RENDO.SETPARAM", ImageOf(key), answer);
  return m_nResult == 0 ? 1 : 0;
}
