// The application side that both servers share: folders, settings file,
// trace log, TCP settings, command line, single instance, password login and
// the modal main dialog. Each server derives its application from it and
// supplies its names, data manager, main dialog and result-code texts.
#pragma once

#include <memory>
#include <string>

#include "LogFile.h"
#include "ScreenAppContext.h"
#include "ServerDlgHost.h"
#include "TcpSettings.h"
#include "VoiceReader.h"
#include "ZvInifileBase.h"
#include "ZvSettingInfoBase.h"
#include "ZvSingleProccess.h"

class CServerDataManager;
class CServerDlgBase;

class CServerApp : public CScreenAppContext, public IServerDlgHost {
 public:
  explicit CServerApp(ServerAppConfig config);
  ~CServerApp() override;

  // The whole run: start-up, the main dialog, shut-down. The exit code.
  int Run(int argc, char** argv);

  // Start-up parts.
  void InitPaths();
  virtual bool InitialSetup(std::string& error, int argc, char** argv);
  virtual void ExitInstance();
  // Asks for the start-up password when one is set; false when the start
  // must end (cancelled).
  bool Login();
  bool IsPasswordSet() const;

  std::string GetErrorMessage(int code) override = 0;
  // The program's data manager and main dialog.
  virtual CServerDataManager& DataManager() = 0;
  virtual std::unique_ptr<CServerDlgBase> CreateMainDialog() = 0;
  void SaveDBFileName(const std::string& path) override;

  // IAppContext
  CLogFile* TraceLog() override { return m_log.IsOpen() ? &m_log : nullptr; }
  std::string GetErrorText(int code) override { return GetErrorMessage(code); }
  std::string ProductName() override { return m_config.productName; }

  const ServerAppConfig& Config() const override { return m_config; }
  CZvInifileBase* Settings() override { return &IniFile(); }
  CVoiceReader* VoiceReader() override { return &m_voice; }
  CZvSettingInfoBase* ZoomSettings() override { return &m_zoom; }
  // The colour, login and password dialogs open at this factor.
  double DialogScale() override { return kDialogScale; }
  static constexpr double kDialogScale = 1.4;
  CZvInifileBase& IniFile() override = 0;
  CTcpSettings& TcpSettings() { return m_tcp; }
  CVoiceReader& Voice() override { return m_voice; }
  // Shows a message box through the program's message service.
  int Message(const std::string& text, unsigned type = 0);

  int TcpPort() const override { return m_nTcpPort; }
  int BackLog() const override { return m_tcp.BackLog(); }
  const std::string& Version() const { return m_strVersion; }
  const std::string& ProgramFolder() const override { return m_strProgramFolder; }
  const std::string& ParentFolder() const { return m_strParentFolder; }
  const std::string& DataFolder() const { return m_strDataFolder; }
  const std::string& DocumentsFolder() const override { return m_strDocumentsFolder; }
  const std::string& HelpProgram() const override { return m_strHelpProgram; }
  const std::string& StartParameters() const { return m_strStartParams; }

 protected:
  // Reads the command line into the start parameters and the listen flag.
  void ReadCommandLine(int argc, char** argv);

  ServerAppConfig m_config;
  CTcpSettings m_tcp;
  CLogFile m_log;
  CVoiceReader m_voice;
  CZvSettingInfoBase m_zoom;
  CZvSingleProccess m_single;
  int m_nTcpPort;
  std::string m_strVersion;
  std::string m_strStartParams;
  std::string m_strProgramFolder;
  std::string m_strParentFolder;
  std::string m_strGrandParentFolder;
  std::string m_strHelpProgram;
  std::string m_strDataFolder;
  std::string m_strDocumentsFolder;

};

// The version of the suite's programs.
std::string SuiteVersion();
// "Linux <release>" of this computer.
std::string OperatingSystemName();
