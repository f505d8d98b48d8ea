// The appointment client's application object: it owns what lives as long
// as the program (settings, speech, trace log, the connection and the
// document's requests), runs the start and the end, and is the program's
// context for the foundation and for its dialogs.
//
// The program has no main window yet: it starts, sets itself up, says so and
// ends cleanly.
#pragma once

#include <memory>
#include <string>

#include "AppointDialogHost.h"
#include "ClientSocket.h"
#include "LogFile.h"
#include "ScreenAppContext.h"
#include "VoiceReader.h"
#include "ZezidiruDoc.h"
#include "ZezidiruIniFile.h"
#include "ZvInputScope.h"
#include "ZvSettingInfoBase.h"
#include "ZvSingleProccess.h"

class CZezidiruApp : public CScreenAppContext, public IAppointDialogHost {
 public:
  static constexpr const char* kAppName = "カナリエ Ver4";
  static constexpr const char* kExeName = "Ruriveda4";
  static constexpr const char* kLogFileName = "ZEZIDIRULOG.txt";
  static constexpr int kStartFontSize = 14;
  static constexpr int kExitSetupFailed = 2;

  CZezidiruApp();
  ~CZezidiruApp() override;

  // The whole run; the exit status.
  int Run(int argc, char** argv);
  // Settings file, trace log and the connection's time-outs; false (with
  // the failed step in error) when the settings file cannot be set up.
  bool InitialSetup(std::string& error);
  int ExitInstance();

  // IAppContext
  CLogFile* TraceLog() override { return m_log.IsOpen() ? &m_log : nullptr; }
  std::string GetErrorText(int code) override;
  std::string ProductName() override { return kAppName; }
  CVoiceReader* VoiceReader() override { return &m_voice; }
  CZvInifileBase* Settings() override { return &m_ini; }
  CZvSettingInfoBase* ZoomSettings() override { return &m_settingInfo; }
  double DialogScale() override { return m_settingInfo.m_dCurrentScale > 0 ? m_settingInfo.m_dCurrentScale : 1.0; }
  CZvInputScope* InputScope() override { return &m_inputScope; }

  // IAppointDialogHost
  IAppointSettings& AppointSettings() override { return m_ini; }
  CAppointRequest& AppointRequest() override { return m_doc.m_appointRequest; }
  CPersonRequest& PersonRequest() override { return m_doc.m_personRequest; }
  bool IsConnected() override { return m_socket.IsConnected(); }
  bool HasChartDatabase() override { return m_bChartDatabase; }
  std::string ErrorText(int code) override { return GetErrorText(code); }

  CZezidiruIniFile& Ini() { return m_ini; }
  CClientSocket& Socket() { return m_socket; }
  CZezidiruDoc& Document() { return m_doc; }

 private:
  std::string m_strDocumentsFolder;
  std::string m_strAppDataFolder;
  CZezidiruIniFile m_ini;
  CVoiceReader m_voice;
  CZvInputScope m_inputScope;
  CLogFile m_log;
  CZvSettingInfoBase m_settingInfo;
  CClientSocket m_socket;
  CZezidiruDoc m_doc{m_socket};
  CZvSingleProccess m_single;
  bool m_bChartDatabase = false;
};
