// The package installer as a process of its own, started with an argument
// vector. The install runs while the window keeps working (a nested loop),
// as long as the install takes.
#pragma once

#include "InstallerMenuModel.h"

class CInstallerProcess : public IInstallerLauncher {
 public:
  bool Run(const std::vector<std::string>& argv, int& status) override;
};
