// "TcpipSettings.ini" of a server: the backlog of its listening socket.
#pragma once

#include <string>

#include "ZvInifileBase.h"

class CTcpSettings : public CZvInifileBase {
 public:
  // Connections the system holds for the server until it accepts them. As
  // many as the server serves at once (CServerDataManager::kMaxClients): a
  // burst of every client connecting at the same moment (a restart, the
  // morning) is held whole, where a smaller queue drops the connects beyond
  // it and those clients retry only a second later.
  static constexpr int kDefaultBackLog = 512;
  // TCPIP/FrameTimeout: seconds a client may hold a frame it has not
  // finished (a client on a LAN sends a request in well under a second).
  static constexpr int kDefaultFrameTimeoutSec = 30;
  // TCPIP/MaxClientsPerAddress: the connections one computer may hold.
  static constexpr int kDefaultMaxClientsPerAddress = 64;

  // Reads TCPIP/MaxBackLog (default kDefaultBackLog; a value below minimum
  // gives 1), FrameTimeout and MaxClientsPerAddress (a value below 1 gives
  // the default).
  int Load(const std::string& path, int minimum = 1);
  // Writes the backlog in use as a decimal number.
  void Save();
  int BackLog() const { return m_nBackLog; }
  int FrameTimeoutSec() const { return m_nFrameTimeoutSec; }
  int MaxClientsPerAddress() const { return m_nMaxClientsPerAddress; }
  void SetBackLog(int backlog) { m_nBackLog = backlog; }

 private:
  int m_nBackLog = 1;
  int m_nFrameTimeoutSec = kDefaultFrameTimeoutSec;
  int m_nMaxClientsPerAddress = kDefaultMaxClientsPerAddress;
};
