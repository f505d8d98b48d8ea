/*
 * Runs the client from start to exit. Run installs the signal handler, lets InitInstance build the
 * program, enters Qt's event loop, then calls ExitInstance to save settings and destroys the main
 * window. InitInstance goes through a fixed order: single-instance check, splash window,
 * InitialSetup, password login, document and main window, then the connection to the chart server.
 * A termination signal can arrive during that sequence, so m_bEndRequested is tested between
 * steps. The remaining methods answer the views and dialogs from the state kept here and cope with
 * a main window that does not exist yet.
 */
#include "DovraApp.h"

#include "WindowHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstdio>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <utility>

#include "DovraConnector.h"
#include "DovraErrorText.h"
#include "FileHelpers.h"
#include "KeyFeed.h"
#include "KnownFolders.h"
#include "LeftView.h"
#include "MessageBoxService.h"
#include "NetworkNames.h"
#include "PasswordStore.h"
#include "Printers.h"
#include "ProgramStart.h"
#include "QueuedCall.h"
#include "SplashWindow.h"
#include "TerminationSignals.h"
#include "TextHelpers.h"
#include "Trace.h"
#include "UnseenBoxes.h"
#include "VersionText.h"
#include "ZvAboutDialog.h"
#include "ZvCommandLineInfo.h"
#include "ZvVLoginDlg.h"

namespace {
// An empty platform name counts as no display, like the two Qt platforms that draw nothing on a
// screen. Run uses the result to decide whether message boxes need automatic answers.
bool PlatformShowsWindows() {
  const QString platform = QGuiApplication::platformName();
  return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// The maker's folder and the product's folder in it.
void CreateProductFolder(const std::string& folder) {
  // The parent is created before the folder inside it. For ".../Orlo/X" the first call makes
  // ".../Orlo" and the second ".../Orlo/X".
  CreateFolder(GetParentFolder(folder + "/"), true);
  CreateFolder(folder, true);
}

// Appends a failed step's name to the list of names.
void AddError(std::string& errors, const char* name) {
  // The newline goes before every name but the first, so the list has no blank line at either end
  // when InitialSetup puts it into its message.
  if (!errors.empty()) errors += "\n";
  errors += name;
}
}  // namespace

// The application becomes the global context as the last step, when the version text and the
// folders that others may ask for are already filled in.
CDovraApp::CDovraApp(MainWindowFactory makeMainWindow)
    : m_bDisplay(PlatformShowsWindows()), m_makeMainWindow(std::move(makeMainWindow)) {
  m_strProductVersion = GetProductVersionText(3);
  SetupFolders();
  SetAppContext(this);
}

// The socket lets go of its owner first, because that owner comes from the main window destroyed
// next. The window goes before the document it was built on, and the global context is cleared
// last so that the destructors before it can still reach it.
CDovraApp::~CDovraApp() {
  // The windows go before the objects they use.
  m_socket.SetOwner(nullptr);
  m_mainFrame.reset();
  m_doc.reset();
  m_splash.reset();
  SetAppContext(nullptr);
}

// Derives the paths from the executable's folder by going up one level at a time. With the program
// in /opt/M/P/bin, the product folder is /opt/M/P and the maker folder /opt/M. Nothing is created
// on disk here; InitialSetup and OpenTraceLog do that.
void CDovraApp::SetupFolders() {
  m_strExeFolder = ::ExecutableFolder();
  m_strProductFolder = GetParentFolder(m_strExeFolder + "/");
  m_strMakerFolder = GetParentFolder(m_strProductFolder + "/");
  // The suite's programs are installed side by side.
  m_strHelpProgram = m_strExeFolder + "/OrloHelp4";
  m_strAppDataFolder = ::AppDataFolder() + "/Orlo/" + kAppName;
  m_strDocumentsFolder = ::DocumentsFolder() + "/Orlo/" + kAppName;
}

std::string CDovraApp::ServerYubinFolder() {
  return ::AppDataFolder() + "/Orlo/" + kServerProductName + "/YubinData";
}

std::string CDovraApp::GetErrorText(int code) { return DovraErrorText(code); }

int CDovraApp::Message(const std::string& text, unsigned type) {
  WriteTrace("[CDovraApp::Message] %s\n", text.c_str());
  // A hidden or missing main window is not used as owner, so boxes shown during the start stand on
  // their own.
  QWidget* owner = m_mainFrame && m_mainFrame->Widget()->isVisible() ? m_mainFrame->Widget() : nullptr;
  const int answer = MessageBoxes().Show(owner, text, kAppName, type);
  // The keyboard goes back to the window the box stood over.
  if (owner) owner->activateWindow();
  return answer;
}

// Both the switch and a stored key are required. With the switch on but no key stored, Login lets
// the user in without asking.
bool CDovraApp::IsPasswordSet() const {
  return IsPasswordON(kRegistryKey) && !GetPersonKey(kRegistryKey).empty();
}

// Returns a snapshot by value, so it must be taken again after a change. Without a main window or
// tree pane the related fields keep the defaults of DovraAppState.
DovraAppState CDovraApp::CommandState() const {
  DovraAppState s;
  s.socketState = m_socket.GetStatus();
  s.admin = m_nAdmin != 0;
  s.serverKnown = ServerKnown();
  s.exitAllowed = m_bExitAllowed;
  s.passwordSet = IsPasswordSet();
  s.selection = m_selection;
  s.shownKind = m_shown.kind;
  if (m_mainFrame) {
    s.dataPane = m_mainFrame->DataPaneKind();
    if (const CLeftView* tree = m_mainFrame->GetTreePane()) {
      s.treePrefix = tree->LabelPrefix();
      s.treeAddress = tree->LabelAddress();
      s.expandLevel = tree->ExpandLevel();
      s.sortKind = tree->SortKind();
      s.sortDirection = tree->SortDirection();
    }
  }
  return s;
}

DataPaneView CDovraApp::DataPaneKind() { return m_mainFrame ? m_mainFrame->DataPaneKind() : DataPaneView::kNone; }

// Qt stacks override cursors, so m_bWaitCursor makes sure that at most one is pushed from here.
// Calling with true, true, false pushes once and restores once; without the flag the wait cursor
// would remain. Calls therefore do not nest: the first false ends the busy state.
void CDovraApp::SetBusy(bool busy) {
  m_bBusy = busy;
  // Override cursors need a QApplication. Under a plainer application object only the busy flag
  // changes.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (busy && !m_bWaitCursor) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bWaitCursor = true;
  } else if (!busy && m_bWaitCursor) {
    QApplication::restoreOverrideCursor();
    m_bWaitCursor = false;
  }
}

QWidget* CDovraApp::MainWindow() { return m_mainFrame ? m_mainFrame->Widget() : nullptr; }

QWidget* CDovraApp::TreePane() { return m_mainFrame ? m_mainFrame->GetTreePane() : nullptr; }

bool CDovraApp::TreeLoadFailed() {
  CLeftView* tree = m_mainFrame ? m_mainFrame->GetTreePane() : nullptr;
  return tree && tree->LoadFailed();
}

void CDovraApp::ActivateTreePane() {
  if (m_mainFrame) m_mainFrame->ActivateTreePane();
}

void CDovraApp::OnFrameCommand(unsigned id) {
  if (m_mainFrame) m_mainFrame->OnCommand(id);
}

// The outcome's trace, speech and message are handled independently, so one mail may produce
// several of them. The result tells only whether it was sent; an empty recipient returns false
// without any message.
bool CDovraApp::SendMail(const MailMessage& message) {
  if (message.to.empty()) return false;
  const MailOutcome outcome = ::SendMail(message, m_ini.GetMailer(), m_mailto);
  if (!outcome.trace.empty()) WriteTrace("[CDovraApp::SendMail] %s\n", outcome.trace.c_str());
  if (!outcome.speech.empty()) m_voice.ReadText(outcome.speech, 1, 0);
  if (!outcome.message.empty()) Message(outcome.message);
  return outcome.sent;
}

// --- start ----------------------------------------------------------------------

bool CDovraApp::ReadServerSettings() {
  const std::string path = m_strDocumentsFolder + "/" + kAddressFileName;
  m_serverIni.SetFilePath(path);
  const bool installedHere = IsServerVersionMatch();
  // The decision needs to know whether the chart server is installed on this computer as well as
  // the address file's path. On failure its message is shown at once and the previous server data
  // stays untouched.
  const ServerSettingsResult r = DecideServerSettings(installedHere, path, NetworkLookup::System());
  if (!r.ok) {
    Message(r.message);
    return false;
  }
  m_nAdmin = r.admin ? 1 : 0;
  m_serverInfo = r.info;
  if (installedHere) {
    // The variable counts only where the server is installed on this computer. atoi gives 0 for
    // text such as "abc", which the range test rejects, as it does 65536; "5000" replaces the
    // port.
    if (const char* port = std::getenv(kPortVariable)) {
      const int value = std::atoi(port);
      if (value > 0 && value < 65536) m_serverInfo.Port = value;
    }
  }
  // The address connects; the name is what the user recognises.
  m_socket.SetServer(m_serverInfo.IPAddr.empty() ? m_serverInfo.ComputerName : m_serverInfo.IPAddr,
                     m_serverInfo.Port);
  return true;
}

void CDovraApp::TraceStartBlock() {
  const std::string head = FormatStdString("********** Start %s Ver%s on %s **********", kAppName,
                                           m_strProductVersion.c_str(), GetWindowsName().c_str());
  WriteTrace("[CDovraApp::InitialSetup] %s\n", head.c_str());
  int major = 0, minor = 0;
  utsname system{};
  // Takes the first two numbers of the kernel release: "5.15.0-91" gives 5 and 15. If uname fails,
  // both stay 0.
  if (::uname(&system) == 0) std::sscanf(system.release, "%d.%d", &major, &minor);
  WriteTrace("[CDovraApp::InitialSetup] □ OS     : [Ver %d.%d]\n", major, minor);
  WriteTrace("[CDovraApp::InitialSetup] □ リーダ : [%s]\n", m_voice.GetScReaderName().c_str());
  WriteTrace("[CDovraApp::InitialSetup] □ UserAdmin : [%d]\n", m_nAdmin);
  WriteTrace("[CDovraApp::InitialSetup] □ 自IPアドレス  : [%s]\n", GetHostIPAddress("").c_str());
  WriteTrace("[CDovraApp::InitialSetup] □ Server Name   : [%s]\n", m_serverInfo.ComputerName.c_str());
  WriteTrace("[CDovraApp::InitialSetup] □ Server IPAddr : [%s]\n", m_serverInfo.IPAddr.c_str());
  WriteTrace("[CDovraApp::InitialSetup] □ Server Port   : [%d]\n", m_serverInfo.Port);
  WriteTrace("[CDovraApp::InitialSetup] □ ConnectionTimeout : [%d]\n", m_socket.GetConnectTimeout());
  WriteTrace("[CDovraApp::InitialSetup] □ ResponseTimeout   : [%d]\n", m_socket.GetResponseTimeout());
}

// The settings file comes first because the trace switch, the display settings and the timeouts
// are read from it. Only a missing server address makes the result false; a failed settings file
// merely adds its name to errors, and a failed mail table is just traced.
bool CDovraApp::InitialSetup(std::string& errors) {
  if (!m_ini.SetFile(kAppName, CDovraIniFile::kFileName, CDovraIniFile::kTemplateName))
    AddError(errors, "Iniファイル初期化失敗");
  OpenTraceLog();
  m_settingInfo.Initialize();
  m_settingInfo.Load(m_ini);
  // Every start begins at 14 points, whatever size was saved.
  m_settingInfo.m_nCurrentSize = kStartFontSize;
  m_settingInfo.m_dCurrentScale = CZvSettingInfoBase::SizeToScale(kStartFontSize);
  m_socket.SetConnectTimeout(m_ini.GetConnectionTimeout());
  m_socket.SetResponseTimeout(m_ini.GetTimeout());
  // Must run before TraceStartBlock, which writes the server address and the admin flag found
  // here.
  const bool serverFound = ReadServerSettings();
  if (!serverFound) AddError(errors, "サーバー情報取得失敗");
  TraceStartBlock();
  if (m_nAdmin) m_yubin.Init(ServerYubinFolder());
  CreateProductFolder(m_strAppDataFolder);
  m_strPrinter = m_ini.GetPrinter();
  // The system's default printer is used only when the settings name none.
  if (m_strPrinter.empty()) m_strPrinter = GetDefaultPrinterName();
  m_nPaperSize = kDefaultPaperSize;
  if (!MakeMaitoMap(kMailtoTable, m_mailto)) WriteTrace("[CDovraApp::InitialSetup] MAILTO マップ作成失敗\n");
  if (!serverFound) {
    Message(errors.empty() ? std::string("アプリケーションを終了します。")
                           : "初期化に失敗したためアプリケーションを終了します。\n\n(" + errors + ")");
  }
  return serverFound;
}

void CDovraApp::OpenTraceLog() {
  // With logging switched off the file stays closed, and TraceLog() then returns null.
  if (!m_ini.GetLog()) return;
  CreateProductFolder(m_strDocumentsFolder);
  m_log.Open(m_strDocumentsFolder + "/" + kLogFileName);
}

// Returns true at once when no password is set. Speech is switched on for the dialog, and the
// earlier reading state is put back whichever way the dialog ends.
bool CDovraApp::Login() {
  const int reading = m_voice.GetRead();
  bool ok = true;
  if (IsPasswordSet()) {
    WriteTrace("[CDovraApp::Login] Need Password\n");
    m_voice.SetRead(1);
    // The dialog refuses a wrong password itself and stays open.
    CZvVLoginDlg dialog(nullptr, kRegistryKey);
    ok = dialog.DoModal() == IDOK;
  }
  m_voice.SetRead(reading);
  return ok;
}

// The document has to exist before the factory runs. m_mainFrame stays null until the factory
// returns, so code running inside it still sees no main window through MainWindow() or TreePane().
bool CDovraApp::CreateMainWindow() {
  m_doc = std::make_unique<CDovraDoc>(m_socket, *this);
  m_mainFrame = m_makeMainWindow(*this);
  return m_mainFrame->OpenMainSplitFrame();
}

void CDovraApp::AnswerUnseenBoxes() { ::AnswerUnseenBoxes(MessageBoxes(), kAppName, "CDovraApp"); }

// False means the program ends without an event loop; *status is then 0 for a start handed to a
// running instance, a refused login or a stop signal, and kExitSetupFailed when the setup failed.
// A failed server connection still returns true, since the window is already usable.
bool CDovraApp::InitInstance(int argc, char** argv, int* status) {
  if (status) *status = 0;
  QApplication::beep();
  m_voice.Init();
  // Gives up this start only if another instance was found and could also be activated; otherwise
  // the start goes on.
  if (m_single.Check(kAppName, kExeName) && m_single.ActivatePrevious()) return false;
  m_splash = std::make_unique<CSplashWindow>(nullptr, kAppName);
  m_splashShown = std::chrono::steady_clock::now();
  std::string errors;
  if (!InitialSetup(errors)) {
    m_splash.reset();
    m_single.CloseMutex();
    WriteTrace("[CDovraApp::InitInstance] ▲ 初期化処理失敗(%s)\n", errors.c_str());
    if (status) *status = kExitSetupFailed;
    return false;
  }
  CZvCommandLineInfo cmd;
  cmd.ParseCommandLine(argc, argv);
  m_strCaller = cmd.LinkName();
  WriteTrace("[CDovraApp::InitInstance] GetCaller = <%s>\n", m_strCaller.c_str());
  // The flag is tested twice on purpose. The first test avoids opening the login dialog after a
  // stop signal; the second catches a signal that arrived while the dialog was open, whatever
  // Login returned.
  if (m_bEndRequested || !Login() || m_bEndRequested) {
    m_splash.reset();
    m_single.CloseMutex();
    return false;
  }
  // The screen reader keeps quiet while the windows are built.
  m_voice.SetRead(0);
  if (!CreateMainWindow()) {
    m_voice.SetRead(1);
    m_single.CloseMutex();
    WriteTrace("[CDovraApp::InitInstance] ▲ MDIフレーム ウィンドウ作成失敗\n");
    return false;
  }
  m_voice.SetRead(1);
  m_voice.ReadTextLimit(FormatStdString("%sを起動しました。", kAppName), 1, 3000);
  IMainWindow* frame = m_mainFrame.get();
  QWidget* window = frame->Widget();
  // A minimised window is shown again before it is raised, because raising alone does not restore
  // it.
  m_single.Mark([window] {
    if (window->isMinimized()) window->showMaximized();
    window->raise();
    window->activateWindow();
  });
  ShowMaximized(window);
  window->activateWindow();
  QCoreApplication::processEvents();
  // The splash window stays its minimum time on top of the main window, but
  // the start goes on under it: the connection and the tree do not wait.
  const auto shown = std::chrono::steady_clock::now() - m_splashShown;
  const auto minimum = std::chrono::milliseconds(kSplashMinimumMs);
  if (shown < minimum) {
    // The cast drops fractions of a millisecond, and the added 1 keeps the splash from closing
    // early. After 1200 ms on screen, 1800 remain and the timer runs 1801. The window is the
    // timer's context object, so the call is dropped if the window is destroyed first.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(minimum - shown);
    QTimer::singleShot(static_cast<int>(left.count()) + 1, window, [this] { CloseSplash(); });
  } else {
    CloseSplash();
  }
  // Cleared before the tree gets the focus, since windows stay silent on focus while the start is
  // marked as running.
  m_bStarting = false;
  if (CLeftView* tree = m_mainFrame->GetTreePane()) {
    tree->setFocus(Qt::OtherFocusReason);
    tree->SpeakSelection();
  }
  // The owner is set before the connection attempt below, so the socket already has it when
  // connecting.
  m_socket.SetOwner(frame->SocketOwner());
  // The link is a convenience: the client works on without it.
  m_linker.Initialize(window, [frame] { frame->OnRecvLinkMessage(); });
  WriteTrace("[CDovraApp::InitInstance] メインウィンドウ表示終了\n");
  // Catches a signal that came while the main window was being made, when OnTerminationSignal
  // could only set the flag. True is returned so that Run still goes through the event loop and
  // ExitInstance.
  if (m_bEndRequested) {
    m_mainFrame->CloseFromSignal();
    return true;
  }
  const int result = m_mainFrame->DoConnectToServer();
  if (result == 0) {
    m_voice.ReadText("ソラベルサーバーに接続しました。", 1, 0);
  } else if (result != CDovraConnector::kErrCancelled) {
    // The message is not to stand under the splash window.
    CloseSplash();
    Message(GetErrorText(result));
  }
  return true;
}

// May be called repeatedly: the timer and the failed connection can both get here, and the second
// call finds no splash and returns.
void CDovraApp::CloseSplash() {
  if (!m_splash) return;
  // When the splash window had the activation the main window takes it back;
  // a dialog the user has opened meanwhile keeps it.
  QWidget* active = QApplication::activeWindow();
  // Whether the splash was active has to be worked out before it is destroyed. No active window at
  // all is treated the same way.
  const bool hadActivation = !active || active == m_splash.get();
  m_splash.reset();
  if (QWidget* window = MainWindow(); window && hadActivation) window->activateWindow();
  QCoreApplication::processEvents();
}

// Needs the main window's objects still alive, so Run calls it before resetting the frame. The
// link closes first so that no late message reaches the frame, then the server address and the two
// timeouts go back to their files.
int CDovraApp::ExitInstance() {
  m_linker.Close();
  m_voice.StopRead();
  m_serverIni.WriteServerInfo(m_serverInfo);
  m_ini.SetConnectionTimeout(m_socket.GetConnectTimeout());
  m_ini.SetTimeout(m_socket.GetResponseTimeout());
  WriteTrace("[CDovraApp::ExitInstance] ********** End %s Ver%s **********\n", kAppName, m_strProductVersion.c_str());
  return 0;
}

// With a main window the signal becomes an ordinary close through the frame. Before that it sets
// the flag InitInstance tests and rejects open dialogs, passing the splash window along.
void CDovraApp::OnTerminationSignal(int signo) {
  WriteTrace("[CDovraApp::OnTerminationSignal] ■ 終了シグナル %d を受けました\n", signo);
  if (m_mainFrame) {
    m_mainFrame->CloseFromSignal();
    return;
  }
  // Before the main window exists the start ends at its next step; a box or
  // the login dialog of the start is closed for it.
  m_bEndRequested = true;
  RejectOpenDialogs(m_splash.get());
}

// The umask is set before any file is made: a file requested with mode 0666 ends up as 0600, a
// folder with 0777 as 0700.
int CDovraApp::Run(int argc, char** argv) {
  // The settings, the trace and the address file are the user's own.
  ::umask(077);
  // A local object, so the handler covers the start, the event loop and the end, and goes away
  // when Run returns.
  CTerminationSignals stop([this](int signo) { OnTerminationSignal(signo); });
  m_keyFeed = CKeyFeed::FromEnvironment();
  // Without a display (and without keys) nobody can answer a box.
  if (!m_bDisplay && !m_keyFeed) AnswerUnseenBoxes();
  int status = 0;
  // A start that ends here skips ExitInstance, so the server address and timeouts are not written
  // back.
  if (!InitInstance(argc, argv, &status)) return status;
  status = QApplication::exec();
  ExitInstance();
  m_mainFrame.reset();
  return status;
}

// --- commands -----------------------------------------------------------------

void CDovraApp::OnAppAbout() {
  CZvAboutDialog dlg(MainWindow());
  dlg.DoModal();
}

// While exit is not allowed, only the busy message appears and m_bClosing stays false.
void CDovraApp::OnAppExit() {
  if (!m_bExitAllowed) {
    Message(IMainWindow::kBusyMessage);
    return;
  }
  m_bClosing = true;
  // The window closes once the command that asked has returned.
  if (QWidget* window = MainWindow()) PostCall(window, [window] { window->close(); });
}

// Only a charge that was found changes the field. A failed request shows the server's error text;
// an unknown kind or a missing charge beeps. Each of these returns an empty string.
std::string CDovraApp::GetFixedChargeText(QWidget* edit, int patientId, int n) {
  if (!edit || !m_doc) return std::string();
  // A field without the property gives 0, which the range check below turns away.
  const int kind = edit->property("userData").toInt();
  std::vector<int> values;
  // Only the three fee kinds have fixed charges.
  if (kind < 1 || kind > 3) {
    QApplication::beep();
    return std::string();
  }
  if (m_doc->FixedCharge().Get(patientId, kind, values) != 0) {
    std::string text;
    Message(m_doc->FixedCharge().GetErrorText(text, CRequestBase::kLastResult));
    return std::string();
  }
  // n counts from 1 and a negative entry means no charge, while 0 is a valid amount. With {500,
  // -1, 300}, n = 3 gives "300", n = 2 and n = 4 beep.
  if (n >= 1 && n <= static_cast<int>(values.size()) && values[n - 1] >= 0) {
    const std::string text = IntToStr(values[n - 1]);
    const QString value = QString::fromStdString(text);
    // A one-line field has "text", a multi-line one "plainText".
    if (!edit->setProperty("text", value)) {
      // Setting an undeclared property returns false yet leaves a dynamic "text" property on the
      // widget; the invalid QVariant removes it again.
      edit->setProperty("text", QVariant());
      edit->setProperty("plainText", value);
    }
    return text;
  }
  QApplication::beep();
  return std::string();
}

int CDovraApp::GetMenuPosition(int index) const { return index; }
