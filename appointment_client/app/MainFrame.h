// The appointment client's main window: the menu bar and the function-key
// bar, the connection to the appointment server, the three views it switches
// between (month, day, empty), the commands that are not a view's own, and
// the orderly close. It is the views' and the calendar's host.
#pragma once

#include <QMainWindow>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppointViewHost.h"
#include "CalendarHost.h"
#include "MainWindow.h"
#include "SocketOwner.h"
#include "ZezidiruConnector.h"
#include "ZezidiruIds.h"
#include "ZvKeyRouter.h"
#include "ZvVFKeyMenu.h"

class QAction;
class QMenu;
class QStackedWidget;
class CCalendarModel;
class CCalendarRequests;
class CZezidiruApp;
class IAppointView;
struct CommandUi;

class CMainFrame : public QMainWindow,
                   public IZvKeyHook,
                   public IZvCommandTarget,
                   public ISocketOwner,
                   public IZezidiruConnectFrame,
                   public IZezidiruMainWindow,
                   public IAppointViewHost,
                   public ICalendarHost {
 public:
  explicit CMainFrame(CZezidiruApp& app);
  ~CMainFrame() override;
  static std::unique_ptr<IZezidiruMainWindow> Make(CZezidiruApp& app);

  // IZezidiruMainWindow
  QWidget* Widget() override { return this; }
  int DoConnectToServer() override;
  void OnCommand(unsigned id) override;
  void UpdatePasswordMenu() override;
  ISocketOwner* SocketOwner() override { return this; }
  void CloseFromSignal() override;

  int DoDisconnct();
  void OnConnectServer();
  // Shows view 101, 102 or 194, made on first use.
  void SwitchView(int id);
  int ActiveViewId() const { return m_nActiveId; }
  IAppointView* View(int id) const;
  // Whether a command can run now, and its menu state.
  bool CommandEnabled(unsigned id);
  void UpdateMenus();
  QAction* Action(unsigned id) const;
  QMenu* KyusinMenu() const { return m_kyusinMenu; }
  CCalendarModel& Calendar() { return *m_calendar; }
  CZezidiruConnector& Connector() { return m_connector; }

  // IZvKeyHook
  bool PreTranslateKey(QKeyEvent* event) override;
  // ISocketOwner
  void OnSocketConnected() override {}
  void OnSocketClosed(int error) override;
  void OnSocketOutOfBand(int) override {}
  // IZezidiruConnectFrame
  bool StartServerProgram(bool bringToFront, bool& alreadyRunning) override;
  void BringToTop() override;
  void Pause(int milliseconds) override;
  void CloseSplash() override;
  // IAppointViewHost and ICalendarHost
  CZezidiruDoc& Document() override;
  bool IsConnected() override;
  OleDateTime& SelectedDate() override;
  OleDateTime& PreviousDate() override;
  int Message(const std::string& text, unsigned type = 0) override;
  std::string ErrorText(int code) override;
  void PostFrameCommand(unsigned id) override;
  std::string ProgramPath(const std::string& exeName) override;
  bool StartChartProgram(std::string& programPath) override;
  bool AllGuide() override;
  void SetKyusinMenuTitles(const std::vector<std::string>& titles) override;
  void EnableKyusinMenu(bool enable) override;
  bool RunAppointDialog(int mode, const OleDateTime& date, CAppointData& record, int firstField) override;
  bool RunMoveDateDialog(int mode, OleDateTime& date) override;
  bool RunKyusinRangeDialog(OleDateTime& start, OleDateTime& end, int& kind) override;
  void ShowError(const std::string& text) override { Message(text); }
  void Beep() override;
  void DateChanged() override;
  void OpenDay() override { PostFrameCommand(zezidiru::ID_VIEW_DAY); }
  int SundayColour() override;
  int SaturdayColour() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  QAction* AddCommand(QMenu* menu, unsigned id, const char* text);
  bool UpdateFrameCommand(unsigned id, CommandUi& ui);
  void RunCommand(unsigned id);
  IAppointView* MakeView(int id);
  IAppointView* ActiveView() const { return View(m_nActiveId); }
  void OnOpenChartProgram();
  void OnHelp();
  void OnColourSetting();
  bool CloseAllowed() const;

  CZezidiruApp& m_app;
  CZvVFKeyMenu m_fkeyMenu;
  QStackedWidget* m_stack;  // owned by the window
  std::map<int, IAppointView*> m_views;  // owned by the stack
  int m_nActiveId = 0;
  std::map<unsigned, QAction*> m_actions;
  QMenu* m_kyusinMenu = nullptr;       // owned by the menu bar
  std::vector<QMenu*> m_kyusinGroups;  // its first four sub-menus
  std::unique_ptr<CCalendarRequests> m_calendarData;
  std::unique_ptr<CCalendarModel> m_calendar;
  CZezidiruConnector m_connector;
  int m_nCommandDepth = 0;
  bool m_bClosed = false;
  bool m_bCloseRequested = false;
};
