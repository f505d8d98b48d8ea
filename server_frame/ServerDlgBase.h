// The main dialog that both servers share: the open database file, the
// server state, the connected clients, start and stop, the same-server check
// at start and the menu that administers the database file and the settings.
// Each server derives its own dialog and adds its start step.
#pragma once

#include <QDialog>
#include <map>
#include <string>

#include "ServerDataManager.h"
#include "ServerDlgModel.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class CServerApp;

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
  std::string fileFilter;       // file dialogs' filter, Qt form
  std::string defaultExt;       // "dov"
  std::string manualName;       // manual text file in the shipped data folder
  std::string addressFileName;  // "DOVServer.ini"
  // The database made from the template on the very first start (in the
  // documents folder); empty: none.
  std::string firstDbName;
  ServerMenuIds ids;
};

class CServerDlgBase : public QDialog, public IServerDlgNotify {
  Q_OBJECT
 public:
  // Control ids.
  static constexpr int IDC_FILE = 1005;
  static constexpr int IDC_STATUS = 1003;
  static constexpr int IDC_STARTSTOP = 1000;
  static constexpr int IDC_CLIENTS = 1004;

  CServerDlgBase(CServerApp& app, CServerDataManager& manager, ServerDlgConfig config);
  ~CServerDlgBase() override;

  // The start step, run once the dialog is on screen.
  virtual int OnInitial(bool listen);
  bool DoListen(bool start);
  void UpdateStatusText();
  void OnMessage(CSVRClientSocket* socket, int kind, const std::string& text) override;
  void UpdatePasswordMenu();
  void UpdateMenuState();

  // Menu commands.
  void OnFileNew();
  void OnFileOpen();
  void OnFileClose();
  void OnFileSaveAs();
  void OnFileImport();
  void OnFileExport();
  void OnAppExit();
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
  QAction* Action(int id) const;
  QPushButton* StartStopButton() const { return m_btnStartStop; }
  const std::string& StatusText() const { return m_strStatus; }

 protected:
  // The same-server check, the first database and the database opening.
  int InitialBase();
  // On the very first start (no database path, none made yet) a database is
  // made from the template; false when that could not be done.
  bool PrepareFirstDatabase();
  int ShowMessage(const std::string& text, unsigned flags = 0);
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void ApplyColors();

  CServerApp& m_app;
  CServerDataManager& m_manager;
  ServerDlgConfig m_config;
  CServerDlgModel m_model;
  std::string m_strStatus;

 private:
  QAction* AddAction(QMenu* menu, int id, const char* text, void (CServerDlgBase::*handler)());
  void RefreshClientList();
  bool m_bExitConfirmed = false;
  QLineEdit* m_editFile = nullptr;
  QLineEdit* m_editStatus = nullptr;
  QPushButton* m_btnStartStop = nullptr;
  QTreeWidget* m_listClients = nullptr;
  std::map<int, QAction*> m_actions;
};
