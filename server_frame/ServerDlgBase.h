// The main dialog that both servers share: the open database file, the
// server state, the connected clients, start and stop, the same-server check
// at start and the menu that administers the database file and the settings.
// Each server derives its own dialog and adds its start step.
#pragma once

#include <string>

#include "ServerDataManager.h"
#include "ServerDlgHost.h"
#include "ServerDlgModel.h"
#include "UDPSocket.h"
#include "ZvButton.h"
#include "ZvEdit.h"
#include "ZvMenuDialogBase.h"
#include "ZvVListCtrl.h"

// Menu command ids of a server's dialog.
struct ServerMenuIds {
  int fileNew = 57600;
  int fileOpen = 57601;
  int fileClose = 57602;
  int fileSaveAs = 32777;
  int fileInfo = 32795;
  int fileImport = 32786;
  int fileExport = 32787;
  int appExit = 57665;
  int colorSetting = 32779;
  int passwordSetting = 32780;
  int passwordChange = 32781;
  int startupSettings = 32789;
  int help = 32782;
  int about = 32773;
  int writeServerSettings = 32794;
};

struct ServerDlgConfig {
  std::string title;            // dialog title, the product name
  std::string fileFilter;       // file choosers' filter: "Text(*.x)|*.x|...||"
  std::string defaultExt;       // "dov"
  std::string manualName;       // manual text file in the shipped data folder
  std::string addressFileName;  // "DOVServer.ini"
  // The database made from the template on the very first start (in the
  // documents folder); empty: none.
  std::string firstDbName;
  // How long the same-server check waits for another server's answer.
  int sameServerWaitMs = UDPSocket::kDefaultWaitMs;
  ServerMenuIds ids;
};

class CServerDlgBase : public CZvMenuDialogBase, public IServerDlgNotify {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 102;
  // Control ids.
  static constexpr int IDC_FILE = 1005;
  static constexpr int IDC_STATUS = 1003;
  static constexpr int IDC_STARTSTOP = 1000;
  static constexpr int IDC_CLIENTS = 1004;
  static constexpr int IDC_FILE_LABEL = 1272;
  static constexpr int IDC_STATUS_LABEL = 1276;

  CServerDlgBase(IServerDlgHost& app, CServerDataManager& manager, ServerDlgConfig config);
  ~CServerDlgBase() override;

  bool OnInitDialog() override;
  // The server is ended only through the exit command, which asks first.
  void OnOK() override {}
  void OnCancel() override { OnAppExit(); }
  bool PreTranslateKey(QKeyEvent* event) override;

  // The start step, run once the dialog is on screen.
  virtual int OnInitial(bool listen);
  bool DoListen(bool start);
  void UpdateStatusText();
  void OnMessage(CSVRClientSocket* socket, int kind, const std::string& text) override;
  void UpdatePasswordMenu();
  // Runs the command-state handlers of the menu now.
  void UpdateMenuState() { OnKickIdle(); }

  // Menu commands.
  void OnFileNew();
  void OnFileOpen();
  void OnFileClose();
  void OnFileSaveAs();
  void OnFileImport();
  void OnFileExport();
  void OnAppExit();
  // The system ends the program (shut-down, log-out, a service stop): stop
  // without asking, closing the clients and the database as on a normal exit.
  void EndSession();
  void OnColorSetting();
  void OnPasswordSetting();
  void OnPasswordChange();
  void OnStartupSettings();
  void OnHelp();
  void OnAbout();
  void OnWriteServerSettings();
  virtual void OnFileInfo() {}
  void OnStartStop();

  // The work of the file commands once their paths are chosen; each shows
  // the text of its result when it fails and returns the result code.
  int DoFileNew(const std::string& path);
  int DoFileOpen(const std::string& path);
  int DoFileSaveAs(const std::string& path);
  // backupPath empty: no backup.
  int DoFileImport(const std::string& backupPath, const std::string& folder);
  int DoFileExport(const std::string& folder, std::string* target = nullptr);
  bool DoWriteServerSettings(const std::string& path);

  const CServerDlgModel& Model() const { return m_model; }
  // The dialog's settings; changes made before the start step runs count.
  ServerDlgConfig& Config() { return m_config; }
  CZvButton& StartStopButton() { return m_btnStartStop; }
  CZvEdit& FileEdit() { return m_editFile; }
  CZvEdit& StatusEdit() { return m_editStatus; }
  CZvVListCtrl& ClientList() { return m_listClients; }
  const std::string& StatusText() const { return m_strStatus; }
  // True once the start step has run.
  bool Started() const { return m_bStarted; }

 protected:
  // The same-server check, the first database and the database opening.
  int InitialBase();
  // Listening at start; without a display a failure ends the program.
  bool ListenAtStart();
  // The start cannot become a running server: the reason is told and the
  // dialog ends with the exit status.
  void EndStart(int status, const std::string& reason);
  // Neither ended by EndStart nor by a stop signal.
  bool StartGoesOn() const;
  // On the very first start (no database path, none made yet) a database is
  // made from the template; false when that could not be done.
  bool PrepareFirstDatabase();
  // The end of a server's start step: listening when asked and a database
  // path is set (never when another server was found), the status shown,
  // the focus on the file field, the busy state over. 0.
  int FinishInitial(bool listen);
  int ShowMessage(const std::string& text, unsigned flags = 0);
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void ApplyListColors();
  // Ends the busy state of the start (wait cursor off).
  void EndBusy();
  // The file commands' chooser for saving, on a start name; "" when cancelled.
  std::string AskSavePath(const std::string& start);

  IServerDlgHost& m_app;
  CServerDataManager& m_manager;
  ServerDlgConfig m_config;
  CServerDlgModel m_model;
  std::string m_strStatus;
  // Another server of this kind answered the start's check: this one ends.
  bool m_bOtherServer = false;
  bool m_bStartEnded = false;

 private:
  QAction* AddAction(QMenu* menu, int id, const char* text, void (CServerDlgBase::*handler)());
  void RefreshClientList();
  void SetCommandStates();

  bool m_bExitConfirmed = false;
  bool m_bStarted = false;
  bool m_bWaitCursor = false;
  CZvEdit m_editFile;
  CZvEdit m_editStatus;
  CZvButton m_btnStartStop;
  CZvVListCtrl m_listClients;
};
