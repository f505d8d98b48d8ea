// "TcpipSettings.ini" of a server: the backlog of its listening socket.
#pragma once

#include <string>

#include "ZvInifileBase.h"

class CTcpSettings : public CZvInifileBase {
 public:
  // Connections the system holds for the server while it is busy: a burst
  // of every client of a practice connecting at once (opening hours, a
  // restart) is taken without a client waiting for a connect retry.
  static constexpr int kDefaultBackLog = 128;

  // Reads TCPIP/MaxBackLog (default kDefaultBackLog); a value below minimum gives 1.
  int Load(const std::string& path, int minimum = 1);
  // Writes the backlog in use as a decimal number.
  void Save();
  int BackLog() const { return m_nBackLog; }
  void SetBackLog(int backlog) { m_nBackLog = backlog; }

 private:
  int m_nBackLog = 1;
};
