// The server address file ("DOVServer.ini", "SCHServer.ini"): where a client
// finds its server.
#pragma once

#include "ZvInifileBase.h"

#include <string>

// One server location. The network scan fills the first four fields, the
// address file the computer name, the address and the port.
struct _ServerInfo {
  std::string Provider;
  std::string Domain;
  std::string ComputerName;
  std::string IPAddr;
  int Port = 0;
  int Flag = 0;
  std::string Extra;
};

// The default port texts of the two kinds of server.
inline constexpr const char* kChartServerPortText = "2000";
inline constexpr const char* kAppointmentServerPortText = "3000";

class CServerIniFile : public CZvInifileBase {
 public:
  using CZvInifileBase::CZvInifileBase;
  ~CServerIniFile() override;

  // ServerInfo/ComputerName, IPAddr and Port (defaultPort when missing).
  _ServerInfo ReadServerInfo(const std::string& defaultPort = kChartServerPortText);
  // Writes ComputerName and IPAddr; the port is never written, so a port set
  // by hand survives.
  void WriteServerInfo(const _ServerInfo& info);
};
