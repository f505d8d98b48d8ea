// The chart client's main window: the menu bar, the function-key menu that
// speaks before it acts, the keyboard shortcuts of the data commands, the
// connection to the chart server, the commands that open the settings
// dialogs and start the other programs, and the orderly close that tells the
// server the client is leaving. The main split frame (patient tree and data
// pane) and the separate record windows live in its MDI area.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CommandRules.h"
#include "DovraConnector.h"
#include "MainWindow.h"
#include "SplitFrame.h"
#include "SocketOwner.h"
#include "ZvKeyRouter.h"
#include "ZvVFKeyMenu.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class CAdminCommands;
class CChildFrame;
class CDovraApp;
class CLeftView;
class IViewCommands;
class CPrintHagakiAtenaView;
struct MenuEntry;

class CMainFrame : public QMainWindow,
                   public IZvKeyHook,
                   public IZvCommandTarget,
                   public ISocketOwner,
                   public IConnectionFrame,
                   public IMainWindow {
 public:
  // How the other programs of the suite are named in messages.
  static constexpr const char* kAppointmentName = "カナリエ Ver4";
  static constexpr const char* kAcupointName = "ポルタナ Ver4";
  static constexpr const char* kHelpName = "Orloヘルプ Ver4";

  explicit CMainFrame(CDovraApp& app);
  ~CMainFrame() override;
  // The program's main window, for the application to own.
  static std::unique_ptr<IMainWindow> Make(CDovraApp& app);

  // IMainWindow
  QWidget* Widget() override { return this; }
  bool OpenMainSplitFrame() override;
  CLeftView* GetTreePane() const override;
  DataPaneView DataPaneKind() const override;
  void ActivateTreePane() override;
  CChildFrame* OpenViewFrame(QWidget* view, bool activate) override;
  ISocketOwner* SocketOwner() override { return this; }

  CSplitFrame* SplitFrame() const { return m_splitFrame; }
  QWidget* GetDataPane() const;
  // Closes every separate record window; the main split frame stays. With
  // keepEdited a window whose record holds unsaved edits stays open.
  void CloseChildFrames(bool keepEdited = false);
  // What the server's stopping says; when records hold edits that cannot be
  // saved now, it says why and what to do.
  static constexpr const char* kServerStopped = "サーバが停止しました。";
  static constexpr const char* kEditsKept =
      "\n変更されたデータは保存されていません。サーバーに接続してから保存してください。";
  // The print commands of postcard address sides and patient cards.
  void OnPrintPostcard();
  void OnPrintCard(int kind);
  CPrintHagakiAtenaView* FindHagakiAtenaView() const;
  // The postcard view's menu commands: false for another command; enabled
  // and check (-1 none, 0, 1) the item's state.
  bool PostcardCommandState(unsigned id, bool& enabled, int& check) const;
  bool RunPostcardCommand(unsigned id);

  int DoConnectToServer() override;
  int DoDisconnct();
  void OnConnectDisconnect();
  const CDovraConnector& Connector() const { return m_connector; }

  // Whether a command can run now: it has a handler and its rule allows it.
  bool CommandEnabled(unsigned id);
  bool HasHandler(unsigned id) const;
  // Sets every menu item's state from the rules.
  void UpdateMenus();
  QAction* Action(unsigned id) const;
  // True while a command or the connection runs under this window, so the
  // window cannot go from under it.
  bool InCommand() const { return m_nCommandDepth > 0; }

  // The end the system asks for (a stop signal): the window closes as on the
  // exit command, once no wait runs under it.
  void CloseFromSignal() override;

  // A text from the program link: a patient selection goes to the tree.
  void OnRecvLinkMessage() override;
  // A new patient in a frame of its own; AddNewPersonal presets one item.
  bool OnNewPersonal();
  bool AddNewPersonal(const std::string& itemName, const std::string& itemValue);
  void OpenNewPersonalFrame(QWidget* view);
  void OnYubinSearch();
  void OnMailerSetting();

  // IZvCommandTarget and IMainWindow: a menu command, a function key's
  // second press.
  void OnCommand(unsigned id) override;
  // IZvKeyHook
  bool PreTranslateKey(QKeyEvent* event) override;
  // ISocketOwner
  void OnSocketConnected() override {}
  void OnSocketClosed(int error) override;
  void OnSocketOutOfBand(int) override {}
  // IConnectionFrame
  bool FindOrStartServer(bool bringToFront, bool& alreadyRunning) override;
  void BringToTop() override;
  void Pause(int milliseconds) override;
  void SetLinkReady(bool ready) override;
  std::string FocusClassName() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  std::vector<QMenu*> MakeMenus(const std::vector<MenuEntry>& popups, std::map<unsigned, QAction*>& actions);
  void AddMenuEntries(QMenu* menu, const std::vector<MenuEntry>& entries, std::map<unsigned, QAction*>& actions);
  // The menu bar of the active frame: a patient's own window has its own.
  void ShowMenusFor(QMdiSubWindow* frame);
  void RunCommand(unsigned id);
  bool RunFrameCommand(unsigned id);
  void SetTreePrefix(int prefix);
  void OnTreeAddress();
  void OnSearchName();
  void OnColorSetting();
  void StartSuiteProgram(const std::string& exeName, const std::string& mark, const std::vector<std::string>& args,
                         const char* name);
  void OnHelp();
  void OnPrintSetup();
  bool CloseAllowed();
  // The server has gone: the tree is emptied and the record windows close,
  // but a record holding unsaved edits stays with its text.
  void OnServerStopped();
  // Whether the data pane or a record window holds unsaved edits.
  bool AnyRecordEdited() const;
  // The view that takes the menu commands first: the one the keyboard is
  // in, else the active record window's, else the data pane's.
  IViewCommands* CommandView() const;

  CDovraApp& m_app;
  CZvVFKeyMenu m_fkeyMenu;
  bool m_bKeySpoken = false;
  QMdiArea* m_mdi;  // owned by the window
  QPointer<CSplitFrame> m_splitFrame;
  std::map<unsigned, QAction*> m_actions;        // the main menu's
  std::map<unsigned, QAction*> m_personActions;  // the patient window's
  std::map<unsigned, QAction*> m_iniDovraActions, m_reDovraActions;  // the chart windows'
  std::map<unsigned, QAction*> m_postcardActions;                     // the postcard view's
  // Owned by the menu bar.
  std::vector<QMenu*> m_mainMenus, m_personMenus, m_iniDovraMenus, m_reDovraMenus, m_postcardMenus;
  CDovraConnector m_connector;
  int m_nCommandDepth = 0;
  bool m_bClosed = false;
  bool m_bCloseRequested = false;
  std::unique_ptr<CAdminCommands> m_adminCommands;
};

// Lets the patient form take the data pane whenever the tree shows a patient.
void InstallPersonPane(CDovraApp& app, CSplitFrame* frame);
