// "DovraServer4.ini", the chart server's settings file: the database path,
// the start-up settings and the settings of the cash-book link.
#pragma once

#include <string>

#include "RendoKey.h"
#include "ZvInifileBase.h"

class CDovraSvrIniFile : public CZvInifileBase {
 public:
  void SaveDBFileName(const std::string& path);
  RendoKey LoadRendoSettings();
  void SaveRendoSettings(const RendoKey& key);
  // Startup/Launch and Startup/TaskIcon.
  void LoadStartupSettings(int& launch, int& minimised);
};
