/*
 * Takes a server program from process start to exit code. Run prepares the process, has
 * InitialSetup load the settings, passes limits to the data manager, asks for the password and
 * then stays in the main dialog's loop until ExitInstance shuts down. The folder strings are built
 * in the constructor because InitialSetup reads its files from them. Two flags steer the end:
 * m_bEnding, set by a stop signal, keeps later stages from opening, and m_bStartFailed keeps
 * ExitInstance from writing settings.
 */
#include "ServerApp.h"

#include <QApplication>
#include <QDialog>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include "FileHelpers.h"
#include "KnownFolders.h"
#include "NetworkNames.h"
#include "PasswordStore.h"
#include "TerminationSignals.h"
#include "MessageBoxService.h"
#include "ServerDataManager.h"
#include "ServerDlgBase.h"
#include "Trace.h"
#include "UDPSocket.h"
#include "UnseenBoxes.h"
#include "WindowHelpers.h"
#include "ZvCommandLineInfo.h"
#include "ZvVLoginDlg.h"

#ifndef ORLO_SUITE_VERSION
#define ORLO_SUITE_VERSION "4.0.0.0"
#endif

std::string SuiteVersion() { return ORLO_SUITE_VERSION; }

// Gives an empty string when uname fails, so the trace header merely shows a gap instead of the
// start ending.
std::string OperatingSystemName() {
  utsname u{};
  if (uname(&u) != 0) return std::string();
  return std::string(u.sysname) + " " + u.release;
}

// Returns the soft limit in force afterwards, from which Run works out how many clients to admit.
// When the limit cannot be read, 1024 is assumed.
long long RaiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    // The raised value is adopted only if the system took it; otherwise the old soft limit is
    // returned, which is still the true one.
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  // RLIM_INFINITY is no usable count (on Linux the cast would give -1), so an unlimited process is
  // reported as 1048576 descriptors.
  return limit.rlim_cur == RLIM_INFINITY ? (1LL << 20) : static_cast<long long>(limit.rlim_cur);
}

namespace {
bool PlatformShowsWindows() {
  // The name is empty until a QGuiApplication exists, so the Qt application has to be created
  // before this object or it counts as having no display.
  const QString platform = QGuiApplication::platformName();
  return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
}  // namespace

// The port is read from m_config, not from the parameter, which has been moved from by then. This
// relies on m_config being declared before m_nTcpPort in the class.
CServerApp::CServerApp(ServerAppConfig config)
    : m_config(std::move(config)), m_nTcpPort(m_config.tcpPort), m_bDisplay(PlatformShowsWindows()) {
  InitPaths();
  m_zoom.Initialize();
  // Published last, when the paths and zoom settings are ready. The derived part is not
  // constructed yet, so nothing may call IniFile() or GetErrorMessage() through the context before
  // that constructor has run.
  SetAppContext(this);
}

// Withdraws the pointer so that the context does not outlive the object it names.
CServerApp::~CServerApp() { SetAppContext(nullptr); }

// The text is traced before the box opens, so it is on record while the box still waits for an
// answer.
int CServerApp::Message(const std::string& text, unsigned type) {
  WriteTrace("[%s::Message] %s\n", m_config.traceName.c_str(), text.c_str());
  return MessageBoxes().Show(nullptr, text, m_config.productName, type);
}

void CServerApp::InitPaths() {
  m_strProgramFolder = ExecutableFolder();
  m_strParentFolder = GetParentFolder(m_strProgramFolder + "/");
  m_strGrandParentFolder = GetParentFolder(m_strParentFolder + "/");
  // The suite's programs are installed side by side.
  m_strHelpProgram = m_strProgramFolder + "/OrloHelp4";
  // Only strings are made here. InitialSetup creates the documents folder when the log or the TCP
  // settings are to be written there.
  m_strDataFolder = AppDataFolder() + "/Orlo/" + m_config.productName;
  m_strDocumentsFolder = ::DocumentsFolder() + "/Orlo/" + m_config.productName;
}

// "/i start" sets the listen flag; "/i stop" is kept as text but leaves it false. With fewer than
// two arguments both are reset, and arguments after the second are ignored.
void CServerApp::ReadCommandLine(int argc, char** argv) {
  m_strStartParams.clear();
  m_bListenStart = false;
  if (argc >= 3) {
    m_strStartParams = std::string(argv[1]) + " " + argv[2];
    m_bListenStart = std::string(argv[1]) == "/i" && std::string(argv[2]) == "start";
  }
}

void CServerApp::SaveDBFileName(const std::string& path) {
  IniFile().WriteString("Setup", "DBFilePath", path);
  WriteTrace("[%sIniFile::SaveDBFileName] データベースファイルパス保存 <%s>\n", m_config.traceName.c_str(),
             path.c_str());
}

// Only a failure of the settings file makes the result false. The remaining steps run even then,
// so the trace still shows the version, paths and port of the failed start.
bool CServerApp::InitialSetup(std::string& error, int argc, char** argv) {
  bool result = true;
  m_strVersion = SuiteVersion();
  ReadCommandLine(argc, argv);
  // Done before SetFile, so that the oversized file is out of the way. The result is kept because
  // a path read afterwards no longer comes from the user's own file.
  const bool replaced = SetAsideOversizedFile(m_strDocumentsFolder + "/" + m_config.iniName);
  if (!IniFile().SetFile(m_config.productName, m_config.iniName, m_config.iniTemplate)) {
    result = false;
    if (!error.empty()) error += "\n";
    error += "I初期設定ファイルの初期化に失敗しました。";
  }
  m_zoom.Load(IniFile());
  // Until m_log is opened here TraceLog() gives null. A value that is no number counts as 0 and
  // leaves the log off.
  if (std::atoi(IniFile().GetString("Setup", "Log", "0").c_str()) != 0) {
    CreateFolder(m_strDocumentsFolder, true);
    m_log.Open(m_strDocumentsFolder + "/" + m_config.logName);
  }
  // A line break is no path: it stands for a missing key.
  const std::string missing = "\n";
  m_strDBFilePath = IniFile().GetString("Setup", "DBFilePath", missing);
  // A key that is present but empty still counts as named, with an empty path; a missing key does
  // not, nor does any path once the settings file was set aside.
  m_bDBFileNamed = m_strDBFilePath != missing && !replaced;
  if (m_strDBFilePath == missing) m_strDBFilePath.clear();
  const std::string tcpPath = m_strDocumentsFolder + "/TcpipSettings.ini";
  SetAsideOversizedFile(tcpPath);
  // The shipped TCP settings are copied only when the user has none, as on a first start or after
  // the file was just set aside; existing settings are never replaced.
  if (!FileExists(tcpPath) && FileExists(ShippedDataFolder() + "/TcpipSettings.ini")) {
    CreateFolder(m_strDocumentsFolder, true);
    CopyFileReplacing(ShippedDataFolder() + "/TcpipSettings.ini", tcpPath);
  }
  m_tcp.Load(tcpPath, m_config.minBackLog);
  if (!m_config.portVariable.empty()) {
    if (const char* port = std::getenv(m_config.portVariable.c_str())) {
      const int value = std::atoi(port);
      // Accepts 1 to 65534; text that is no number gives 0 and keeps the configured port. The data
      // manager opens its UDP socket one above its TCP port, and 65535 would leave no valid number
      // for that.
      if (value > 0 && value < 65535) m_nTcpPort = value;
    }
  }
  const char* who = m_config.traceName.c_str();
  const std::string head = "********** Start " + m_config.productName + " Ver" + m_strVersion + " on " +
                           OperatingSystemName() + " **********";
  WriteTrace("[%s::InitialSetup]　%s\n", who, head.c_str());
  WriteTrace("[%s::InitialSetup] □ バージョン : [%s]\n", who, m_strVersion.c_str());
  WriteTrace("[%s::InitialSetup] □ OS : [%s]\n", who, OperatingSystemName().c_str());
  WriteTrace("[%s::InitialSetup] □ リーダ : [%s]\n", who, m_voice.GetScReaderName().c_str());
  WriteTrace("[%s::InitialSetup] □ 起動パラメータ : [%s]\n", who, m_strStartParams.c_str());
  WriteTrace("[%s::InitialSetup] □ DB FilePath : <%s>\n", who, m_strDBFilePath.c_str());
  WriteTrace("[%s::InitialSetup] □ 自IPアドレス : [%s]\n", who, GetHostIPAddress("").c_str());
  WriteTrace("[%s::InitialSetup] □ ListenSart : %d\n", who, m_bListenStart ? 1 : 0);
  WriteTrace("[%s::InitialSetup] □ Port : %d\n", who, m_nTcpPort);
  return result;
}

// True only when the file was really moved. A file that is missing or cannot be measured gives
// false. The limit itself counts as too large: 1048576 bytes are moved, 1048575 stay.
bool CServerApp::SetAsideOversizedFile(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size < static_cast<std::uintmax_t>(kMaxSettingsFileBytes)) return false;
  const std::string aside = path + ".too-large";
  // An earlier file of the same aside name is replaced. From here on ec holds the outcome of the
  // move, which both the message and the return value use.
  std::filesystem::rename(path, aside, ec);
  // The trace may not be open yet: say it where it is seen.
  std::fprintf(stderr, "%s: the settings file %s (%llu bytes) is set aside as %s%s\n", m_config.productName.c_str(),
               path.c_str(), static_cast<unsigned long long>(size), aside.c_str(),
               ec ? (" and could not be moved: " + ec.message()).c_str() : "");
  return !ec;
}

// Hands the status back so that a caller can report and return in one statement. The flag set here
// makes ExitInstance leave the settings unwritten.
int CServerApp::FailStart(int status, const std::string& reason) {
  m_bStartFailed = true;
  WriteTrace("[%s::InitInstance] ▲ 起動中止 (%d) %s\n", m_config.traceName.c_str(), status, reason.c_str());
  std::fprintf(stderr, "%s: %s; the start ends (exit status %d).\n", m_config.productName.c_str(), reason.c_str(),
               status);
  std::fflush(stderr);
  return status;
}

// The leading :: is needed: this member hides the free function of the same name.
void CServerApp::AnswerUnseenBoxes() {
  ::AnswerUnseenBoxes(MessageBoxes(), m_config.productName, m_config.traceName);
}

void CServerApp::EndOnSignal(int signo) {
  WriteTrace("[%s::EndOnSignal] ■ 終了シグナル %d を受けました\n", m_config.traceName.c_str(), signo);
  // Set before anything is ended, so that code resuming from a cancelled wait or dialog already
  // sees it. Run tests it before the login and again before the main dialog.
  m_bEnding = true;
  // There is no UDP socket until the data manager's Initialize has run.
  if (UDPSocket* udp = DataManager().Udp()) udp->AbortWait();
  // A box or dialog above the main dialog runs a loop of its own, in which
  // the main dialog's end would wait for someone to answer it.
  RejectOpenDialogs(m_pMainDialog);
  if (m_pMainDialog) m_pMainDialog->EndSession();
}

// Needs both the switch and a stored key: a switch that is on with an empty key asks for nothing.
bool CServerApp::IsPasswordSet() const {
  return IsPasswordON(m_config.registryKey) && !GetPersonKey(m_config.registryKey).empty();
}

bool CServerApp::Login() {
  if (!IsPasswordSet()) return true;
  WriteTrace("[%s::Login] Need Password\n", m_config.traceName.c_str());
  // The dialog refuses a wrong password itself and stays open.
  CZvVLoginDlg dialog(nullptr, m_config.registryKey);
  return dialog.DoModal() == IDOK;
}

void CServerApp::ExitInstance() {
  const char* who = m_config.traceName.c_str();
  WriteTrace("[%s::ExitInstance] Start...\n", who);
  // A start that failed leaves the settings as it found them, so that the
  // next start, after the cause is mended, reads what the user wrote.
  if (!m_bStartFailed) {
    SaveDBFileName(m_strDBFilePath);
    m_tcp.Save();
  }
  // Runs after a failed start too, so clients and the listener are closed either way.
  DataManager().Terminate();
  WriteTrace("[%s::ExitInstance] ********** End %s Ver%s **********\n", who, m_config.productName.c_str(),
             m_strVersion.c_str());
}

// Returns 0 when a running instance was brought forward, the login was cancelled or a signal came
// first; a failed start gives its own status, otherwise the main dialog's result counts. The
// returns before the main dialog skip ExitInstance, so they write no settings.
int CServerApp::Run(int argc, char** argv) {
  // Everything a server makes holds patient records or leads to them (the
  // database and its journal, the settings with the database key, the trace
  // log, CSV exports): the user's own, whoever made the file's folder.
  ::umask(077);
  // The system's stop signals end the program from wherever it waits.
  CTerminationSignals stop([this](int signo) { EndOnSignal(signo); });
  if (!HasDisplay()) AnswerUnseenBoxes();
  const long long openFiles = RaiseOpenFileLimit();
  m_voice.Init();
  // The start ends only when both calls succeed; if the previous instance cannot be activated,
  // this one carries on.
  if (m_single.Check(m_config.productName, m_config.exeName) && m_single.ActivatePrevious()) return 0;
  m_voice.SetRead(1);
  m_voice.ReadText(m_config.productName + "を起動しました。", 1, 0);
  std::string error;
  if (!InitialSetup(error, argc, argv)) {
    // Released before the box, which may stay open for as long as nobody answers it.
    m_single.CloseMutex();
    WriteTrace("[%s::InitInstance] ▲ 初期化処理失敗\n", m_config.traceName.c_str());
    const std::string text = error.empty() ? std::string("アプリケーションを終了します。")
                                           : "初期化に失敗したためアプリケーションを終了します。\n(" + error + ")";
    Message(text);
    return FailStart(kExitSetupFailed, "the settings file cannot be prepared");
  }
  // Clients are refused well before the descriptors run out.
  DataManager().SetMaxClients(CServerDataManager::MaxClientsForDescriptors(openFiles));
  // These two values come from the TCP settings, so they cannot be set before InitialSetup has
  // loaded them.
  DataManager().SetMaxClientsPerAddress(m_tcp.MaxClientsPerAddress());
  DataManager().SetFrameTimeout(std::chrono::seconds(m_tcp.FrameTimeoutSec()));
  WriteTrace("[%s::InitInstance] □ ファイル数上限 %lld クライアント数上限 %d\n", m_config.traceName.c_str(), openFiles,
             DataManager().MaxClients());
  CZvCommandLineInfo cmd;
  cmd.ParseCommandLine(argc, argv);
  WriteTrace("[%s::InitInstance] GetCaller = <%s>\n", m_config.traceName.c_str(), cmd.LinkName().c_str());
  if (!HasDisplay() && IsPasswordSet()) {
    m_single.CloseMutex();
    return FailStart(kExitLoginImpossible, "a start-up password is set and there is no screen to enter it");
  }
  // A signal may have come during the setup; testing the flag first keeps the login dialog from
  // opening at all.
  if (m_bEnding || !Login()) {
    m_voice.SetRead(1);
    m_single.CloseMutex();
    return 0;
  }
  int status = 0;
  // Tested again because the signal may have come while the login dialog was open.
  if (!m_bEnding) {
    std::unique_ptr<CServerDlgBase> dialog = CreateMainDialog();
    CServerDlgBase* raw = dialog.get();
    // The callback holds a plain pointer, valid only while the dialog of this block lives.
    m_single.Mark([raw] {
      raw->showNormal();
      raw->raise();
      raw->activateWindow();
    });
    m_pMainDialog = raw;
    status = raw->exec();
    // Cleared as soon as the loop ends, so that a late signal does not call EndSession on a
    // finished dialog. The dialog object itself lives until ExitInstance has closed the clients.
    m_pMainDialog = nullptr;
    ExitInstance();
  }
  return status;
}
