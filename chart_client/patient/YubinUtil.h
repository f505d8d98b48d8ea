// The chart client's postal-code lookups: asked of the chart server, with
// the choice dialog when a lookup gives several candidates. Its own data
// files (the postal-code library it derives from) serve only the postal data
// update.
#pragma once

#include <string>
#include <vector>

#include "Yubin.h"

class CClientSocket;
class QWidget;

class CYubinUtil : public CYubin {
 public:
  // What GetAddr and GetNumb return when the user cancelled the choice.
  static constexpr const char* kCancelled = "*";

  explicit CYubinUtil(CClientSocket& socket, QWidget* owner = nullptr);
  ~CYubinUtil() override;

  bool Init(const std::string& folder);
  // Postal code to address; code gets the candidate's code (seven digits, or
  // with its dash when chosen in the dialog). "" when nothing was found.
  std::string GetAddr(const std::string& postalCode, std::string& code);
  // Address to postal code; address gets the candidate's address.
  std::string GetNumb(const std::string& addressText, std::string& address);
  bool Search(bool byAddress, const std::string& text, std::vector<std::string>& codes,
              std::vector<std::string>& addresses);

 private:
  std::string Lookup(bool byAddress, const std::string& query, std::string& other);

  CClientSocket& m_socket;
  QWidget* m_pOwner;
};
