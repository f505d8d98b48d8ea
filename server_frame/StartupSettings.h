// The start-up settings of a server: start with the user's session, start
// minimised (Startup/Launch and Startup/TaskIcon of its settings file).
#pragma once

#include <string>

class CZvInifileBase;

class CStartupSettings {
 public:
  CStartupSettings(CZvInifileBase& settings, std::string productName, std::string programPath)
      : m_settings(settings), m_productName(std::move(productName)), m_programPath(std::move(programPath)) {}

  void Load();
  // Writes both keys (1 or 0) and adds or removes the autostart entry that
  // starts the program with "/i start".
  void Save();

  bool launch = false;
  bool minimised = false;

 private:
  CZvInifileBase& m_settings;
  std::string m_productName;
  std::string m_programPath;
};
