#include "TcpSettings.h"

#include "IniFile.h"

int CTcpSettings::Load(const std::string& path, int minimum) {
  SetFilePath(path);
  const std::string text = GetString("TCPIP", "MaxBackLog", std::to_string(kDefaultBackLog));
  int value = 0;
  try {
    value = std::stoi(text);
  } catch (...) {
    value = 0;
  }
  m_nBackLog = value < minimum ? 1 : value;
  return m_nBackLog;
}

void CTcpSettings::Save() { WriteString("TCPIP", "MaxBackLog", std::to_string(m_nBackLog)); }
