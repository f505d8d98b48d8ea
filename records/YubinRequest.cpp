/*
 * Sends a postal-code lookup and splits the answer into a list of codes and a list of addresses.
 * Both public lookups run through Lookup and differ only in the verb; ParseResult then takes the
 * body apart and reads each part as a string array.
 */
#include "YubinRequest.h"

namespace {

bool LoadStringArray(const std::string& image, std::vector<std::string>& out) {
  try {
    Archive ar(image);
    // ReadStringArray throws before the assignment, so out would keep its old content if the
    // handler did not clear it.
    out = ar.ReadStringArray();
    return true;
  } catch (const ArchiveError& e) {
    WriteTrace("[CYubinRequest::ParseResult] *** Archive ERROR *** %s \n", e.what());
    out.clear();
    return false;
  }
}

}  // namespace

int CYubinRequest::GetNumber(const std::string& address, std::vector<std::string>& codes,
                             std::vector<std::string>& addresses) {
  return Lookup("YUBIN.GETNUMB", address, codes, addresses);
}

int CYubinRequest::GetAddress(const std::string& code, std::vector<std::string>& codes,
                              std::vector<std::string>& addresses) {
  return Lookup("YUBIN.GETADDR", code, codes, addresses);
}

int CYubinRequest::Lookup(const std::string& verb, const std::string& text, std::vector<std::string>& codes,
                          std::vector<std::string>& addresses) {
  // Emptied before sending, so a refusal or an answer without a body leaves no earlier matches.
  codes.clear();
  addresses.clear();
  m_nResult = 0;
  std::string answer;
  m_nResult = Socket().SendCommandWait(verb + " " + text, answer);
  if (m_nResult == 0 && answer.size() > kImageOffset) ParseResult(AnswerFrom(answer, kImageOffset), codes, addresses);
  return m_nResult;
}

void CYubinRequest::ParseResult(std::string_view body, std::vector<std::string>& codes,
                                std::vector<std::string>& addresses) {
  std::vector<std::string> parts;
  SplitData(body, parts);
  // Each part is read on its own: a damaged one leaves its list empty while the other still fills,
  // so the two lists can differ in length.
  if (!parts.empty()) LoadStringArray(parts[0], codes);
  if (parts.size() > 1) LoadStringArray(parts[1], addresses);
}
