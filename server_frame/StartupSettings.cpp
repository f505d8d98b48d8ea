/*
 * Carries two start-up flags between memory, the settings file and the autostart entry.
 */
#include "StartupSettings.h"

#include <cstdlib>

#include "ProgramHelpers.h"
#include "ZvInifileBase.h"

void CStartupSettings::Load() {
  // atoi gives 0 for text without a leading number, which counts as off.
  launch = std::atoi(m_settings.GetString("Startup", "Launch", "").c_str()) != 0;
  minimised = std::atoi(m_settings.GetString("Startup", "TaskIcon", "").c_str()) != 0;
}

void CStartupSettings::Save() {
  m_settings.WriteString("Startup", "Launch", launch ? "1" : "0");
  m_settings.WriteString("Startup", "TaskIcon", minimised ? "1" : "0");
  SetAutoStart(launch, m_productName, {m_programPath, "/i", "start"});
}
