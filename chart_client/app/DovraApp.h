// The chart client's application object: it owns everything that lives as
// long as the program (settings files, speech, trace log, the connection to
// the chart server, the work records and the tree's selection records), runs
// the start-up and the end, and is the program's context for the foundation
// (its error texts, trace log, speech, settings and zoom).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ScreenAppContext.h"
#include "CardSheetIniFile.h"
#include "ClientSocket.h"
#include "CommandRules.h"
#include "DovraDoc.h"
#include "DovraIniFile.h"
#include "DovraData.h"
#include "DovraSettingInfo.h"
#include "IniDovraData.h"
#include "LogFile.h"
#include "MailSender.h"
#include "MainWindow.h"
#include "Person.h"
#include "PrintSettingFile.h"
#include "ServerIniFile.h"
#include "ServerLinker.h"
#include "YubinUtil.h"
#include "ServerSettings.h"
#include "PersonalViewHost.h"
#include "PrintScreenHost.h"
#include "TreeHost.h"
#include "TreeNodeInfo.h"
#include "VoiceReader.h"
#include "ZvInputScope.h"
#include "ZvSingleProccess.h"

class CSplashWindow;
class CTerminationSignals;
class CKeyFeed;
class QWidget;

class CDovraApp : public CScreenAppContext, public IDovraDocHost, public ITreeHost,
                  public IPersonalViewHost, public IPrintScreenHost {
 public:
  static constexpr const char* kAppName = "ソラベル Ver4";
  static constexpr const char* kExeName = "Dovra4";
  static constexpr const char* kRegistryKey = "SOFTWARE\\Orlo\\ソラベル Ver4";
  static constexpr const char* kServerProductName = "ソラベルサーバー Ver4";
  static constexpr const char* kServerExeName = "DovraServer4";
  static constexpr const char* kAddressFileName = "DOVServer.ini";
  static constexpr const char* kLogFileName = "DOVRALOG.txt";
  static constexpr const char* kManualName = "Dovra4_Manual.txt";
  // An environment variable that, when it holds a port number, replaces the
  // port of this computer's own server (tests run servers on free ports).
  static constexpr const char* kPortVariable = "ORLO_CHART_PORT";
  static constexpr int kSplashMinimumMs = 3000;
  static constexpr int kStartFontSize = CDovraIniFile::kStartFontSize;
  static constexpr int kDefaultPaperSize = 9;  // A4
  // Exit statuses of a start that does not reach the main window.
  static constexpr int kExitSetupFailed = 2;

  // Makes the program's main window once the document exists.
  using MainWindowFactory = std::function<std::unique_ptr<IMainWindow>(CDovraApp&)>;

  explicit CDovraApp(MainWindowFactory makeMainWindow);
  ~CDovraApp() override;
  CDovraApp(const CDovraApp&) = delete;
  CDovraApp& operator=(const CDovraApp&) = delete;

  // The whole run: start-up, the event loop, the end. The exit status.
  int Run(int argc, char** argv);
  // The start-up; false when the program ends at once (status in *status).
  bool InitInstance(int argc, char** argv, int* status = nullptr);
  // Settings, trace log and server address; false (with the names of the
  // failed steps in errors) when the server cannot be found.
  bool InitialSetup(std::string& errors);
  bool ReadServerSettings();
  // Opens the trace log (emptied) when the settings ask for it.
  void OpenTraceLog();
  bool Login();
  int ExitInstance();

  // The menu commands of the application.
  void OnAppAbout();
  void OnAppExit();

  // The n-th (from 1) fixed charge of the patient, of the fee kind the edit
  // field carries (its "userData" property), put into the field; "" (and a
  // beep) when there is none.
  std::string GetFixedChargeText(QWidget* edit, int patientId, int n);
  // The position of a popup of the main menu bar.
  int GetMenuPosition(int index) const;
  // A message box with the program's caption, traced.
  int Message(const std::string& text, unsigned type = 0);

  // What the command rules read.
  DovraAppState CommandState() const;
  bool ServerKnown() const { return !m_serverInfo.ComputerName.empty() || !m_serverInfo.IPAddr.empty(); }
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

  // IDovraDocHost
  TreeNodeInfo& CurrentSelection() override { return m_selection; }
  TreeNodeInfo& ShownNode() override { return m_shown; }
  DataPaneView DataPaneKind() override;
  void SetBusy(bool busy) override;
  bool SendMail(const MailMessage& message) override;

  // ITreeHost
  bool IsClosing() const override { return m_bClosing; }
  bool IsStarting() const override { return m_bStarting; }
  void SetExitAllowed(bool allowed) override { m_bExitAllowed = allowed; }

  // IPersonalViewHost
  CZvMessageBoxService& MessageBoxes() override { return CScreenAppContext::MessageBoxes(); }
  QWidget* TreePane() override;
  bool TreeLoadFailed() override;
  void ActivateTreePane() override;
  void OnFrameCommand(unsigned id) override;

  // IPrintScreenHost
  std::string& PrinterName() override { return m_strPrinter; }
  int& PaperSize() override { return m_nPaperSize; }
  CPrintSettingFile& PrintSettings() override { return m_printSettingFile; }
  CCardSheetIniFile& CardSheets() override { return m_cardSheetFile; }
  CPerson& WorkPerson() override { return m_person; }
  QWidget* MainWindow() override;

  // Folders.
  const std::string& ExecutableFolder() const { return m_strExeFolder; }
  const std::string& DocumentsFolder() const { return m_strDocumentsFolder; }
  const std::string& AppDataFolder() const { return m_strAppDataFolder; }
  const std::string& HelpProgram() const { return m_strHelpProgram; }
  // The chart server's postal-code folder on this computer.
  static std::string ServerYubinFolder();
  // The programs of the suite lie beside this one.
  std::string ProgramPath(const std::string& exeName) const { return m_strExeFolder + "/" + exeName; }

  CDovraIniFile& Ini() override { return m_ini; }
  CServerLinker& Linker() { return m_linker; }
  CClientSocket& Socket() override { return m_socket; }
  // The postal-code object: its data files are the chart server's on the
  // admin client (the postal data update rebuilds them).
  CYubinUtil& Yubin() { return m_yubin; }
  CVoiceReader& Voice() override { return m_voice; }
  CDovraDoc* Document() { return m_doc.get(); }
  IMainWindow* MainFrame() { return m_mainFrame.get(); }
  const _ServerInfo& ServerInfo() const { return m_serverInfo; }
  bool HasDisplay() const { return m_bDisplay; }
  // Makes the document and the main frame (start-up steps 10 to 14); tests
  // that drive the frame call it without the rest of the start.
  bool CreateMainWindow();
  // Destroys the splash window, when it is still there.
  void CloseSplash();

  int m_nAdmin = 0;
  bool m_bClosing = false;
  // Set until the start-up has shown the main window and spoken its state:
  // the windows built meanwhile say nothing on getting the focus.
  bool m_bStarting = true;
  bool m_bBusy = false;
  bool m_bExitAllowed = true;
  int m_nLastConnect = 0;
  std::string m_strPrinter;
  int m_nPaperSize = kDefaultPaperSize;
  std::string m_strCaller;
  // The work records the patient tree fills and the views read.
  CPerson m_person;
  CIniDovraData m_iniDovra;
  CDovraData m_dovra;
  // The print settings of each kind of printed matter, and the card sheets
  // that fit the card print.
  CPrintSettingFile m_printSettingFile;
  CCardSheetIniFile m_cardSheetFile;

 private:
  void SetupFolders();
  void OnTerminationSignal(int signo);
  void AnswerUnseenBoxes();
  void TraceStartBlock();

  std::string m_strProductVersion;
  std::string m_strExeFolder;
  std::string m_strProductFolder;
  std::string m_strMakerFolder;
  std::string m_strHelpProgram;
  std::string m_strAppDataFolder;
  std::string m_strDocumentsFolder;
  CDovraIniFile m_ini;
  CServerIniFile m_serverIni;
  CVoiceReader m_voice;
  CZvInputScope m_inputScope;
  CLogFile m_log;
  CDovraSettingInfo m_settingInfo;
  _ServerInfo m_serverInfo;
  CClientSocket m_socket;
  CYubinUtil m_yubin{m_socket};
  TreeNodeInfo m_selection;
  TreeNodeInfo m_shown;
  MailtoMap m_mailto;
  CZvSingleProccess m_single;
  bool m_bDisplay = false;
  bool m_bWaitCursor = false;
  bool m_bEndRequested = false;  // a stop signal came before the main window
  std::unique_ptr<CSplashWindow> m_splash;
  std::chrono::steady_clock::time_point m_splashShown;
  std::unique_ptr<CDovraDoc> m_doc;
  MainWindowFactory m_makeMainWindow;
  std::unique_ptr<IMainWindow> m_mainFrame;
  std::unique_ptr<CKeyFeed> m_keyFeed;
  CServerLinker m_linker;
};
