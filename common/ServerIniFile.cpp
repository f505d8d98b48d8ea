/*
 * Reads and writes the server's name and address in one section of the ini file, and reads its
 * port as text to convert.
 */
#include "ServerIniFile.h"

#include <cstdlib>

namespace {
constexpr const char* kSection = "ServerInfo";
}

CServerIniFile::~CServerIniFile() = default;

_ServerInfo CServerIniFile::ReadServerInfo(const std::string& defaultPort) {
  _ServerInfo info;
  info.ComputerName = GetString(kSection, "ComputerName", "");
  info.IPAddr = GetString(kSection, "IPAddr", "");
  // Nine digits give at most 999999999, which fits an int; text without a leading number gives 0.
  const std::string port = GetString(kSection, "Port", defaultPort);
  // atoi without its overflow: a port is short, anything longer is no port.
  info.Port = static_cast<int>(std::strtol(port.substr(0, 9).c_str(), nullptr, 10));
  return info;
}

void CServerIniFile::WriteServerInfo(const _ServerInfo& info) {
  WriteString(kSection, "ComputerName", info.ComputerName);
  WriteString(kSection, "IPAddr", info.IPAddr);
}
