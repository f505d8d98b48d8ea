// The appointment client's application object: it owns what lives as long
// as the program (settings, speech, trace log, the server address, the
// connection and the document's requests, the selected date), runs the start
// and the end, and is the program's context for the foundation and for its
// dialogs. The main window comes from a factory, so the application never
// needs the frame's own class.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "AppointDialogHost.h"
#include "ClientSocket.h"
#include "LogFile.h"
#include "MainWindow.h"
#include "OleDate.h"
#include "ScreenAppContext.h"
#include "ServerIniFile.h"
#include "VoiceReader.h"
#include "ZezidiruDoc.h"
#include "ZezidiruIniFile.h"
#include "ZvInputScope.h"
#include "ZvSettingInfoBase.h"
#include "ZvSingleProccess.h"

class CKeyFeed;
class CSplashWindow;

class CZezidiruApp : public CScreenAppContext, public IAppointDialogHost {
 public:
  static constexpr const char* kAppName = "カナリエ Ver4";
  static constexpr const char* kExeName = "Ruriveda4";
  static constexpr const char* kRegistryKey = "SOFTWARE\\Orlo\\カナリエ Ver4";
  static constexpr const char* kLogFileName = "ZEZIDIRULOG.txt";
  static constexpr const char* kAddressFileName = "SCHServer.ini";
  static constexpr const char* kManualName = "Ruriveda4_Manual.txt";
  static constexpr const char* kServerProductName = "カナリエサーバー Ver4";
  static constexpr const char* kServerExeName = "PlanServer4";
  static constexpr const char* kChartProductName = "ソラベル Ver4";
  static constexpr const char* kChartExeName = "Dovra4";
  static constexpr const char* kHelpProductName = "Orloヘルプ Ver4";
  static constexpr const char* kHelpExeName = "OrloHelp4";
  // When it holds a port number, the port of this computer's own server
  // (tests run the server on a free port); the server reads the same.
  static constexpr const char* kPortVariable = "ORLO_PLAN_PORT";
  static constexpr int kServerPort = 3000;
  static constexpr int kStartFontSize = 14;
  static constexpr int kSplashMinimumMs = 3000;
  static constexpr int kExitSetupFailed = 2;

  using MainWindowFactory = std::function<std::unique_ptr<IZezidiruMainWindow>(CZezidiruApp&)>;

  explicit CZezidiruApp(MainWindowFactory makeMainWindow = MainWindowFactory());
  ~CZezidiruApp() override;
  CZezidiruApp(const CZezidiruApp&) = delete;
  CZezidiruApp& operator=(const CZezidiruApp&) = delete;

  // The whole run; the exit status.
  int Run(int argc, char** argv);
  // The start up to the event loop; false when the program ends at once.
  bool InitInstance(int argc, char** argv, int& status);
  // Settings file, trace log, the connection's time-outs and the server
  // address; false (with the failed step in error) when the settings file
  // cannot be set up.
  bool InitialSetup(std::string& error);
  // The server's name, address and port; false (the user told) when they
  // cannot be found.
  bool LoadServerSettings();
  bool Login();
  int ExitInstance();
  void CloseSplash();
  // Makes the main window (tests that drive the frame call it alone).
  IZezidiruMainWindow* CreateMainWindow();

  void OnAppAbout();
  void OnAppExit();
  // A message box with the program's caption over the main window, traced.
  int Message(const std::string& text, unsigned type = 0);
  bool IsPasswordSet() const;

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
  bool HasChartDatabase() override;
  std::string ErrorText(int code) override { return GetErrorText(code); }

  CZezidiruIniFile& Ini() { return m_ini; }
  CClientSocket& Socket() { return m_socket; }
  CZezidiruDoc& Document() { return m_doc; }
  CVoiceReader& Voice() { return m_voice; }
  const _ServerInfo& ServerInfo() const { return m_serverInfo; }
  bool ServerKnown() const { return !m_serverInfo.ComputerName.empty() || !m_serverInfo.IPAddr.empty(); }
  // The suite's programs are installed side by side: the path of one.
  std::string ProgramPath(const std::string& exeName) const { return m_strExeFolder + "/" + exeName; }
  const std::string& ExecutableFolder() const { return m_strExeFolder; }
  bool HasDisplay() const { return m_bDisplay; }

  int m_nAdmin = 0;
  bool m_bChartDatabase = false;
  // The day the views show and the one shown before.
  OleDateTime m_selectedDate;
  OleDateTime m_previousDate;

 private:
  void OnTerminationSignal(int signo);
  void TraceStartBlock();

  bool m_bDisplay = false;
  std::string m_strVersion;
  std::string m_strExeFolder;
  std::string m_strDocumentsFolder;
  std::string m_strAppDataFolder;
  CZezidiruIniFile m_ini;
  CServerIniFile m_serverIni;
  _ServerInfo m_serverInfo;
  CVoiceReader m_voice;
  CZvInputScope m_inputScope;
  CLogFile m_log;
  CZvSettingInfoBase m_settingInfo;
  CClientSocket m_socket;
  CZezidiruDoc m_doc{m_socket};
  CZvSingleProccess m_single;
  bool m_bEndRequested = false;
  std::unique_ptr<CSplashWindow> m_splash;
  std::chrono::steady_clock::time_point m_splashShown;
  std::unique_ptr<CKeyFeed> m_keyFeed;
  MainWindowFactory m_makeMainWindow;
  std::unique_ptr<IZezidiruMainWindow> m_mainFrame;
};
