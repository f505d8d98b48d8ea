/*
 * Wraps the postal-code lookups of CYubin, turning its result of 1 into error code 0 and other
 * results into this class's own codes, and packs the two answer lists into one body.
 */
#include "YubinTable.h"

#include "Archive.h"
#include "ByteImage.h"
#include "Trace.h"

int CYubinTable::Init(const std::string& folder) {
  m_nError = m_yubin.Init(folder) == 1 ? 0 : ERR_YUBIN_FILE_NOT_FOUND;
  if (m_nError != 0)
    WriteTrace("[CYubinTable::Init] ▲%s <%s>\n", m_yubin.GetErrorMessage(-1).c_str(), folder.c_str());
  return m_nError;
}

int CYubinTable::NumberToAddr(const std::string& code, std::vector<std::string>& codes,
                              std::vector<std::string>& addresses) {
  // A lookup that succeeds but returns no codes counts as not found.
  const bool found = m_yubin.NumberToAddr(code, codes, addresses) == 1 && !codes.empty();
  m_nError = found ? 0 : ERR_NUMBER_TO_ADDR;
  return m_nError;
}

int CYubinTable::AddrToNumber(const std::string& address, std::vector<std::string>& codes,
                              std::vector<std::string>& addresses) {
  const bool found = m_yubin.AddrToNumber(address, codes, addresses) == 1 && !codes.empty();
  m_nError = found ? 0 : ERR_ADDR_TO_NUMBER;
  return m_nError;
}

std::string SerializeYubinResult(const std::vector<std::string>& codes, const std::vector<std::string>& addresses) {
  std::string body;
  // Codes come first, then addresses, each behind its length in bytes: images of 10 and 30 bytes
  // make 4 + 10 + 4 + 30 = 48.
  for (const auto* list : {&codes, &addresses}) {
    Archive ar;
    ar.WriteStringArray(*list);
    body += IntToBytes(static_cast<int>(ar.buffer().size()));
    body += ar.buffer();
  }
  return body;
}
