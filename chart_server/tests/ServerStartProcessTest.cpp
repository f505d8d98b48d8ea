// The chart server program's start without a display (the offscreen
// platform): a start that cannot become a running server says why and ends
// with a status, settings that name no database reuse the one made before, a
// stop signal ends the start at once, and a second server on the network ends
// with the message of the same-server check.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>

#include "Cp932.h"
#include "IniFile.h"
#include "NetworkNames.h"
#include "PasswordStore.h"
#include "ServerApp.h"
#include "ServerProcessFixture.h"

namespace fs = std::filesystem;
using testsupport::RawClient;
using testsupport::RequestFrame;

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A start-up password in the registry of the server run under dir.
void SetStartupPassword(const std::string& dir) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string previous = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  IsPasswordON(kChartServerRegistryKey);  // makes the key
  SetPersonKey(kChartServerRegistryKey, "secret");
  SetPasswordON(kChartServerRegistryKey, 1);
  if (saved)
    setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}
}  // namespace

class ServerStart : public ServerProcessTest {};

TEST_F(ServerStart, AStartThatCannotServeSaysWhyAndEndsWithItsStatus) {
  QTcpServer blocker;
  struct Case {
    const char* name;
    std::function<void()> prepare;
    int status;
    const char* said;
  } cases[] = {
      {"the database cannot be opened",
       [&] { WriteSettings("[Setup]\nLog=1\nDBFilePath=" + root + "/gone/chart.dov\n"); },
       CServerApp::kExitNoDatabase, "データベースへの接続に失敗しました。"},
      {"no database and no template to make one",
       [&] {
         WriteSettings("[Setup]\nLog=1\n");
         fs::remove(Shipped() + "/DEFAULT_DOVRADB.dov");
       },
       CServerApp::kExitNoDatabase, "データベースファイルが設定されていません。"},
      {"the port is taken",
       [&] {
         WriteSettings("[Setup]\nLog=1\n");
         ASSERT_TRUE(blocker.listen(QHostAddress::Any, static_cast<quint16>(port)));
       },
       CServerApp::kExitListenFailed, "cannot be listened on"},
      {"a start-up password and no screen to enter it",
       [&] {
         WriteSettings("[Setup]\nLog=1\n");
         SetStartupPassword(root);
       },
       CServerApp::kExitLoginImpossible, "start-up password"},
  };
  for (const Case& c : cases) {
    NewRoot();
    c.prepare();
    ASSERT_FALSE(HasFatalFailure()) << c.name;
    servertest::ServerProcess server;
    server.KeepErrors();
    ASSERT_TRUE(Start(server)) << c.name;
    EXPECT_EQ(server.WaitForExit(std::chrono::seconds(20)), c.status) << c.name << "\n" << server.Errors();
    EXPECT_TRUE(Contains(server.Errors(), c.said)) << c.name << "\n" << server.Errors();
    EXPECT_TRUE(Contains(TraceText(), "起動中止")) << c.name;
    blocker.close();
  }
}

TEST_F(ServerStart, SettingsThatNameNoDatabaseReuseTheOneMadeBefore) {
  std::mt19937 rng(5);
  std::string garbage(4096, '\0');
  for (char& b : garbage) b = static_cast<char>(rng());
  struct Case {
    const char* name;
    std::string settings;
    bool setAside;
  } cases[] = {
      {"garbage", garbage, false},
      {"empty", "", false},
      {"far too large", "[Setup]\nLog=1\n" + std::string(2u * 1024 * 1024, 'x') + "\n", true},
  };
  for (const Case& c : cases) {
    NewRoot();
    WriteSettings(c.settings);
    const std::string db = DocumentsFolder() + "/DovraDB.dov";
    fs::copy_file(Shipped() + "/DEFAULT_DOVRADB.dov", db);
    const ino_t before = Inode(db);
    servertest::ServerProcess server;
    ASSERT_EQ(StartListening(server), "") << c.name;
    RawClient client(port);
    ASSERT_TRUE(client.Send(RequestFrame("REQ.STATUS"))) << c.name;
    EXPECT_EQ(client.ReadAnswer().substr(0, 7), "OK 0000") << c.name;
    EXPECT_EQ(ini::GetProfileString(SettingsFile(), "Setup", "DBFilePath", ""), db) << c.name;
    EXPECT_EQ(Inode(db), before) << c.name << ": the database was made anew";
    EXPECT_EQ(fs::exists(SettingsFile() + ".too-large"), c.setAside) << c.name;
    server.Stop();
  }
}

// Whether the process catches the signal (its handler is installed), read
// from the system's status of the process.
bool CatchesSignal(qint64 pid, int signo) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signo - 1)) & 1;
  return false;
}

TEST_F(ServerStart, AStopSignalEndsTheStartAtOnce) {
  servertest::ServerProcess server;
  ASSERT_TRUE(Start(server));
  // The program's start, which a busy machine can hold back for seconds,
  // reaches its stop-signal handler; a second later it is inside the
  // same-server check, which waits 5 seconds.
  const qint64 pid = server.Process().processId();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!CatchesSignal(pid, SIGTERM) && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(CatchesSignal(pid, SIGTERM)) << "the server never took the stop signal over";
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  ASSERT_EQ(server.Process().state(), QProcess::Running);
  server.Process().terminate();
  EXPECT_EQ(server.WaitForExit(std::chrono::milliseconds(2500)), 0) << "the start went on after the signal";
}

TEST_F(ServerStart, ASecondServerOnTheNetworkEndsWithTheMessage) {
  if (GetHostIPAddress("").empty()) GTEST_SKIP() << "no network interface to broadcast the check on";
  servertest::ServerProcess first;
  ASSERT_EQ(StartListening(first), "");
  // The second has its own folders and the same ports, as on another computer.
  const std::string other = MakeRoot();
  servertest::ServerProcess second;
  second.KeepErrors();
  ASSERT_TRUE(Start(second, other));
  EXPECT_EQ(second.WaitForExit(std::chrono::seconds(15)), CServerApp::kExitOtherServer) << second.Errors();
  EXPECT_TRUE(Contains(second.Errors(), "ソラベルサーバー Ver4は既に他のパソコンで起動済みのため、終了します"))
      << second.Errors();
  RawClient client(port);
  ASSERT_TRUE(client.Send(RequestFrame("REQ.STATUS")));
  EXPECT_EQ(client.ReadAnswer().substr(0, 7), "OK 0000") << "the first server stopped serving";
}

TEST_F(ServerStart, OneValueInCodePage932SpoilsNeitherTheStartNorTheSettings) {
  const std::string sjis = "[Rendo]\nSyosinryo=" + cp932::fromUtf8("初診料") + "\nBroken=\x81\x20\xFF\n";
  // Served: the UTF-8 path around the code page 932 value reads as written.
  const std::string db = DocumentsFolder() + "/DovraDB.dov";
  WriteSettings("[Setup]\nLog=1\nDBFilePath=" + db + "\n" + sjis);
  fs::copy_file(Shipped() + "/DEFAULT_DOVRADB.dov", db);
  {
    servertest::ServerProcess server;
    ASSERT_EQ(StartListening(server), "");
    server.Stop();
  }
  EXPECT_EQ(ini::GetProfileString(SettingsFile(), "Setup", "DBFilePath", ""), db);
  EXPECT_EQ(ini::GetProfileString(SettingsFile(), "Rendo", "Syosinryo", ""), "初診料");
  EXPECT_TRUE(Contains(testsupport::readFile(SettingsFile()), "\nBroken=\x81\x20\xFF\n"));

  // A start that fails leaves every byte of the settings as it was.
  NewRoot();
  const std::string settings = "[Setup]\nLog=1\nDBFilePath=" + root + "/gone/カルテ.dov\n" + sjis;
  WriteSettings(settings);
  servertest::ServerProcess server;
  server.KeepErrors();
  ASSERT_TRUE(Start(server));
  EXPECT_EQ(server.WaitForExit(std::chrono::seconds(20)), CServerApp::kExitNoDatabase) << server.Errors();
  EXPECT_EQ(testsupport::readFile(SettingsFile()), settings);
}
