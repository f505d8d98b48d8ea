// "DovraServer4.ini", the chart server's settings file: the database path
// and key, the start-up settings and the settings of the cash-book link.
#pragma once

#include <string>

#include "RendoKey.h"
#include "RendoSettingsStore.h"
#include "ZvInifileBase.h"

class CDovraSvrIniFile : public CZvInifileBase, public IRendoSettingsStore {
 public:
  // The key the suite's chart databases are stored with unless Setup/DBPassword
  // names another (the build stores the database template with it too).
  static constexpr const char* kDefaultDBPassword = "tivgeb3";

  void SaveDBFileName(const std::string& path);
  // Setup/DBPassword, the key of the chart database files. Never traced.
  std::string LoadDBPassword();
  // The settings of the cash-book link, section Rendo.
  RendoKey LoadRendoSettings() override;
  void SaveRendoSettings(const RendoKey& key) override;
  // Startup/Launch and Startup/TaskIcon.
  void LoadStartupSettings(int& launch, int& minimised);
};
