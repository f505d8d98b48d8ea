/*
 * Runs the main window of a server: it builds the menu and controls, carries out the start step,
 * and turns menu commands into calls on the data manager. OnInitDialog sets the busy flags and
 * posts OnInitial, which looks for a second server and opens the database; FinishInitial then
 * starts listening and clears the flags. The On... handlers of the file menu ask for a path and
 * pass it to a Do... method, which does the work and reports the outcome. State is shared with the
 * program object (database path, server state) and the manager (connection, sockets), so changes
 * to it are followed by UpdateStatusText.
 */
#include "ServerDlgBase.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "AppContext.h"
#include "FileHelpers.h"
#include "KnownFolders.h"
#include "MessageBoxService.h"
#include "NetworkNames.h"
#include "PasswordStore.h"
#include "ProgramHelpers.h"
#include "QueuedCall.h"
#include "SVRClientSocket.h"
#include "ScreenSupport.h"
#include "ServerIniFile.h"
#include "StartupSettings.h"
#include "StartupSettingsDialog.h"
#include "Trace.h"
#include "VoiceReader.h"
#include "WindowHelpers.h"
#include "ZvAboutDialog.h"
#include "ZvColorSettingDlg.h"
#include "ZvPasswordCommands.h"
#include "ZvVFileDialog.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Shared by the save and open dialogs of the database file; OnFileOpen takes the overwrite prompt
// out again, since it replaces nothing.
constexpr unsigned kFileDialogFlags =
    ofn::kHideReadOnly | ofn::kNoChangeDir | ofn::kOverwritePrompt | ofn::kExplorer | ofn::kPathMustExist;
constexpr const char* kServerFileFilter = "サーバー設定ファイル(*.ini)|*.ini|すべてのファイル(*.*)|*.*||";
constexpr const char* kHelpName = "Orloヘルプ Ver4";
}  // namespace

// Only builds the window. The manager is not initialised and no database is opened until the start
// step that OnInitDialog posts. The program object and the manager are kept by the dialog and used
// up to its destructor, so both must outlive it.
CServerDlgBase::CServerDlgBase(IServerDlgHost& app, CServerDataManager& manager, ServerDlgConfig config)
    : CZvMenuDialogBase(kTemplateId), m_app(app), m_manager(manager), m_config(std::move(config)) {
  setWindowTitle(Q(m_config.title));
  // Lets eventFilter see the client area's resize events, which go to that child widget and not to
  // the dialog.
  Client()->installEventFilter(this);

  const ServerMenuIds& ids = m_config.ids;
  QMenu* file = AddMenu("ファイル(&F)");
  AddAction(file, ids.fileNew, "新規作成(&N)...\tctrl+N", &CServerDlgBase::OnFileNew)->setShortcut(QKeySequence::New);
  AddAction(file, ids.fileOpen, "開く(&O)...\tctrl+O", &CServerDlgBase::OnFileOpen)->setShortcut(QKeySequence::Open);
  AddAction(file, ids.fileClose, "閉じる(&C)", &CServerDlgBase::OnFileClose);
  AddAction(file, ids.fileSaveAs, "名前を付けて保存(&A)...", &CServerDlgBase::OnFileSaveAs);
  file->addSeparator();
  AddAction(file, ids.fileInfo, "ファイル情報(&I)...", &CServerDlgBase::OnFileInfo);
  file->addSeparator();
  AddAction(file, ids.fileImport, "インポート(&I)...", &CServerDlgBase::OnFileImport);
  AddAction(file, ids.fileExport, "エクスポート(&E)...", &CServerDlgBase::OnFileExport);
  AddAction(file, ids.appExit, "アプリケーションの終了(&X)", &CServerDlgBase::OnAppExit);
  QMenu* settings = AddMenu("設定(&S)");
  AddAction(settings, ids.colorSetting, "文字色・背景色設定(&C)...", &CServerDlgBase::OnColorSetting);
  AddAction(settings, ids.passwordSetting, "パスワード設定(&P)...", &CServerDlgBase::OnPasswordSetting);
  AddAction(settings, ids.passwordChange, "パスワード変更(&Q)...", &CServerDlgBase::OnPasswordChange);
  AddAction(settings, ids.startupSettings, "起動設定(&S)...", &CServerDlgBase::OnStartupSettings);
  QMenu* help = AddMenu("ヘルプ(&H)");
  AddAction(help, ids.help, "ヘルプの表示(&V)...", &CServerDlgBase::OnHelp);
  AddAction(help, ids.about, "バージョン情報(&A)...", &CServerDlgBase::OnAbout);
  AddAction(help, ids.writeServerSettings, "サーバー設定ファイル出力(&S)...", &CServerDlgBase::OnWriteServerSettings);
  SetCommandStates();

  SetTemplateSize(268, 174);
  // The labels are made with new, while the edits, the button and the list are members of the
  // dialog and must not be deleted by anyone else.
  auto* labelFile = new QLabel(QStringLiteral("ファイル"));  // owned by the client area once placed
  AddClientControl(labelFile, IDC_FILE_LABEL, 7, 9, 30, 10);
  AddClientControl(&m_editFile, IDC_FILE, 40, 7, 221, 13);
  auto* labelStatus = new QLabel(QStringLiteral("状態"));
  AddClientControl(labelStatus, IDC_STATUS_LABEL, 7, 27, 30, 10);
  AddClientControl(&m_editStatus, IDC_STATUS, 40, 25, 150, 13);
  AddClientControl(&m_btnStartStop, IDC_STARTSTOP, 197, 24, 64, 16);
  AddClientControl(&m_listClients, IDC_CLIENTS, 7, 46, 254, 121);
  labelFile->setBuddy(&m_editFile);
  labelStatus->setBuddy(&m_editStatus);
  m_editFile.setReadOnly(true);
  m_editStatus.setReadOnly(true);
  // The list has no label; screen readers get this name.
  m_listClients.setAccessibleName(QStringLiteral("接続中のクライアント"));
  // The caption is more than decoration: OnStartStop reads it to choose between starting and
  // stopping, and UpdateStatusText hands it to MakeStatus.
  m_btnStartStop.setText(Q(CServerDlgModel::kCaptionStart));
  connect(&m_btnStartStop, &QPushButton::clicked, this, [this] { OnStartStop(); });
  // The dialog's own OK and Cancel stay hidden and can end nothing.
  m_btnOK.setEnabled(false);
  m_btnCancel.setEnabled(false);
}

// Gives the wait cursor back when the dialog goes before FinishInitial was reached, for example
// after a start that ended early. After a normal start the cursor is already restored and
// m_bWaitCursor is false, so nothing is restored twice.
CServerDlgBase::~CServerDlgBase() { EndBusy(); }

// Adds a menu entry that calls a member function of this dialog. The text is cut at the first tab,
// so "開く(&O)...\tctrl+O" becomes the label "開く(&O)...". The part behind the tab sets no key by
// itself; the caller does that with setShortcut on the returned action.
QAction* CServerDlgBase::AddAction(QMenu* menu, int id, const char* text, void (CServerDlgBase::*handler)()) {
  // The key named after the tab is the action's shortcut, which the menu shows.
  const std::string label = QString::fromUtf8(text).section('\t', 0, 0).toStdString();
  return AddCommand(menu, static_cast<unsigned>(id), label, [this, handler] { (this->*handler)(); });
}

// Registers how menu items get their state; nothing is enabled or disabled here. The callbacks
// work the state out anew on each run, so they follow the listening, connection and password state
// without being told of changes. They hold a pointer to this dialog.
void CServerDlgBase::SetCommandStates() {
  auto menuState = [this] {
    const std::string& key = m_app.Config().registryKey;
    // A password counts as set only when it is switched on and a key is stored. The same test is
    // made for the item's text below and in UpdatePasswordMenu; the three must agree.
    const bool passwordSet = IsPasswordON(key) && !GetPersonKey(key).empty();
    return CServerDlgModel::MakeMenuState(m_app.m_nServerState, m_manager.IsListening(),
                                          !m_app.m_strDBFilePath.empty(), m_manager.IsConnected(), passwordSet);
  };
  const ServerMenuIds& ids = m_config.ids;
  // The file items stay off while the start step runs (and for good when
  // another server was found).
  const std::pair<int, bool ServerMenuState::*> items[] = {
      {ids.fileNew, &ServerMenuState::fileNew},       {ids.fileOpen, &ServerMenuState::fileOpen},
      {ids.fileClose, &ServerMenuState::fileClose},   {ids.fileSaveAs, &ServerMenuState::fileSaveAs},
      {ids.fileInfo, &ServerMenuState::fileInfo},     {ids.fileImport, &ServerMenuState::fileImport},
      {ids.fileExport, &ServerMenuState::fileExport}, {ids.passwordChange, &ServerMenuState::passwordChange}};
  for (const auto& item : items) {
    // Plain copies: lambdas cannot capture structured bindings before clang 16.
    const int id = item.first;
    // Points at the one flag of ServerMenuState that belongs to this item, so a single callback
    // body serves the whole table.
    bool ServerMenuState::*const member = item.second;
    // Items that the start flag holds off. With m_bStartup set, fileOpen is disabled even if its
    // own flag is true, whereas file information, save as and password change follow their flags
    // alone.
    const bool locked = id != ids.fileInfo && id != ids.passwordChange && id != ids.fileSaveAs;
    AddCommandUpdate(static_cast<unsigned>(id), [this, menuState, member, locked](CZvCmdUI& ui) {
      ui.Enable((menuState().*member) && !(locked && m_app.m_bStartup));
    });
  }
  AddCommandUpdate(static_cast<unsigned>(ids.passwordSetting), [this](CZvCmdUI& ui) {
    const std::string& key = m_app.Config().registryKey;
    const bool set = IsPasswordON(key) && !GetPersonKey(key).empty();
    ui.SetText(set ? "パスワード解除(&P)..." : "パスワード設定(&P)...");
  });
}

// Traces the text and shows it under the server's title. The result is the id of the button
// pressed, which OnAppExit and OnFileImport compare with IDOK, IDYES and IDCANCEL.
int CServerDlgBase::ShowMessage(const std::string& text, unsigned type) {
  WriteTrace("[CServerDlgBase::ShowMessage] %s\n", text.c_str());
  return AppContext().MessageBoxes().Show(this, text, m_config.title, type);
}

void CServerDlgBase::ApplyListColors() {
  ApplyColors(&m_listClients, AppFontColor(), AppBackColor());
  // Menu bar items are drawn in the button text colour.
  QPalette menu = MenuBar()->palette();
  // Both groups are set so that the menu keeps its colour when the window loses the focus. The
  // Disabled group is left alone, which keeps items that are off distinguishable.
  for (const auto group : {QPalette::Active, QPalette::Inactive})
    menu.setColor(group, QPalette::ButtonText, ColorFromRef(AppFontColor()));
  MenuBar()->setPalette(menu);
}

// Prepares the window and returns before any slow work, so that it can be painted first. The busy
// and start flags are set here, ahead of the posted step, and stay set until EndBusy.
bool CServerDlgBase::OnInitDialog() {
  WriteTrace("[CServerDlgBase::OnInitDialog] Enter...\n");
  CZvMenuDialogBase::OnInitDialog();
  m_app.m_nServerState = IServerDlgHost::kStopped;
  UpdateStatusText();
  m_app.m_bBusy = true;
  m_app.m_bStartup = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Qt stacks override cursors, so each one set needs exactly one restore. This flag records that
  // one is owed, and EndBusy pays it once.
  m_bWaitCursor = true;
  CStartupSettings startup(m_app.IniFile(), m_app.Config().productName, std::string());
  startup.Load();
  ApplyListColors();
  // RefreshClientList fills these columns by index: 0 the number, 1 the name, 2 the address. A
  // change of order has to be made in both places.
  m_listClients.InsertColumn(0, "No.", 50);
  m_listClients.InsertColumn(1, "名前", 250);
  m_listClients.InsertColumn(2, "IP Address", 200);
  CenterChildWindows(Client());
  setWindowState(startup.minimised ? Qt::WindowMinimized : Qt::WindowMaximized);
  // Read now and carried by value into the posted call, so a later change of the setting does not
  // affect this start.
  const bool listen = m_app.m_bListenStart;
  // The start step runs once the dialog is on screen.
  PostCall(this, [this, listen] { OnInitial(listen); });
  return true;
}

// Watches without taking: the resize event still goes on to the base class after the controls have
// been moved.
bool CServerDlgBase::eventFilter(QObject* watched, QEvent* event) {
  // The controls stay centred in the client area whatever its size.
  if (watched == Client() && event->type() == QEvent::Resize) CenterChildWindows(Client());
  return CZvMenuDialogBase::eventFilter(watched, event);
}

// Finds or makes the default database when no path is set. True means that m_strDBFilePath has
// been filled and stored. False leaves it empty: no default name is configured, the user closed
// the file, the template is missing, or the copy failed. An existing file is taken up as it is and
// never overwritten by the template.
bool CServerDlgBase::PrepareFirstDatabase() {
  if (m_config.firstDbName.empty()) return false;
  // The folder comes first, because CreateDBFile copies the template into it.
  CreateFolder(m_app.DocumentsFolder(), true);
  const std::string path = m_app.DocumentsFolder() + "/" + m_config.firstDbName;
  if (FileExists(path)) {
    // Closed by the user: the choice is theirs.
    if (m_app.SettingsNameADatabase()) return false;
    // The settings file was emptied, garbled or set aside: the database
    // made here before is the one to serve.
    WriteTrace("[CServerDlgBase::PrepareFirstDatabase] ■ 設定にないため既定のデータベースを使用 <%s>\n", path.c_str());
    m_app.m_strDBFilePath = path;
    m_app.SaveDBFileName(path);
    return true;
  }
  const std::string templ = ShippedDataFolder() + "/" + m_manager.Config().dbTemplateName;
  if (!FileExists(templ)) {
    WriteTrace("[CServerDlgBase::PrepareFirstDatabase] ▲ データベースの雛型がありません <%s>\n", templ.c_str());
    std::fprintf(stderr, "%s: the database template %s is missing; running without a database.\n",
                 m_config.title.c_str(), templ.c_str());
    return false;
  }
  WriteTrace("[CServerDlgBase::PrepareFirstDatabase] ■ 初回起動 データベース作成 <%s>\n", path.c_str());
  // The path is recorded only after the copy succeeded, so a failed creation does not leave the
  // settings naming a file that was not made.
  if (m_manager.CreateDBFile(path) != 0) return false;
  m_app.m_strDBFilePath = path;
  m_app.SaveDBFileName(path);
  return true;
}

// The part of the start that comes before listening. Returns 0 with the database connected, and -1
// when the start must not go on: the program is ending, another server answered, or no database
// could be opened. With a display, a missing database leaves the window open for the user to
// choose a file; without one, the start ends through EndStart.
int CServerDlgBase::InitialBase() {
  // The file items are held off by the start flag until the step ends.
  OnKickIdle();
  UpdatePasswordMenu();
  m_btnStartStop.setFocus();
  // Must come before the check below, because the manager sets up its datagram socket here and
  // Udp() is asked for it next.
  m_manager.Initialize(this);

  WriteTrace("[CServerDlgBase::OnInitial] ■ 同一サーバー起動チェック\n");
  std::string answer;
  // Without a datagram socket, or when the program is already ending, the check is skipped and
  // counts as unanswered, so the start is not blocked by a network that cannot be used.
  const int rc = m_manager.Udp() && !m_app.Ending()
                     ? m_manager.Udp()->SendCommandWait(answer, UDPSocket::kCommand, m_config.sameServerWaitMs)
                     : UDPSocket::kSendFailed;
  // Asked again because the wait above can last up to sameServerWaitMs, during which a request to
  // stop may have come in.
  if (m_app.Ending()) return -1;
  // An answer counts only if it carries text; a time-out, a failed send or an empty answer all let
  // this server start.
  if (rc == UDPSocket::kAnswered && !answer.empty()) {
    WriteTrace("[CServerDlgBase::OnInitial] *** 同一サーバー起動　あり\n");
    m_bOtherServer = true;
    ShowMessage(m_config.title + "は既に他のパソコンで起動済みのため、終了します\n");
    EndStart(IServerDlgHost::kExitOtherServer, "another server of this kind answered (" + answer + ")");
    return -1;
  }
  WriteTrace("[CServerDlgBase::OnInitial] □ 同一サーバー起動　なし\n");
  // The result is not needed: success shows in the path, which is tested next.
  if (m_app.m_strDBFilePath.empty()) PrepareFirstDatabase();
  WriteTrace("[CServerDlgBase::OnInitial] ■ データベースファイル = <%s>\n", m_app.m_strDBFilePath.c_str());
  if (m_app.m_strDBFilePath.empty()) {
    ShowMessage("データベースファイルが設定されていません。ファイルメニューから設定してください。");
    // EndStart closes the dialog but returns here, so the lines below still run before the -1 goes
    // back.
    if (!m_app.HasDisplay()) EndStart(IServerDlgHost::kExitNoDatabase, "no database file is set and none could be made");
    m_btnStartStop.setEnabled(false);
    m_strStatus = CServerDlgModel::kStatusNoFile;
    m_editStatus.setText(Q(m_strStatus));
    setWindowState(Qt::WindowMaximized);
    return -1;
  }
  // A manager that is connected already is left as it is; opening the file a second time is
  // avoided.
  if (!m_manager.IsConnected() && !m_manager.ConnectTo(m_app.m_strDBFilePath)) {
    if (!m_app.HasDisplay())
      EndStart(IServerDlgHost::kExitNoDatabase, "the database file " + m_app.m_strDBFilePath + " cannot be opened");
    // The window may have been started minimised. It is brought up so that the user sees that the
    // server is not running.
    setWindowState(Qt::WindowMaximized);
    return -1;
  }
  return 0;
}

// Ends the program's start with an exit status and a reason. Both flags are set before done():
// m_bStartEnded makes StartGoesOn false for code still on the stack, and m_bExitConfirmed lets a
// close event through without a question. Control returns to the caller, which has to leave by
// itself.
void CServerDlgBase::EndStart(int status, const std::string& reason) {
  m_app.FailStart(status, reason);
  m_bStartEnded = true;
  m_bExitConfirmed = true;
  done(status);
}

bool CServerDlgBase::StartGoesOn() const { return !m_bStartEnded && !m_app.Ending(); }

// Returns whether the server listens now. With a display a failure gives false and the window
// stays, so the user can press the start button again; without one the failure ends the start,
// with the port and the cause in the reason.
bool CServerDlgBase::ListenAtStart() {
  if (DoListen(true) || m_app.HasDisplay()) return m_manager.IsListening();
  // Nobody sees the stopped state: a server that cannot listen ends.
  EndStart(IServerDlgHost::kExitListenFailed, "TCP port " + std::to_string(m_manager.TcpPort()) +
                                              " cannot be listened on (" + m_manager.ListenError() + ")");
  return false;
}

// Does the common checks only and does not use the listen flag. Listening and the end of the busy
// state belong to FinishInitial, which is called separately.
int CServerDlgBase::OnInitial(bool) { return InitialBase(); }

// Last part of the start. The state is put to stopped first and DoListen raises it to listening if
// it succeeds, so a skipped or failed listen leaves it stopped. The status text is renewed after
// that, and the flags are released last.
int CServerDlgBase::FinishInitial(bool listen) {
  m_app.m_nServerState = IServerDlgHost::kStopped;
  // A server that found another one of its kind, or is told to stop, never listens.
  if (listen && !m_app.m_strDBFilePath.empty() && !m_bOtherServer && StartGoesOn()) {
    WriteTrace("[CServerDlgBase::OnInitial] リッスン開始...\n");
    ListenAtStart();
  }
  UpdateStatusText();
  m_editFile.setFocus();
  EndBusy();
  return 0;
}

// May be called more than once: the cursor is restored only while m_bWaitCursor is set, and the
// other assignments give the same result each time. Clearing m_bStartup is what gives the file
// items back to their own flags.
void CServerDlgBase::EndBusy() {
  if (m_bWaitCursor) QApplication::restoreOverrideCursor();
  m_bWaitCursor = false;
  m_app.m_bBusy = false;
  m_app.m_bStartup = false;
  m_bStarted = true;
}

// Starts or stops listening and keeps the server state and client list in line with the result. A
// failed start leaves the state stopped and the list empty. A failed stop changes neither, since
// the server may still be serving. Callers renew the status text themselves.
bool CServerDlgBase::DoListen(bool start) {
  WriteTrace("[CServerDlgBase::DoListen] bListen = %d\n", start ? 1 : 0);
  if (start) {
    if (m_manager.ListenStart(m_app.BackLog())) {
      m_app.m_nServerState = IServerDlgHost::kListening;
      return true;
    }
    WriteTrace("[CServerDlgBase::DoListen] ****** ListenStart Failed ******\n");
    m_app.m_nServerState = IServerDlgHost::kStopped;
    m_model.Clear();
    RefreshClientList();
    return false;
  }
  if (!m_manager.ListenStop()) {
    WriteTrace("[CServerDlgBase::DoListen] ****** ListenStop Failed ******\n");
    return false;
  }
  m_app.m_nServerState = IServerDlgHost::kStopped;
  m_model.Clear();
  RefreshClientList();
  return true;
}

void CServerDlgBase::OnStartStop() {
  // Off while the work runs, so a second click cannot start it again. UpdateStatusText switches it
  // back on if the new state allows.
  m_btnStartStop.setEnabled(false);
  if (m_btnStartStop.text().startsWith(QStringLiteral("開始"))) {
    if (!DoListen(true)) ShowMessage(m_app.GetErrorMessage(m_manager.m_nLastResult));
  } else {
    // The result is not looked at: the status below is made from IsListening(), so a stop that
    // failed still shows as listening.
    DoListen(false);
  }
  UpdateStatusText();
  // The button takes the focus again and says its new caption.
  m_btnStartStop.setFocus();
}

// Rebuilds the file text, status text and button from the current state, so it can be called after
// any change without saying what changed. A lost database file adds the text of error 38 as the
// problem. The button's present caption goes in and the new one comes out, which is why the button
// must not be relabelled elsewhere.
void CServerDlgBase::UpdateStatusText() {
  const std::string problem = m_manager.Connection().IsFileLost()
                                  ? m_app.GetErrorMessage(CServerDataManager::kErrDatabaseLost)
                                  : std::string();
  const ServerDlgStatus s = CServerDlgModel::MakeStatus(m_app.m_strDBFilePath, m_manager.IsListening(),
                                                        m_manager.IsConnected(), m_btnStartStop.text().toStdString(),
                                                        problem);
  m_strStatus = s.statusText;
  m_editFile.setText(Q(s.fileText));
  m_editStatus.setText(Q(s.statusText));
  m_btnStartStop.setText(Q(s.buttonCaption));
  m_btnStartStop.setEnabled(s.buttonEnabled);
  UpdateMenuState();
}

// Sets the text at once, where the callback from SetCommandStates would do it at the next command
// update. The action is looked up by id and may be absent, hence the test.
void CServerDlgBase::UpdatePasswordMenu() {
  const std::string& key = m_app.Config().registryKey;
  const bool set = IsPasswordON(key) && !GetPersonKey(key).empty();
  if (QAction* a = Action(m_config.ids.passwordSetting))
    a->setText(set ? QStringLiteral("パスワード解除(&P)...") : QStringLiteral("パスワード設定(&P)..."));
}

// Rebuilds the whole list from the model, so the rows follow the model's order and a removed
// client leaves no gap. Any selection goes with the old items.
void CServerDlgBase::RefreshClientList() {
  m_listClients.DeleteAllItems();
  int row = 0;
  for (const auto& client : m_model.Rows()) {
    m_listClients.InsertItem(row, std::to_string(client.number));
    m_listClients.SetItemText(row, 1, client.name);
    m_listClients.SetItemText(row, 2, client.address);
    // The client's key is a pointer, stored as a number to identify the row. It is not followed
    // here, and intptr_t holds it without loss.
    m_listClients.SetItemData(row, static_cast<long long>(reinterpret_cast<std::intptr_t>(client.key)));
    ++row;
  }
}

// Called by the manager about clients and the database file. For a lost file only the status
// changes and the socket is not touched, so it need not be valid for that kind. For a closed
// client the pointer serves merely as the key of the row to remove.
void CServerDlgBase::OnMessage(CSVRClientSocket* socket, int kind, const std::string&) {
  if (kind == kDatabaseLost) {
    UpdateStatusText();
    return;
  }
  if (kind == kAccepted) {
    WriteTrace("[CServerDlgBase::OnMessage] ■ アクセプト <%p, %s, %s>\n", static_cast<void*>(socket),
               socket->HostName().c_str(), socket->IPAddress().c_str());
    m_model.AddClient(socket, socket->HostName(), socket->IPAddress());
  } else if (kind == kClosed) {
    m_model.RemoveClient(socket);
    UpdateStatusText();
  }
  RefreshClientList();
}

// Returning true swallows the key. Otherwise Escape would reach QDialog, which closes on it.
// Escape together with Alt is passed on like other keys.
bool CServerDlgBase::PreTranslateKey(QKeyEvent* event) {
  // Escape stops speech but must not end the server.
  if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape &&
      !(event->modifiers() & Qt::AltModifier)) {
    ZvStopRead();
    return true;
  }
  return CZvMenuDialogBase::PreTranslateKey(event);
}

// Sends a close from the window frame through the same question as the menu's exit item. The event
// is refused first; if the user agrees, OnAppExit sets m_bExitConfirmed and ends the dialog
// itself, and a close event after that is accepted without asking again.
void CServerDlgBase::closeEvent(QCloseEvent* event) {
  if (m_bExitConfirmed) {
    event->accept();
    return;
  }
  event->ignore();
  OnAppExit();
}

// Asks only while clients are connected; with none the server ends at once. Any answer but OK
// leaves everything running.
void CServerDlgBase::OnAppExit() {
  if (!m_manager.Clients().empty() &&
      ShowMessage("接続しているクライアントがあります。サーバーを停止してよろしいですか？", mb::kOkCancel) != IDOK)
    return;
  m_bExitConfirmed = true;
  // The program's shut-down closes the clients and the listening socket.
  done(0);
}

// Ends on a request from outside the window, so unlike OnAppExit it asks nothing, even with
// clients connected.
void CServerDlgBase::EndSession() {
  WriteTrace("[CServerDlgBase::EndSession] ■ 終了要求を受けました\n");
  m_bExitConfirmed = true;
  done(0);
}

// Creates a database at the path and makes it the server's file. On failure the old path is still
// in m_strDBFilePath, and if the attempt closed its connection, that file is opened again directly
// on the connection rather than through ConnectTo, whose callback would store the path once more.
int CServerDlgBase::DoFileNew(const std::string& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int rc = m_manager.CreateDBFile(path);
  QApplication::restoreOverrideCursor();
  if (rc != 0) {
    ShowMessage(m_app.GetErrorMessage(m_manager.m_nLastResult));
    // The file that was open before stays the server's file.
    if (!m_app.m_strDBFilePath.empty() && !m_manager.IsConnected()) m_manager.Connection().Connect(m_app.m_strDBFilePath);
    UpdateStatusText();
    return rc;
  }
  m_app.m_strDBFilePath = path;
  m_app.SaveDBFileName(path);
  UpdateStatusText();
  return 0;
}

// Unlike DoFileNew, this stores the path before connecting, so a file that cannot be opened still
// stays the chosen one. Returns 0 or a code that is not zero.
int CServerDlgBase::DoFileOpen(const std::string& path) {
  m_app.m_strDBFilePath = path;
  m_app.SaveDBFileName(path);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Cleared so that a code left by an earlier operation is not taken for this one's. If ConnectTo
  // fails and the value is still 0, the general connect error 5 is used.
  m_manager.m_nLastResult = 0;
  const bool ok = m_manager.ConnectTo(path);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    if (m_manager.m_nLastResult == 0) m_manager.m_nLastResult = CServerDataManager::kErrConnect;
    // A read-only file was named as such by the connection already.
    if (m_manager.m_nLastResult != CServerDataManager::kErrReadOnly)
      ShowMessage(m_app.GetErrorMessage(m_manager.m_nLastResult));
  }
  UpdateStatusText();
  return ok ? 0 : m_manager.m_nLastResult;
}

void CServerDlgBase::OnFileClose() {
  m_app.m_nServerState = IServerDlgHost::kStopped;
  // Emptied before the status is renewed, since both the status and the menu state are worked out
  // from this path.
  m_app.m_strDBFilePath.clear();
  m_manager.Connection().Close();
  UpdateStatusText();
}

// After a successful copy the server goes on with the new file; after a failure the path stays
// with the old one.
int CServerDlgBase::DoFileSaveAs(const std::string& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int rc = m_manager.SaveAsDBFile(m_app.m_strDBFilePath, path);
  QApplication::restoreOverrideCursor();
  if (rc != 0) {
    ShowMessage(m_app.GetErrorMessage(m_manager.m_nLastResult));
  } else {
    m_app.m_strDBFilePath = path;
  }
  UpdateStatusText();
  return rc;
}

// Replaces the open database's contents from the files in the folder. An empty backupPath means no
// backup was asked for. If one was asked for and fails, the import stops with error 7 before
// anything is replaced.
int CServerDlgBase::DoFileImport(const std::string& backupPath, const std::string& folder) {
  if (!backupPath.empty()) {
    const int rc = m_manager.BackupDBFile(backupPath);
    if (rc != 0) {
      ShowMessage(m_app.GetErrorMessage(CServerDataManager::kErrCopy));
      return CServerDataManager::kErrCopy;
    }
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int rc = m_manager.ImportDBFile(folder, m_app.m_strDBFilePath);
  QApplication::restoreOverrideCursor();
  if (rc != 0) {
    ShowMessage(m_app.GetErrorMessage(rc));
    return rc;
  }
  UpdateStatusText();
  ShowMessage("インポートが完了しました。");
  return 0;
}

// Exports into a new folder below the chosen one. The target's path is handed out through
// targetOut before the work, so a caller has it after a failure too. Returns -1 when the folder
// could not be made, otherwise the manager's code.
int CServerDlgBase::DoFileExport(const std::string& folder, std::string* targetOut) {
  const std::string target = CServerDlgModel::MakeExportTarget(folder, m_app.m_strDBFilePath);
  if (targetOut) *targetOut = target;
  std::error_code ec;
  // create_directory returns false without an error when the folder already exists, so that case
  // is refused as well and an export never mixes with files from an earlier one.
  if (!std::filesystem::create_directory(target, ec) || ec) {
    ShowMessage("保存先フォルダを作成できませんでした。");
    return -1;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int rc = m_manager.ExportDBFile(target);
  QApplication::restoreOverrideCursor();
  if (rc == 0)
    ShowMessage("エクスポートが完了しました。保存先は" + target + "フォルダです。");
  else
    ShowMessage(m_app.GetErrorMessage(rc));
  return rc;
}

// An empty result means that the user cancelled; the callers test for that and do nothing.
std::string CServerDlgBase::AskSavePath(const std::string& start) {
  CZvVFileDialog dlg(false, m_config.defaultExt.c_str(), start.empty() ? nullptr : start.c_str(), kFileDialogFlags,
                     m_config.fileFilter.c_str(), this);
  return dlg.DoModal() == IDOK ? dlg.GetPathName() : std::string();
}

namespace {
std::string AskFolder(QWidget* owner, const char* title) {
  CZvFolderDialog dlg(owner, title, nullptr, 1);
  return dlg.DoModal() == IDOK ? dlg.m_strPath : std::string();
}
}  // namespace

void CServerDlgBase::OnFileNew() {
  const std::string path = AskSavePath(std::string());
  if (!path.empty()) DoFileNew(path);
}

void CServerDlgBase::OnFileOpen() {
  // The first argument makes this the open form of the dialog; AskSavePath passes false for the
  // save form.
  CZvVFileDialog dlg(true, m_config.defaultExt.c_str(), nullptr, kFileDialogFlags & ~ofn::kOverwritePrompt,
                     m_config.fileFilter.c_str(), this);
  if (dlg.DoModal() == IDOK && !dlg.GetPathName().empty()) DoFileOpen(dlg.GetPathName());
}

void CServerDlgBase::OnFileSaveAs() {
  const std::string path = AskSavePath(m_app.m_strDBFilePath);
  if (!path.empty()) DoFileSaveAs(path);
}

void CServerDlgBase::OnFileImport() {
  // The import writes into the open database, so one must be connected before any question is
  // asked.
  if (!m_manager.IsConnected()) {
    ShowMessage("インポート先のデータファイルを新規作成するか、読み込んでから行ってください。");
    return;
  }
  const int answer =
      ShowMessage("現在のデータファイル内容が完全に置きかえられます。インポート前にこれをバックアップ保存しますか？",
                  mb::kYesNoCancel);
  // Cancel ends the import, while No goes on with an empty backup path, which DoFileImport takes
  // as no backup.
  if (answer == IDCANCEL) return;
  std::string backup;
  if (answer == IDYES) backup = AskSavePath(std::string());  // cancelled: import without a backup
  const std::string folder = AskFolder(this, "インポートするCSVファイルが含まれるフォルダを選択してください。");
  if (folder.empty()) return;
  DoFileImport(backup, folder);
}

void CServerDlgBase::OnFileExport() {
  const std::string folder = AskFolder(this, "");
  if (!folder.empty()) DoFileExport(folder);
}

void CServerDlgBase::OnColorSetting() {
  CZvColorSettingDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  // The colours are renewed before ApplyListColors reads them for the list and the menu bar.
  RefreshColors();
  ApplyListColors();
  update();
}

void CServerDlgBase::OnPasswordSetting() {
  const auto show = [this](const std::string& text) { ShowMessage(text); };
  if (ZvPasswordSetOrRemove(this, m_app.Config().registryKey, show)) UpdatePasswordMenu();
}

void CServerDlgBase::OnPasswordChange() {
  ZvPasswordChange(this, m_app.Config().registryKey, [this](const std::string& text) { ShowMessage(text); });
}

void CServerDlgBase::OnStartupSettings() {
  CStartupSettingsDialog dlg(m_app.IniFile(), m_app.Config().productName,
                             m_app.ProgramFolder() + "/" + m_app.Config().exeName, this);
  dlg.DoModal();
}

// Opens the manual in the separate help program. A missing manual is no error: the program is then
// started without an argument. A missing program and a failed start give the same message.
void CServerDlgBase::OnHelp() {
  const std::string manual = ShippedDataFolder() + "/" + m_config.manualName;
  std::vector<std::string> args;
  if (FileExists(manual)) args.push_back(manual);
  std::string message;
  if (!FileExists(m_app.HelpProgram()) ||
      !ShellExecuteProgram(kHelpName, m_app.HelpProgram(), m_app.ProgramFolder(), args, nullptr, &message))
    ShowMessage(std::string(kHelpName) + "が見つかりません。");
}

void CServerDlgBase::OnAbout() {
  CZvAboutDialog dlg(this);
  dlg.DoModal();
}

// Writes this computer's name, address and TCP port to a settings file that clients can be given.
// It shows no dialog itself; OnWriteServerSettings asks for the path.
bool CServerDlgBase::DoWriteServerSettings(const std::string& path) {
  CServerIniFile file;
  file.SetFilePath(path);
  _ServerInfo info;
  info.ComputerName = GetFullComputerName();
  info.IPAddr = GetHostIPAddress("");
  info.Port = m_app.TcpPort();
  file.WriteServerInfo(info);
  return FileExists(path);
}

void CServerDlgBase::OnWriteServerSettings() {
  m_app.Voice().ReadText("サーバー設定ファイルの保存先を設定して下さい。", 1, 0);
  CZvVFileDialog dlg(false, "ini", m_config.addressFileName.c_str(), ofn::kHideReadOnly | ofn::kOverwritePrompt,
                     kServerFileFilter, this);
  if (dlg.DoModal() != IDOK || dlg.GetPathName().empty()) return;
  if (DoWriteServerSettings(dlg.GetPathName()))
    m_app.Voice().ReadText("サーバー設定ファイルの保存が完了しました。", 1, 0);
}
