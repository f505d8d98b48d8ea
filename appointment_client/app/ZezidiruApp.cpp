/*
 * Carries the program from start to exit. Run sets up signal handling and calls InitInstance,
 * which goes through settings, password, main window and first connection in that order. The event
 * loop follows, then ExitInstance writes settings back and the window is dropped. The socket, the
 * server information and the main window are shared by these steps, and m_bEndRequested carries an
 * end signal that arrives before there is a window to close.
 */
#include "ZezidiruApp.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <thread>

#include "FileHelpers.h"
#include "KeyFeed.h"
#include "KnownFolders.h"
#include "MessageBoxService.h"
#include "NetworkNames.h"
#include "PasswordStore.h"
#include "ProgramStart.h"
#include "QueuedCall.h"
#include "SplashWindow.h"
#include "StringFormat.h"
#include "TerminationSignals.h"
#include "Trace.h"
#include "UnseenBoxes.h"
#include "VersionText.h"
#include "WindowHelpers.h"
#include "ZezidiruConnector.h"
#include "ZezidiruErrorText.h"
#include "ZezidiruIds.h"
#include "ZvAboutDialog.h"
#include "ZvCommandLineInfo.h"
#include "ZvVLoginDlg.h"

namespace {
// An empty platform name counts as no display, as do Qt's two windowless platforms.
bool PlatformShowsWindows() {
  const QString platform = QGuiApplication::platformName();
  return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
}  // namespace

// Qt's application object must exist before this one: until then the platform name is empty and
// m_bDisplay would stay false for the whole run.
CZezidiruApp::CZezidiruApp(MainWindowFactory makeMainWindow)
    : m_bDisplay(PlatformShowsWindows()), m_makeMainWindow(std::move(makeMainWindow)) {
  m_strVersion = GetProductVersionText(3);
  m_strExeFolder = ::ExecutableFolder();
  m_strAppDataFolder = ::AppDataFolder() + "/Orlo/" + kAppName;
  m_strDocumentsFolder = ::DocumentsFolder() + "/Orlo/" + kAppName;
  m_selectedDate = m_previousDate = OleDateTime::GetCurrentTime();
  SetAppContext(this);
}

CZezidiruApp::~CZezidiruApp() {
  // The windows go before the objects they use.
  m_socket.SetOwner(nullptr);
  m_mainFrame.reset();
  // Normally gone by now, but InitInstance leaves the splash up when no main window could be made.
  m_splash.reset();
  SetAppContext(nullptr);
}

std::string CZezidiruApp::GetErrorText(int code) { return ZezidiruErrorText(code); }

bool CZezidiruApp::HasChartDatabase() {
  // The chart server may make its database after this client connected (on a
  // first start of both servers): a "not there" is asked again.
  if (!m_bChartDatabase) m_bChartDatabase = CZezidiruConnector::ServerHasChartDatabase(m_socket);
  return m_bChartDatabase;
}

// The text is traced before the box opens, so the log has it even while nobody has answered. The
// box gets no owner until the main window is visible, which lets the setup steps use this too.
int CZezidiruApp::Message(const std::string& text, unsigned type) {
  WriteTrace("[CZezidiruApp::Message] %s\n", text.c_str());
  QWidget* owner = m_mainFrame && m_mainFrame->Widget()->isVisible() ? m_mainFrame->Widget() : nullptr;
  const int answer = MessageBoxes().Show(owner, text, kAppName, type);
  if (owner) owner->activateWindow();
  return answer;
}

// The switch alone is not enough: with no stored key this is false and Login lets the user through
// without asking.
bool CZezidiruApp::IsPasswordSet() const { return IsPasswordON(kRegistryKey) && !GetPersonKey(kRegistryKey).empty(); }

// --- start ---------------------------------------------------------------------

bool CZezidiruApp::LoadServerSettings() {
  const std::string path = m_strDocumentsFolder + "/" + kAddressFileName;
  m_serverIni.SetFilePath(path);
  m_nAdmin = IsServerVersionMatch() ? 1 : 0;
  // On the server computer the address is worked out from the machine itself and the address file
  // is not needed. On any other computer the file must exist and name the server.
  if (m_nAdmin) {
    m_serverInfo.ComputerName = GetFullComputerName();
    m_serverInfo.IPAddr = GetHostIPAddress("");
    // A computer without a network address of its own reaches its server here.
    if (m_serverInfo.IPAddr.empty()) m_serverInfo.IPAddr = "127.0.0.1";
    m_serverInfo.Port = kServerPort;
    if (const char* port = std::getenv(kPortVariable)) {
      // atoi gives 0 for text that is no number, so "abc" and "70000" both leave kServerPort in
      // place, while "5000" is taken.
      const int value = std::atoi(port);
      if (value > 0 && value < 65536) m_serverInfo.Port = value;
    }
  } else {
    if (!FileExists(path)) {
      Message("次のサーバー設定ファイルが見つかりません。\n" + path);
      return false;
    }
    m_serverInfo = m_serverIni.ReadServerInfo(kAppointmentServerPortText);
    if (m_serverInfo.ComputerName.empty()) {
      Message("サーバーのコンピュータ名が設定されていません。");
      return false;
    }
    // A Windows computer name often does not resolve here: the address the
    // file gives is used then.
    const std::string resolved = GetHostIPAddress(m_serverInfo.ComputerName);
    if (!resolved.empty()) m_serverInfo.IPAddr = resolved;
    if (m_serverInfo.IPAddr.empty()) {
      Message("サーバーのIPアドレスが取得できませんでした。");
      return false;
    }
  }
  m_socket.SetServer(m_serverInfo.IPAddr, m_serverInfo.Port);
  return true;
}

void CZezidiruApp::TraceStartBlock() {
  const std::string head = FormatStdString("********** Start %s Ver%s on %s **********", kAppName, m_strVersion.c_str(),
                                           GetWindowsName().c_str());
  WriteTrace("[CZezidiruApp::InitialSetup] %s\n", head.c_str());
  int major = 0, minor = 0;
  utsname system{};
  // Only the first two numbers of the kernel release are read: "6.8.0-45" gives 6 and 8. If uname
  // fails, the trace shows 0.0.
  if (::uname(&system) == 0) std::sscanf(system.release, "%d.%d", &major, &minor);
  WriteTrace("[CZezidiruApp::InitialSetup] □ OS     : [Ver %d.%d]\n", major, minor);
  WriteTrace("[CZezidiruApp::InitialSetup] □ リーダ : [%s]\n", m_voice.GetScReaderName().c_str());
  WriteTrace("[CZezidiruApp::InitialSetup] □ UserAdmin : [%d]\n", m_nAdmin);
  WriteTrace("[CZezidiruApp::InitialSetup] □ 自IPアドレス  : [%s]\n", GetHostIPAddress("").c_str());
  WriteTrace("[CZezidiruApp::InitialSetup] □ Server Name   : [%s]\n", m_serverInfo.ComputerName.c_str());
  WriteTrace("[CZezidiruApp::InitialSetup] □ Server IPAddr : [%s]\n", m_serverInfo.IPAddr.c_str());
  WriteTrace("[CZezidiruApp::InitialSetup] □ ConnectionTimeout : [%d]\n", m_socket.GetConnectTimeout());
  WriteTrace("[CZezidiruApp::InitialSetup] □ ResponseTimeout   : [%d]\n", m_socket.GetResponseTimeout());
}

// The error text is also an input: anything already in it counts as a settings failure.
bool CZezidiruApp::InitialSetup(std::string& error) {
  if (!m_ini.SetFile(kAppName, CZezidiruIniFile::kFileName, CZezidiruIniFile::kTemplateName)) {
    if (!error.empty()) error += "\n";
    error += "Iniファイル初期化失敗";
  }
  if (m_ini.GetLog()) m_log.Open(m_strDocumentsFolder + "/" + kLogFileName);
  m_socket.SetResponseTimeout(m_ini.GetTimeout());
  m_socket.SetConnectTimeout(m_ini.GetConnectionTimeout());
  m_settingInfo.Initialize();
  m_settingInfo.Load(m_ini);
  // Replaces whatever size Load left, so each start begins at kStartFontSize. The scale is derived
  // from the same constant to keep the two in step.
  m_settingInfo.m_nCurrentSize = kStartFontSize;
  m_settingInfo.m_dCurrentScale = CZvSettingInfoBase::SizeToScale(kStartFontSize);
  // Taken before the server lookup, because only a settings failure ends the start. When the
  // server information is missing, LoadServerSettings has told the user, and the program goes on
  // unconnected.
  const bool settingsOk = error.empty();
  // The server's address matters only to a program that can start.
  if (settingsOk && !LoadServerSettings()) error = "サーバー情報取得失敗";
  TraceStartBlock();
  CreateFolder(GetParentFolder(m_strAppDataFolder + "/"), true);
  CreateFolder(m_strAppDataFolder, true);
  if (!settingsOk) {
    MessageBoxes().Show(nullptr, "初期化に失敗したためアプリケーションを終了します。\n\n(" + error + ")", kAppName, 0);
    return false;
  }
  return true;
}

bool CZezidiruApp::Login() {
  if (!IsPasswordSet()) return true;
  WriteTrace("[CZezidiruApp::Login] Need Password\n");
  CZvVLoginDlg dialog(nullptr, kRegistryKey);
  return dialog.DoModal() == IDOK;
}

void CZezidiruApp::CloseSplash() { m_splash.reset(); }

// Null when there is no factory or it makes nothing. m_mainFrame keeps ownership; the caller only
// borrows the pointer.
IZezidiruMainWindow* CZezidiruApp::CreateMainWindow() {
  if (!m_makeMainWindow) return nullptr;
  m_mainFrame = m_makeMainWindow(*this);
  return m_mainFrame.get();
}

// False makes Run return at once with status, which is nonzero only after a failed setup. An
// earlier instance, a refused password or an end signal leave it 0. A failed connection still
// returns true, and the window stays open.
bool CZezidiruApp::InitInstance(int argc, char** argv, int& status) {
  status = 0;
  QApplication::beep();
  m_voice.Init();
  // If the earlier instance cannot be brought forward, this start continues.
  if (m_single.Check(kAppName, kExeName) && m_single.ActivatePrevious()) return false;
  m_voice.SetRead(1);
  m_voice.ReadTextLimit(FormatStdString("%sを起動しました。", kAppName), 1, 3000);
  m_splash = std::make_unique<CSplashWindow>(nullptr, kAppName);
  m_splashShown = std::chrono::steady_clock::now();
  std::string error;
  if (!InitialSetup(error)) {
    m_splash.reset();
    m_single.CloseMutex();
    WriteTrace("[CZezidiruApp::InitInstance] ▲ 初期化処理失敗(%s)\n", error.c_str());
    status = kExitSetupFailed;
    return false;
  }
  CZvCommandLineInfo cmd;
  cmd.ParseCommandLine(argc, argv);
  WriteTrace("[CZezidiruApp::InitInstance] GetCaller = <%s>\n", cmd.LinkName().c_str());
  // The flag is tested on both sides of Login: a signal during setup skips the password dialog,
  // and one that comes while it is open ends the start whatever the dialog returned.
  if (m_bEndRequested || !Login() || m_bEndRequested) {
    m_splash.reset();
    m_voice.SetRead(1);
    m_single.CloseMutex();
    return false;
  }
  // Quiet while the window is built.
  m_voice.SetRead(0);
  IZezidiruMainWindow* frame = CreateMainWindow();
  m_voice.SetRead(1);
  if (!frame) {
    m_single.CloseMutex();
    return false;
  }
  QWidget* window = frame->Widget();
  ShowMaximized(window);
  m_single.Mark([window] {
    if (window->isMinimized()) window->showMaximized();
    window->raise();
    window->activateWindow();
  });
  // Lets the new window paint before the sleep below blocks this thread.
  QCoreApplication::processEvents();
  const auto shown = std::chrono::steady_clock::now() - m_splashShown;
  const auto minimum = std::chrono::milliseconds(kSplashMinimumMs);
  // Sleeps only for what is left of the minimum; time spent on setup and the password counts
  // towards it.
  if (shown < minimum) std::this_thread::sleep_for(minimum - shown);
  m_splash.reset();
  window->activateWindow();
  QCoreApplication::processEvents();
  m_socket.SetOwner(frame->SocketOwner());
  // A signal that came before the frame existed could only set the flag, so it is passed on here.
  // Returning true lets Run go through its normal shutdown.
  if (m_bEndRequested) {
    frame->CloseFromSignal();
    return true;
  }
  // Success is only spoken, a cancelled connection stays silent, and any other result is shown in
  // a box.
  const int result = frame->DoConnectToServer();
  if (result == 0) m_voice.ReadText("カナリエサーバーに接続しました。", 1, 0);
  else if (result != CZezidiruConnector::kErrCancelled) Message(GetErrorText(result));
  frame->UpdatePasswordMenu();
  // The day view only opens on a connection (the command is refused without).
  if (!m_serverInfo.IPAddr.empty() && m_socket.IsConnected()) frame->OnCommand(zezidiru::ID_VIEW_DAY);
  return true;
}

// Reached only after the event loop has run. The timeouts are read back from the socket, so the
// values in use at the end are the ones stored.
int CZezidiruApp::ExitInstance() {
  m_voice.StopRead();
  m_serverIni.WriteServerInfo(m_serverInfo);
  m_ini.SetConnectionTimeout(m_socket.GetConnectTimeout());
  m_ini.SetTimeout(m_socket.GetResponseTimeout());
  WriteTrace("[CZezidiruApp::ExitInstance] ********** End %s Ver%s **********\n", kAppName, m_strVersion.c_str());
  return 0;
}

void CZezidiruApp::OnTerminationSignal(int signo) {
  WriteTrace("[CZezidiruApp::OnTerminationSignal] ■ 終了シグナル %d を受けました\n", signo);
  if (m_mainFrame) {
    m_mainFrame->CloseFromSignal();
    return;
  }
  m_bEndRequested = true;
  // Dismisses an open dialog such as the password one, so that InitInstance gets control back and
  // sees the flag.
  RejectOpenDialogs(m_splash.get());
}

// The umask comes first because it affects only files created afterwards: a file asked for as 0666
// becomes 0600, a folder 0777 becomes 0700.
int CZezidiruApp::Run(int argc, char** argv) {
  // The settings, the trace and the address file are the user's own.
  ::umask(077);
  CTerminationSignals stop([this](int signo) { OnTerminationSignal(signo); });
  m_keyFeed = CKeyFeed::FromEnvironment();
  // Without a display (and without keys) nobody can answer a box.
  if (!m_bDisplay && !m_keyFeed) AnswerUnseenBoxes(MessageBoxes(), kAppName, "CZezidiruApp");
  int status = 0;
  // On this path ExitInstance is skipped, so no settings are written back.
  if (!InitInstance(argc, argv, status)) return status;
  status = QApplication::exec();
  ExitInstance();
  m_socket.SetOwner(nullptr);
  // The socket has let go of its owner by now, so it cannot report to a destroyed frame. The
  // instance mark is released only after the window is gone.
  m_mainFrame.reset();
  m_single.CloseMutex();
  return status;
}

// --- commands -------------------------------------------------------------------

void CZezidiruApp::OnAppAbout() {
  CZvAboutDialog dialog(m_mainFrame ? m_mainFrame->Widget() : nullptr);
  dialog.DoModal();
}

void CZezidiruApp::OnAppExit() {
  WriteTrace("[CZezidiruApp::OnAppExit] 終了メッセージ受信...\n");
  // The close is queued instead of made here, so the command that asked for it can return before
  // the window starts to close.
  if (QWidget* window = m_mainFrame ? m_mainFrame->Widget() : nullptr) PostCall(window, [window] { window->close(); });
}
