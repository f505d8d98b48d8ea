// "DovraServer4.ini", the chart server's settings file: the database path,
// the start-up settings and the settings of the cash-book link.
#pragma once

#include <string>

#include "RendoKey.h"
#include "RendoSettingsStore.h"
#include "ZvInifileBase.h"

class CDovraSvrIniFile : public CZvInifileBase, public IRendoSettingsStore {
 public:
  void SaveDBFileName(const std::string& path);
  // The settings of the cash-book link, section Rendo.
  RendoKey LoadRendoSettings() override;
  void SaveRendoSettings(const RendoKey& key) override;
  // Startup/Launch and Startup/TaskIcon.
  void LoadStartupSettings(int& launch, int& minimised);
};
