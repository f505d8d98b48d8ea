// The program context of a small test program that opens screens for the
// screen-reader check: its settings file in $HOME, the zoom table and the
// speech facade.
#pragma once

#include <cstdlib>
#include <string>

#include "ScreenAppContext.h"
#include "VoiceReader.h"
#include "ZvInifileBase.h"
#include "ZvSettingInfoBase.h"

namespace screentest {

class ProgramContext : public CScreenAppContext {
 public:
  ProgramContext(std::string productName, const std::string& iniName) : m_productName(std::move(productName)) {
    const char* home = std::getenv("HOME");
    m_settings.SetFilePath(std::string(home ? home : "/tmp") + "/" + iniName);
    m_zoom.Initialize();
    m_voice.Init();
  }
  std::string ProductName() override { return m_productName; }
  CVoiceReader* VoiceReader() override { return &m_voice; }
  CZvInifileBase* Settings() override { return &m_settings; }
  CZvSettingInfoBase* ZoomSettings() override { return &m_zoom; }

 private:
  std::string m_productName;
  CVoiceReader m_voice;
  CZvInifileBase m_settings;
  CZvSettingInfoBase m_zoom;
};

}  // namespace screentest
