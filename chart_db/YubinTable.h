// The postal-code lookups of the chart server: the server's one CYubin,
// kept among the tables though it uses no database.
#pragma once

#include <string>
#include <vector>

#include "TableBase.h"
#include "Yubin.h"

class CYubinTable : public CTableBase {
 public:
  static constexpr int ERR_YUBIN_FILE_NOT_FOUND = 32;
  static constexpr int ERR_NUMBER_TO_ADDR = 33;
  static constexpr int ERR_ADDR_TO_NUMBER = 34;

  CYubinTable() = default;
  ~CYubinTable() override = default;

  // Loads the index files of the postal-code list in the folder; 0, or 32.
  int Init(const std::string& folder);
  // Postal code (or its first digits) to codes and addresses, index for
  // index; 33 when nothing is found or the lookup fails.
  int NumberToAddr(const std::string& code, std::vector<std::string>& codes, std::vector<std::string>& addresses);
  // Beginning of an address to codes and addresses; 34 on failure.
  int AddrToNumber(const std::string& address, std::vector<std::string>& codes,
                   std::vector<std::string>& addresses);

 private:
  CYubin m_yubin;
};

// The answer body of both lookups: [4-byte length][codes image][4-byte
// length][addresses image], each image a string array's archive image.
std::string SerializeYubinResult(const std::vector<std::string>& codes, const std::vector<std::string>& addresses);
