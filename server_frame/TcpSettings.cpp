/*
 * Reads a server's listen backlog and client limits from the TCPIP section of its settings and
 * writes back only the backlog.
 */
#include "TcpSettings.h"

#include "IniFile.h"

#include <cstdlib>

int CTcpSettings::Load(const std::string& path, int minimum) {
  SetFilePath(path);
  const std::string text = GetString("TCPIP", "MaxBackLog", std::to_string(kDefaultBackLog));
  int value = 0;
  try {
    // Text without a leading number, or a number beyond int, throws; the 0 set then goes through
    // the minimum test.
    value = std::stoi(text);
  } catch (...) {
    value = 0;
  }
  m_nBackLog = value < minimum ? 1 : value;
  const auto positive = [this](const char* key, int def) {
    const int n = std::atoi(GetString("TCPIP", key, std::string()).c_str());
    return n > 0 ? n : def;
  };
  m_nFrameTimeoutSec = positive("FrameTimeout", kDefaultFrameTimeoutSec);
  m_nMaxClientsPerAddress = positive("MaxClientsPerAddress", kDefaultMaxClientsPerAddress);
  return m_nBackLog;
}

void CTcpSettings::Save() { WriteString("TCPIP", "MaxBackLog", std::to_string(m_nBackLog)); }
