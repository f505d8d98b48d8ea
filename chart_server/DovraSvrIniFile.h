// "DovraServer4.ini", the chart server's settings file: the database path
// and key, the start-up settings and the settings of the cash-book link.
#pragma once

#include <string>

#include "ChartDbKey.h"
#include "RendoKey.h"
#include "RendoSettingsStore.h"
#include "ZvInifileBase.h"

class CDovraSvrIniFile : public CZvInifileBase, public IRendoSettingsStore {
 public:
  // The key of the chart databases unless Setup/DBPassword names another.
  static constexpr const char* kDefaultDBPassword = kChartDbDefaultKey;

  void SaveDBFileName(const std::string& path);
  // Setup/DBPassword, the key of the chart database files. Never traced.
  std::string LoadDBPassword();
  // The settings of the cash-book link, section Rendo.
  RendoKey LoadRendoSettings() override;
  void SaveRendoSettings(const RendoKey& key) override;
  // Startup/Launch and Startup/TaskIcon.
  void LoadStartupSettings(int& launch, int& minimised);
};
