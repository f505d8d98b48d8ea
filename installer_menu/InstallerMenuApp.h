// The installer menu program: a screen context with speech and no settings
// (it writes nothing), the model on the packages beside the program, and the
// one dialog, run until it ends.
#pragma once

#include "InstallerProcess.h"
#include "ScreenAppContext.h"
#include "VoiceReader.h"

#include <string>

class CInstallerMenuApp : public CScreenAppContext {
 public:
  CInstallerMenuApp();
  ~CInstallerMenuApp() override;

  // The whole run; the exit code (0).
  int Run();

  std::string ProductName() override { return CInstallerMenuModel::kCaption; }
  CVoiceReader* VoiceReader() override { return &m_voice; }

 private:
  CVoiceReader m_voice;
  CInstallerProcess m_installer;
};
