// Where the cash-book link's settings are stored (the chart server's
// settings file implements it).
#pragma once

#include "RendoKey.h"

class IRendoSettingsStore {
 public:
  virtual ~IRendoSettingsStore() = default;
  virtual RendoKey LoadRendoSettings() = 0;
  virtual void SaveRendoSettings(const RendoKey& key) = 0;
};
