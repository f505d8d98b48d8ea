// Where the chart client finds its chart server: on the computer where the
// server is installed, this computer itself; elsewhere the server address
// file "DOVServer.ini" in the client's documents folder.
#pragma once

#include <functional>
#include <string>

#include "ServerIniFile.h"

// The network look-ups the decision makes; tests replace them.
struct NetworkLookup {
  std::function<std::string(const std::string&)> hostAddress;  // "" for this computer
  std::function<std::string()> fullComputerName;
  std::function<bool(const std::string&)> isOwnAddress;
  // The look-ups of this computer.
  static NetworkLookup System();
};

struct ServerSettingsResult {
  bool ok = false;
  // The admin client: its server runs on this computer, as the server itself
  // decides from the client's address.
  bool admin = false;
  _ServerInfo info;
  std::string message;  // what to show when !ok
};

constexpr int kChartServerPort = 2000;
// The address of this computer's own server when the computer has no
// network address of its own.
constexpr const char* kLoopbackAddress = "127.0.0.1";

// serverInstalledHere: the chart server of this version is installed on this
// computer (the file is not read then). addressFile: the path of
// "DOVServer.ini". A computer name that does not resolve leaves the address
// the file gives.
ServerSettingsResult DecideServerSettings(bool serverInstalledHere, const std::string& addressFile,
                                          const NetworkLookup& net);
