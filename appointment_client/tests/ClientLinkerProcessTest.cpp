// The link sender against the real chart client: Dovra4 runs as a program of
// its own (offscreen, with its own folders, connected to a real chart server
// on a chart database of patients), the sender hands it a patient, and the
// chart client selects that patient, as its speech says.
#include <gtest/gtest.h>

#include <QProcess>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "ClientLinker.h"
#include "IniFile.h"
#include "PlanTestDb.h"
#include "RawClient.h"
#include "ReaderProcess.h"
#include "ServerProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (m_old.empty())
      unsetenv(m_name);
    else
      setenv(m_name, m_old.c_str(), 1);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  std::string m_old;
};

class ClientLinkerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appttest::UseWidgetApplication();
    for (const char* exe : {"DovraServer4", "Dovra4"}) ASSERT_TRUE(fs::exists(plantest::BinDir() + "/" + exe)) << exe;
    root = testsupport::makeTempDir("link-run");
    servertest::ServerProcess::MakeFolders(root);
    port = servertest::FreePortPair();
    ASSERT_NE(port, 0);
    // The chart server opens a chart database of patients.
    const std::string chart = root + "/chart/DovraDB.dov";
    fs::create_directories(root + "/chart");
    ASSERT_TRUE(plantest::MakeChartDatabase(chart, {{1, "山田太郎", "ヤマダタロウ"}, {2, "小山花子", "コヤマハナコ"}}));
    const std::string serverFolder = root + "/home/Documents/Orlo/ソラベルサーバー Ver4";
    fs::create_directories(serverFolder);
    ASSERT_TRUE(ini::WriteProfileString(serverFolder + "/DovraServer4.ini", "Setup", "DBFilePath", chart));
    ASSERT_TRUE(server.Start(plantest::BinDir() + "/DovraServer4", root, port, plantest::BinDir() + "/data"));
    ASSERT_EQ(server.WaitUntilListening([this] { return testsupport::RawClient(port).Connected(); }, 100ms, 25s), "");

    // The chart client, speaking into a file through a stand-in screen reader.
    speech = root + "/spoken.txt";
    reader = std::make_unique<testsupport::ReaderProcess>(root, "PCTalker.exe");
    ASSERT_TRUE(reader->running());
    QProcessEnvironment env = servertest::ServerProcess::Environment(root, port, plantest::BinDir() + "/data");
    env.insert("ORLO_KEY_FEED", "1");
    env.insert("ORLO_SPEECH_LOG", QString::fromStdString(speech));
    env.insert("ORLO_SPEECH_BUSY_MS", "0");
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.setStandardOutputFile(QProcess::nullDevice());
    client.start(QString::fromStdString(plantest::BinDir() + "/Dovra4"), {});
    ASSERT_TRUE(client.waitForStarted(10000));
    ASSERT_TRUE(Said("ソラベルサーバーに接続しました。", 30s)) << ::testing::PrintToString(Spoken());
  }
  void TearDown() override {
    if (client.state() != QProcess::NotRunning) {
      client.terminate();
      if (!client.waitForFinished(10000)) {
        client.kill();
        client.waitForFinished(5000);
      }
    }
    server.Stop();
  }

  std::vector<std::string> Spoken() const {
    std::vector<std::string> texts;
    std::istringstream in(testsupport::readFile(speech));
    for (std::string line; std::getline(in, line);)
      if (line != "[STOP]") texts.push_back(line);
    return texts;
  }
  bool Said(const std::string& text, std::chrono::milliseconds limit) const {
    return WaitFor(
        [&] {
          for (const std::string& line : Spoken())
            if (line.find(text) != std::string::npos) return true;
          return false;
        },
        limit);
  }
  void Type(const char* key) {
    client.write((std::string(key) + "\n").c_str());
    client.waitForBytesWritten(2000);
  }

  testsupport::ReaderScope scope;
  std::string root;
  int port = 0;
  std::string speech;
  servertest::ServerProcess server;
  std::unique_ptr<testsupport::ReaderProcess> reader;
  QProcess client;
};

TEST_F(ClientLinkerProcessTest, TheChartClientSelectsThePatientTheLinkNames) {
  // The link lives in the session's runtime folder, the chart client's.
  ScopedEnv runtime("XDG_RUNTIME_DIR", root + "/run");
  CClientLinker linker;
  ASSERT_TRUE(linker.Initialize("Dovra"));
  linker.SetReadyWait(20000);
  // Taken, and the chart client is ready for the next text.
  ASSERT_TRUE(linker.SendCommand("PSEL,フリガナ=コヤマハナコ,日付=2026/12/17", 20000));
  ASSERT_TRUE(Said("個人情報該当件数は1件です。", 20s)) << ::testing::PrintToString(Spoken());
  // The tree lists that patient alone and has the keyboard: Down reaches it.
  std::this_thread::sleep_for(1s);  // the tree is built after the count is said
  Type("Down");
  EXPECT_TRUE(WaitFor([&] { return !Spoken().empty() && Spoken().back() == "コヤマハナコ"; }, 10s))
      << ::testing::PrintToString(Spoken());
}

}  // namespace
