// "TcpipSettings.ini" of a server: the backlog of its listening socket.
#pragma once

#include <string>

#include "ZvInifileBase.h"

class CTcpSettings : public CZvInifileBase {
 public:
  static constexpr int kDefaultBackLog = 5;

  // Reads TCPIP/MaxBackLog (default 5); a value below minimum gives 1.
  int Load(const std::string& path, int minimum = 1);
  // Writes the backlog in use as a decimal number.
  void Save();
  int BackLog() const { return m_nBackLog; }
  void SetBackLog(int backlog) { m_nBackLog = backlog; }

 private:
  int m_nBackLog = 1;
};
