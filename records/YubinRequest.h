// The postal-code requests ("YUBIN." verbs): the chart server turns a postal
// code into addresses, or the beginning of an address into postal codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "RequestBase.h"

class CYubinRequest : public CRequestBase {
 public:
  explicit CYubinRequest(CClientSocket& socket) : CRequestBase(socket) {}
  ~CYubinRequest() override = default;

  // Address to postal codes (seven digits) and their addresses, index for index.
  int GetNumber(const std::string& address, std::vector<std::string>& codes, std::vector<std::string>& addresses);
  // Postal code to postal codes and addresses.
  int GetAddress(const std::string& code, std::vector<std::string>& codes, std::vector<std::string>& addresses);
  // The lookup result behind the answer's header and length: the codes'
  // string array, then the addresses'. A damaged image leaves what it could
  // not read empty.
  void ParseResult(std::string_view body, std::vector<std::string>& codes, std::vector<std::string>& addresses);

 private:
  int Lookup(const std::string& verb, const std::string& text, std::vector<std::string>& codes,
             std::vector<std::string>& addresses);
};
