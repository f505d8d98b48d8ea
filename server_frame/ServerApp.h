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
  // A settings file this large is no settings file of ours (they hold a few
  // hundred bytes); it is set aside instead of being read at every key.
  static constexpr long long kMaxSettingsFileBytes = 1024 * 1024;

  explicit CServerApp(ServerAppConfig config);
  ~CServerApp() override;

  // The whole run: start-up, the main dialog, shut-down. The exit code.
  int Run(int argc, char** argv);

  // Whether message boxes and dialogs can be seen (not so on the offscreen
  // platform, with no display). Without, a box's text goes to standard error
  // and the trace, and a start that cannot become a running server ends with
  // one of the exit statuses of IServerDlgHost instead of waiting behind a box.
  bool HasDisplay() const override { return m_bDisplay; }
  void SetHasDisplay(bool display) { m_bDisplay = display; }
  // A stop signal came: every box, dialog and wait is ended and the program
  // ends as on a normal exit.
  void EndOnSignal(int signo);
  bool Ending() const override { return m_bEnding; }
  int FailStart(int status, const std::string& reason) override;
  bool SettingsNameADatabase() const override { return m_bDBFileNamed; }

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
  // Boxes and dialogs nobody can see are answered at once.
  void AnswerUnseenBoxes();
  // Moves a settings file of kMaxSettingsFileBytes or more aside; true when it did.
  bool SetAsideOversizedFile(const std::string& path);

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
  bool m_bDisplay = false;
  bool m_bEnding = false;
  bool m_bDBFileNamed = false;
  CServerDlgBase* m_pMainDialog = nullptr;  // while it runs
  bool m_bStartFailed = false;
};

// Raises the limit of open files to the most the system allows this process;
// the limit then in force.
long long RaiseOpenFileLimit();

// The version of the suite's programs.
std::string SuiteVersion();
// "Linux <release>" of this computer.
std::string OperatingSystemName();
