/*
 * Runs the main window: builds the menus, decides which commands are usable, and shows one of
 * three views in a stack. Menu items, keys and posted commands meet in OnCommand, which checks the
 * state and hands over to RunCommand; what the frame does not handle goes to the active view. The
 * socket's status drives the connect command and the choice of view, and a lost connection leads
 * back to the empty view. A depth counter of running commands, together with the socket's waiting
 * state, holds off closing until nothing is under way.
 */
#include "MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTimer>

#include "AppointDlg.h"
#include "AppointView.h"
#include "CalendarCtrl.h"
#include "CalendarModel.h"
#include "CalendarRequests.h"
#include "ColourSettingsDlg.h"
#include "DateDialogs.h"
#include "DayViewSlot.h"
#include "KnownFolders.h"
#include "MonthView.h"
#include "NullView.h"
#include "ProgramHelpers.h"
#include "ProgramStart.h"
#include "QueuedCall.h"
#include "SearchDialog.h"
#include "StringFormat.h"
#include "Trace.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "ZezidiruApp.h"
#include "ZvPasswordCommands.h"

using namespace zezidiru;

namespace {
// One row ties a Qt key code to the label and command id that the constructor registers with
// m_fkeyMenu.
struct FunctionKey {
  int key;
  const char* label;
  unsigned command;
};
// PreTranslateKey passes on the plain keys F1 to F4 and no further, so a row for another key needs
// that range widened as well.
constexpr FunctionKey kFunctionKeys[] = {{Qt::Key_F1, "検索", ID_SEARCH},
                                         {Qt::Key_F2, "新規予約", ID_NEW_APPOINT},
                                         {Qt::Key_F3, "変更", ID_UPDATE_APPOINT},
                                         {Qt::Key_F4, "削除", ID_DELETE_APPOINT}};

// A menu of the bar: its items (0: a separator).
struct MenuItem {
  unsigned id;
  const char* text;
};

// The index of an entry is its kind, which BuildMenus adds to the first id of a group. Changing
// the order here would put the texts on the wrong commands.
const char* const kKindItems[5] = {"休診日(&D)", "午前休診(&A)", "午後休診(&P)", "営業日(&O)", "設定なし(&N)"};
// Starting titles, in the order of the id groups; SetKyusinMenuTitles replaces them by the same
// index.
const char* const kKyusinGroupTitles[4] = {"当日", "毎週X曜日", "第X曜日", "毎月X日"};

std::string NowText() { return QDateTime::currentDateTime().toString("yyyy/MM/dd HH:mm:ss").toStdString(); }
std::string MarkOf(const std::string& productName) { return productName + "_"; }

// Counts a command as running for as long as the object lives, on early returns too. Scopes nest:
// connecting from the menu holds one in RunCommand and one in DoConnectToServer, so the depth is 2
// and reaches 0 when the outer one ends.
class CommandScope {
 public:
  explicit CommandScope(int& depth) : m_depth(depth) { ++m_depth; }
  ~CommandScope() { --m_depth; }
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;

 private:
  int& m_depth;
};
}  // namespace

// The calendar model is built from *m_calendarData, so that member must be declared before
// m_calendar in the class: members are initialised in the order of declaration, not in the order
// of this list.
CMainFrame::CMainFrame(CZezidiruApp& app)
    : m_app(app),
      m_stack(new QStackedWidget),
      m_calendarData(std::make_unique<CCalendarRequests>(app.Document().m_holidayRequest,
                                                         app.Document().m_kyusinRequest,
                                                         app.Document().m_appointRequest)),
      m_calendar(std::make_unique<CCalendarModel>(*m_calendarData, *this)),
      m_connector(app.Socket(), app.Document().m_generalRequest, *this) {
  CZvKeyRouter::Ensure();
  setWindowTitle(QString::fromUtf8(CZezidiruApp::kAppName));
  setCentralWidget(m_stack);  // the window owns the stack
  BuildMenus();
  for (const FunctionKey& f : kFunctionKeys) m_fkeyMenu.AddCommand(static_cast<unsigned>(f.key), f.label, f.command);
  m_fkeyMenu.SetOwner(this);
  // The dates start at now; the empty view until the connection.
  m_app.m_selectedDate = m_app.m_previousDate = OleDateTime::GetCurrentTime();
  SwitchView(kNullViewId);
}

// The members are destroyed before the base class deletes the child widgets, so views left to the
// stack would outlive m_calendar and m_calendarData. Deleting a widget here also takes it out of
// its parent, so the stack does not delete it a second time.
CMainFrame::~CMainFrame() {
  // The views go before the calendar they show.
  for (auto& entry : m_views) delete entry.second->Widget();
  m_views.clear();
}

std::unique_ptr<IZezidiruMainWindow> CMainFrame::Make(CZezidiruApp& app) { return std::make_unique<CMainFrame>(app); }

// --- menus -----------------------------------------------------------------------

QAction* CMainFrame::AddCommand(QMenu* menu, unsigned id, const char* text) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setData(id);
  action->setObjectName(QString::number(id));
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  // One action is kept per id. If an id were added to two menus, the later action would replace
  // the earlier one here, and UpdateMenus would no longer enable or tick the first.
  m_actions[id] = action;
  return action;
}

void CMainFrame::BuildMenus() {
  const auto add = [this](const char* title, const std::vector<MenuItem>& items) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(title));  // owned by the menu bar
    // The states are worked out as a menu opens, for the actions of all menus at once. Between
    // openings they may be out of date, which is why OnCommand checks again.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMenus(); });
    for (const MenuItem& item : items) {
      if (item.id == 0) menu->addSeparator();
      else AddCommand(menu, item.id, item.text);
    }
    return menu;
  };
  std::vector<MenuItem> file = {{ID_CONNECT_SERVER, "サーバに接続(&C)"},
                                {ID_SEARCH, "検索(&F)...\tF1"},
                                {0, nullptr},
                                {ID_OPEN_CHART, "ソラベルを開く(&K)"}};
  // Decided once, while the constructor runs: a later change of m_nAdmin alters whether the
  // command is enabled but does not add or remove the item.
  if (m_app.m_nAdmin) file.push_back({ID_OPEN_SERVER, "カナリエサーバー Ver4を開く(&S)"});
  file.push_back({0, nullptr});
  file.push_back({ID_APP_EXIT, "アプリケーションの終了(&X)"});
  add("ファイル(&F)", file);
  add("表示(&V)", {{ID_VIEW_DAY, "&Day"},
                   {ID_VIEW_MONTH, "&Month"},
                   {0, nullptr},
                   {ID_RELOAD, "最新の情報に更新"},
                   {ID_READ_DAY, "当日の全予約(&A)"},
                   {0, nullptr},
                   {ID_TODAY, "Today"},
                   {ID_GO_DAY, "Day指定"},
                   {ID_GO_MONTH, "Month指定"}});
  add("予約(&A)", {{ID_NEW_APPOINT, "新規予約(&N)\tF2"},
                   {ID_UPDATE_APPOINT, "変更(&U)\tF3"},
                   {ID_DELETE_APPOINT, "削除(&D)\tF4"}});
  // Position 3: the closed days, whose first four sub-menus are named
  // after the selected date.
  m_kyusinMenu = add("休診日(&C)", {});
  const auto addKinds = [this](QMenu* menu, unsigned first) {
    for (unsigned kind = 0; kind < 5; ++kind) AddCommand(menu, first + kind, kKindItems[kind]);
  };
  for (unsigned group = 0; group < 4; ++group) {
    QMenu* sub = m_kyusinMenu->addMenu(QString::fromUtf8(kKyusinGroupTitles[group]));
    // Each group takes five ids in a row. Group 2 starts at ID_KYUSIN_DAY_FIRST + 10, so its entry
    // 営業日, kind 3, is ID_KYUSIN_DAY_FIRST + 13. The command ids must keep this layout without
    // gaps.
    addKinds(sub, ID_KYUSIN_DAY_FIRST + group * 5);
    m_kyusinGroups.push_back(sub);
  }
  addKinds(m_kyusinMenu->addMenu(QString::fromUtf8("祝祭日(&H)")), ID_KYUSIN_HOLIDAY_FIRST);
  m_kyusinMenu->addSeparator();
  AddCommand(m_kyusinMenu, ID_KYUSIN_RANGE, "連続した日を一括設定(&L)...");
  add("設定(&S)", {{ID_ALL_GUIDE, "起動時に当日の予約をすべて読み上げる(&A)"},
                   {ID_COLOUR_SETTING, "文字色・背景色(&C)..."},
                   {0, nullptr},
                   {ID_PASSWORD_SETTING, "パスワード設定(&P)..."},
                   {ID_PASSWORD_CHANGE, "パスワード変更(&Q)..."}});
  add("ヘルプ(&H)", {{ID_HELP_VIEW, "ヘルプの表示(&V)..."}, {ID_APP_ABOUT, "バージョン情報(&A)..."}});
  // Comes last because it goes through the actions gathered above. Qt flips the tick of a
  // checkable action by itself when it is chosen; UpdateMenus sets it back to the real state at
  // the next opening.
  for (auto& [id, action] : m_actions) action->setCheckable(id == ID_VIEW_DAY || id == ID_VIEW_MONTH || id == ID_ALL_GUIDE);
}

QAction* CMainFrame::Action(unsigned id) const {
  const auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

// Fills in the state of a command the frame itself handles and returns true; false means the id is
// not the frame's, and the callers then ask the active view. A command added to RunCommand needs a
// case here too, or OnCommand turns it down unless the view accepts it.
bool CMainFrame::UpdateFrameCommand(unsigned id, CommandUi& ui) {
  const int state = m_app.Socket().GetStatus();
  const bool connected = state == CClientSocket::kConnected;
  switch (id) {
    case ID_CONNECT_SERVER:
      // Without a server address the item is off. Its text follows the same three states that
      // OnConnectServer acts on, so it names what choosing it will do.
      ui.enabled = !m_app.ServerInfo().IPAddr.empty();
      ui.text = state == CClientSocket::kConnecting ? "接続を中止"
                : connected                          ? "サーバから切断"
                                                     : "サーバーに接続";
      return true;
    case ID_SEARCH:
    case ID_RELOAD: ui.enabled = connected; return true;
    case ID_VIEW_DAY:
      ui.enabled = connected;
      ui.checked = m_nActiveId == kDayViewId;
      return true;
    case ID_VIEW_MONTH:
      ui.enabled = connected;
      ui.checked = m_nActiveId == kMonthViewId;
      return true;
    case ID_ALL_GUIDE:
      ui.enabled = true;
      ui.checked = m_app.Ini().GetAllGuide() > 0;
      return true;
    case ID_PASSWORD_CHANGE: ui.enabled = m_app.IsPasswordSet(); return true;
    // Leaving is off while a connection is being made; in that state the connect item offers to
    // abort the attempt instead.
    case ID_APP_EXIT: ui.enabled = state != CClientSocket::kConnecting; return true;
    case ID_OPEN_SERVER: ui.enabled = m_app.m_nAdmin != 0; return true;
    case ID_COLOUR_SETTING:
    case ID_OPEN_CHART:
    case ID_PASSWORD_SETTING:
    case ID_HELP_VIEW:
    case ID_APP_ABOUT: ui.enabled = true; return true;
    default: return false;
  }
}

bool CMainFrame::CommandEnabled(unsigned id) {
  CommandUi ui;
  // The frame's answer is final for its own commands, even when it says disabled; the view is
  // asked about the others. With no active view those count as disabled.
  if (UpdateFrameCommand(id, ui)) return ui.enabled;
  IAppointView* view = ActiveView();
  return view && view->UpdateCommand(id, ui) && ui.enabled;
}

void CMainFrame::UpdateMenus() {
  IAppointView* view = ActiveView();
  for (auto& [id, action] : m_actions) {
    // A fresh state for each action, so that no text or tick carries over from the one before. An
    // action that neither the frame nor the view knows is switched off.
    CommandUi ui;
    const bool handled = UpdateFrameCommand(id, ui) || (view && view->UpdateCommand(id, ui));
    action->setEnabled(handled && ui.enabled);
    if (action->isCheckable()) action->setChecked(ui.checked);
    if (!ui.text.empty()) {
      // The text after a tab is the key shown beside the item.
      const QString old = action->text();
      // A new text keeps the key part: "変更(&U)\tF3" given the text "X" becomes "X\tF3". The
      // connect item has no tab, so "サーバに接続(&C)" is replaced as a whole by "サーバーに接続".
      const int tab = old.indexOf('\t');
      action->setText(QString::fromStdString(ui.text) + (tab >= 0 ? old.mid(tab) : QString()));
    }
  }
}

// One command both sets and removes the password, so its text has to follow IsPasswordSet;
// RunCommand calls this after the password dialog. UpdateMenus leaves the text alone, as the frame
// gives this id none.
void CMainFrame::UpdatePasswordMenu() {
  if (QAction* action = Action(ID_PASSWORD_SETTING))
    action->setText(QString::fromUtf8(m_app.IsPasswordSet() ? "パスワード解除(&P)..." : "パスワード設定(&P)..."));
  menuBar()->update();
}

void CMainFrame::SetKyusinMenuTitles(const std::vector<std::string>& titles) {
  // Stops at the shorter of the two lists: two titles rename the first two sub-menus and leave the
  // others as they are, and titles beyond the four groups are ignored.
  for (std::size_t i = 0; i < titles.size() && i < m_kyusinGroups.size(); ++i)
    m_kyusinGroups[i]->setTitle(QString::fromStdString(titles[i]));
}

void CMainFrame::EnableKyusinMenu(bool enable) {
  // Works on the menu's own entry in the bar, so the whole menu is closed off. UpdateMenus goes
  // through the single commands and does not touch this.
  m_kyusinMenu->menuAction()->setEnabled(enable);
  menuBar()->update();
}

// --- commands -----------------------------------------------------------------------

void CMainFrame::OnCommand(unsigned id) {
  // Function keys and posted commands arrive without a menu having been opened, so the state of
  // the actions cannot be relied on and is worked out anew.
  if (!CommandEnabled(id)) {
    WriteTrace("[CMainFrame::OnCommand] コマンド %u は使用できません\n", id);
    return;
  }
  RunCommand(id);
}

void CMainFrame::PostFrameCommand(unsigned id) {
  // The queued call goes through OnCommand, so the command is judged by the state at the time it
  // runs, not by the one at the time it was posted.
  PostCall(this, [this, id] { OnCommand(id); });
}

void CMainFrame::RunCommand(unsigned id) {
  // Held until the command returns, including the time a dialog is open. CloseAllowed refuses to
  // close the window meanwhile, as the command still uses the frame.
  CommandScope scope(m_nCommandDepth);
  switch (id) {
    case ID_CONNECT_SERVER: OnConnectServer(); return;
    case ID_SEARCH: {
      CSearchDialog dialog(m_app, this);
      dialog.DoModal();
      return;
    }
    case ID_VIEW_DAY:
      // Choosing the view already on show does nothing; SwitchView would otherwise set the focus
      // again and refresh it.
      if (m_nActiveId != kDayViewId) SwitchView(kDayViewId);
      return;
    case ID_VIEW_MONTH:
      if (m_nActiveId != kMonthViewId) SwitchView(kMonthViewId);
      return;
    case ID_RELOAD: m_app.Document().UpdateAllViews(nullptr, kHintReload); return;
    case ID_ALL_GUIDE: m_app.Ini().SetAllGuide(m_app.Ini().GetAllGuide() > 0 ? 0 : 1); return;
    case ID_COLOUR_SETTING: OnColourSetting(); return;
    case ID_OPEN_CHART: OnOpenChartProgram(); return;
    case ID_OPEN_SERVER: {
      bool alreadyRunning = false;
      StartServerProgram(true, alreadyRunning);
      return;
    }
    case ID_PASSWORD_SETTING:
      ZvPasswordSetOrRemove(this, CZezidiruApp::kRegistryKey, [this](const std::string& text) { Message(text); });
      UpdatePasswordMenu();
      return;
    case ID_PASSWORD_CHANGE:
      ZvPasswordChange(this, CZezidiruApp::kRegistryKey, [this](const std::string& text) { Message(text); });
      return;
    case ID_HELP_VIEW: OnHelp(); return;
    case ID_APP_ABOUT: m_app.OnAppAbout(); return;
    case ID_APP_EXIT: m_app.OnAppExit(); return;
    default:
      // Ids the frame does not list, such as those for appointments, closed days and dates, belong
      // to whichever view is active.
      if (IAppointView* view = ActiveView()) view->RunCommand(id);
      return;
  }
}

void CMainFrame::OnColourSetting() {
  CSchColorSettingsDlg dialog(m_app.Ini(), this);
  if (dialog.DoModal() == IDOK) m_app.Document().UpdateAllViews(nullptr, kHintColours);
}

void CMainFrame::OnOpenChartProgram() {
  CZvWaitCursor wait;
  std::string path;
  if (!StartChartProgram(path)) Message(FormatStdString("%sが見つかりません。", CZezidiruApp::kChartProductName));
}

bool CMainFrame::StartChartProgram(std::string& programPath) {
  // The path is filled in before the start is tried, so the caller has it after a failure too.
  programPath = m_app.ProgramPath(CZezidiruApp::kChartExeName);
  return StartOrActivateProgram(MarkOf(CZezidiruApp::kChartProductName), programPath, m_app.ExecutableFolder(),
                                {"/L", "Zezidiru"}, nullptr, true);
}

void CMainFrame::OnHelp() {
  CZvWaitCursor wait;
  const std::string program = m_app.ProgramPath(CZezidiruApp::kHelpExeName);
  const std::string manual = ShippedDataFolder() + "/" + CZezidiruApp::kManualName;
  std::string message;
  if (!ShellExecuteProgram(CZezidiruApp::kHelpProductName, program, m_app.ExecutableFolder(), {manual}, nullptr,
                           &message))
    Message(FormatStdString("%sが見つかりません。", CZezidiruApp::kHelpProductName));
}

// --- views -----------------------------------------------------------------------------

IAppointView* CMainFrame::View(int id) const {
  const auto it = m_views.find(id);
  return it == m_views.end() ? nullptr : it->second;
}

// Makes the widget and nothing more: SwitchView enters it in m_views and in the stack. An unknown
// id gives null.
IAppointView* CMainFrame::MakeView(int id) {
  switch (id) {
    case kMonthViewId: {
      auto* calendar = new CCalendarCtrl(*m_calendar, *this);  // the view takes it over
      calendar->setObjectName("calendar");
      return new CZezidiruView(*this, *m_calendar, calendar, m_stack);
    }
    case kDayViewId: return MakeDayView(*this, m_stack);
    case kNullViewId: return new CNullView(m_app.Document(), m_stack);
    default: return nullptr;
  }
}

// A view is made when first needed and then kept, so switching back finds the same object. If none
// can be made, the method returns before m_nActiveId changes and the present view stays.
void CMainFrame::SwitchView(int id) {
  IAppointView* view = View(id);
  const bool made = view == nullptr;
  if (made) {
    view = MakeView(id);
    if (!view) return;
    m_views[id] = view;
    m_stack->addWidget(view->Widget());  // the stack owns it
  }
  // Set before the widget is shown and given the focus, so that whatever those two steps set off
  // already finds the new view as the active one.
  m_nActiveId = id;
  m_stack->setCurrentWidget(view->Widget());
  // The views say their names themselves: a name on the stack around them
  // is read only when the focus comes from outside it (a menu), and after a
  // switch by a key Orca kept the name of the view before.
  view->Widget()->setFocus(Qt::OtherFocusReason);
  // The argument tells the view whether it was made just now. The empty view gets no refresh.
  if (id == kMonthViewId || id == kDayViewId) view->Refresh(made);
}

// --- keys ----------------------------------------------------------------------------------

bool CMainFrame::PreTranslateKey(QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // Drops the other modifier bits, such as the one Qt sets for the number pad, so that Ctrl+Alt+0
  // matches from there as well.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  if (event->key() == Qt::Key_Escape) {
    // Silences the speech but does not take the key, so Escape still does its usual work where the
    // focus is.
    m_app.Voice().StopRead();
    return false;
  }
  if (mods == (Qt::ControlModifier | Qt::AltModifier) && event->key() == Qt::Key_0) {
    OnOpenChartProgram();
    return true;
  }
  if (mods == Qt::ControlModifier && event->key() == Qt::Key_F) {
    OnCommand(ID_SEARCH);
    return true;
  }
  if (mods == Qt::NoModifier && event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F4) {
    // Repeats from a key held down are taken without running the command, so holding F2 asks for
    // one new appointment, not a row of them.
    if (!event->isAutoRepeat()) m_fkeyMenu.OnCommandKey(static_cast<unsigned>(event->key()));
    return true;
  }
  return false;
}

// --- connection ----------------------------------------------------------------------------

int CMainFrame::DoConnectToServer() {
  // Has its own scope because it can also be called without going through RunCommand; the window
  // then stays open until the attempt has ended.
  CommandScope scope(m_nCommandDepth);
  CZvWaitCursor wait;
  const int result = m_connector.DoConnectToServer(m_app.m_nAdmin != 0, m_app.ServerKnown());
  m_app.m_bChartDatabase = m_connector.ChartDatabase();
  return result;
}

int CMainFrame::DoDisconnct() {
  const int result = m_connector.DoDisconnct();
  m_app.m_bChartDatabase = false;
  return result;
}

void CMainFrame::OnConnectServer() {
  // One command does three things depending on the status. If it comes again while an attempt is
  // still under way, it finds kConnecting and aborts that attempt.
  switch (m_app.Socket().GetStatus()) {
    case CClientSocket::kNotConnected: {
      WriteTrace("[CMainFrame::OnConnectServer] サーバーに接続要求\n");
      const int result = DoConnectToServer();
      // A failed attempt ends here with its message and leaves the view as it was; the day view is
      // shown only after a connection has been made.
      if (result != 0) {
        const std::string text = ErrorText(result);
        WriteTrace("[CMainFrame::OnConnectServer] %s\n", text.c_str());
        Message(text);
        return;
      }
      m_app.Voice().ReadText("カナリエサーバーに接続しました。", 1, 0);
      SwitchView(kDayViewId);
      m_app.m_bChartDatabase = m_connector.AskChartDatabase();
      WriteTrace("[CMainFrame::OnConnectServer] カルテDB = %s\n", m_app.m_bChartDatabase ? "接続" : "非接続");
      return;
    }
    case CClientSocket::kConnected:
      WriteTrace("[CMainFrame::OnConnectServer] サーバーから切断要求\n");
      if (DoDisconnct() != 0) {
        // DoDisconnct tells only that it failed; the reason for the text comes from the
        // connector's last error. The view stays, as the disconnection did not succeed.
        Message(ErrorText(m_connector.LastError()));
        return;
      }
      m_app.Voice().ReadText("カナリエサーバーから切断しました。", 1, 0);
      SwitchView(kNullViewId);
      return;
    case CClientSocket::kConnecting:
      WriteTrace("[CMainFrame::OnConnectServer] サーバ切断要求\n");
      m_app.Socket().AbortConnect();
      m_app.Voice().ReadText("カナリエサーバーへの接続を中止しました。", 1, 0);
      SwitchView(kNullViewId);
      return;
    default: return;
  }
}

void CMainFrame::OnSocketClosed(int) {
  WriteTrace("[CMainFrame::OnServerClosed] ■ サーバ停止通知\n");
  // Told from inside a wait: the views change once the wait has ended. An
  // open dialog stays as it is, with what was typed.
  PostCall(this, [this] {
    m_app.CloseSplash();
    m_app.m_bChartDatabase = false;
    m_connector.ForgetChartDatabase();
    // With m_nAdmin set the message is left out, but the change to the empty view takes place all
    // the same.
    if (!m_app.m_nAdmin) Message("サーバが停止しました。");
    SwitchView(kNullViewId);
  });
}

bool CMainFrame::StartServerProgram(bool bringToFront, bool& alreadyRunning) {
  CZvWaitCursor wait;
  const std::string path = m_app.ProgramPath(CZezidiruApp::kServerExeName);
  // The last argument reports whether the program was running already, which is a success too:
  // false from here means that it was not found, and the user has been told.
  const bool found = StartProgram(MarkOf(CZezidiruApp::kServerProductName), path, m_app.ExecutableFolder(),
                                  {"/i", "start"}, bringToFront, &alreadyRunning);
  if (!found) {
    Message(FormatStdString("%sが見つかりません。\n%s", CZezidiruApp::kServerProductName, path.c_str()));
    return false;
  }
  return true;
}

void CMainFrame::BringToTop() { ForceForegroundWindow(nullptr, this); }

// Waits in an event loop of its own, so the window goes on working and other handlers may run
// before this returns. Callers must not count on the state being unchanged afterwards.
void CMainFrame::Pause(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

void CMainFrame::CloseSplash() { m_app.CloseSplash(); }

// --- what the views and the calendar ask ------------------------------------------------

CZezidiruDoc& CMainFrame::Document() { return m_app.Document(); }
bool CMainFrame::IsConnected() { return m_app.Socket().IsConnected(); }
// Gives out the application's own date, not a copy: the day view's link assigns through this
// reference, and through the next one, to change what the other views see.
OleDateTime& CMainFrame::SelectedDate() { return m_app.m_selectedDate; }
OleDateTime& CMainFrame::PreviousDate() { return m_app.m_previousDate; }
int CMainFrame::Message(const std::string& text, unsigned type) { return m_app.Message(text, type); }
std::string CMainFrame::ErrorText(int code) { return m_app.GetErrorText(code); }
std::string CMainFrame::ProgramPath(const std::string& exeName) { return m_app.ProgramPath(exeName); }
bool CMainFrame::AllGuide() { return m_app.Ini().GetAllGuide() > 0; }
void CMainFrame::Beep() { QApplication::beep(); }
void CMainFrame::DateChanged() { m_app.Document().UpdateAllViews(nullptr, kHintDateChanged); }
int CMainFrame::SundayColour() { return m_app.Ini().GetSundayColor(); }
int CMainFrame::SaturdayColour() { return m_app.Ini().GetSaturdayColor(); }

// The dialog works on a copy of the record, so the caller's record changes on OK and is left alone
// on cancel. The date goes in but does not come back.
bool CMainFrame::RunAppointDialog(int mode, const OleDateTime& date, CAppointData& record, int firstField) {
  CAppointDlg dialog(m_app, this, mode, firstField);
  dialog.m_model.date = date;
  dialog.m_model.record = record;
  if (dialog.DoModal() != IDOK) return false;
  record = dialog.m_model.record;
  return true;
}

bool CMainFrame::RunMoveDateDialog(int mode, OleDateTime& date) {
  CMoveDateDlg dialog(this, mode);
  dialog.m_date = date;
  if (dialog.DoModal() != IDOK) return false;
  date = dialog.m_date;
  return true;
}

// The two dates go in and come back; the kind is a result only, so the value the caller passes in
// does not reach the dialog. On cancel all three stay as they were.
bool CMainFrame::RunKyusinRangeDialog(OleDateTime& start, OleDateTime& end, int& kind) {
  CKyusinSettingsDlg dialog(this);
  dialog.m_start = start;
  dialog.m_end = end;
  if (dialog.DoModal() != IDOK) return false;
  start = dialog.m_start;
  end = dialog.m_end;
  kind = dialog.m_nKind;
  return true;
}

// --- closing ----------------------------------------------------------------------------

bool CMainFrame::CloseAllowed() const { return m_nCommandDepth == 0 && !m_app.Socket().IsWaiting(); }

void CMainFrame::CloseFromSignal() {
  // Tells closeEvent that this close was not asked for at the window, so a refusal there puts up
  // no message that would itself have to be closed.
  m_bCloseRequested = true;
  if (m_app.Socket().GetStatus() == CClientSocket::kConnecting) m_app.Socket().AbortConnect();
  // A command that opened a dialog keeps the depth above 0 until DoModal returns, so dialogs have
  // to be ended before closing can be allowed.
  RejectOpenDialogs();
  if (!CloseAllowed()) {
    // The commands need the event loop to finish, so this returns and tries again after 100 ms.
    // Each round repeats the steps above, which also catches a dialog opened in between.
    QTimer::singleShot(100, this, [this] { CloseFromSignal(); });
    return;
  }
  close();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The shutdown below has been done already; a further close event is accepted without going
  // through it again.
  if (m_bClosed) {
    event->accept();
    return;
  }
  if (!CloseAllowed()) {
    event->ignore();
    if (!m_bCloseRequested) Message(kBusyMessage);
    return;
  }
  WriteTrace("[CMainFrame::OnClose] 終了処理開始... %s\n", NowText().c_str());
  m_app.Voice().StopRead();
  // A disabled window takes no keys or clicks, so no new command can be started from it during the
  // steps that follow.
  setEnabled(false);
  CClientSocket& socket = m_app.Socket();
  if (socket.IsConnected()) {
    WriteTrace("[CMainFrame::OnClose] ■ REQ_TERMINATE コマンド送信\n");
    // Has to come before the socket is closed, as the request travels over it. A failure is
    // written to the trace and does not stop the closing.
    if (m_app.Document().m_generalRequest.Terminate(3000) != 0)
      WriteTrace("[CMainFrame::OnClose] ▲ REQ_TERMINATE コマンド失敗\n");
  }
  socket.Disonnect();
  m_app.Voice().ReadTextLimit(FormatStdString("%sを終了します。", CZezidiruApp::kAppName), 1, 3000);
  // Set before quit is called, so that a close event arriving from here on takes the short way at
  // the top.
  m_bClosed = true;
  event->accept();
  // Asks the application's event loop to end and returns at once, so the last trace line is still
  // written.
  QCoreApplication::quit();
  WriteTrace("[CMainFrame::OnClose] 終了処理終了... %s\n", NowText().c_str());
}
