// Runs of the real chart client (Dovra4) against the real chart server
// (DovraServer4), both started by the test on the offscreen platform with
// the test's own home and XDG folders: the client is driven with keys only,
// through its key feed, and what it says (through the recording speech
// library, with a process that passes for PC-Talker) and what the server
// and the client trace are read back.
#pragma once

#include "../../chart_server/tests/ServerProcess.h"
#include "../../server_frame/tests/RawClient.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "ClientSocket.h"
#include "ClientTestSupport.h"
#include "ReaderProcess.h"
#include "TestSupport.h"

namespace clienttest {


namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

inline constexpr const char* kClientFolder = "/home/Documents/Orlo/ソラベル Ver4";
inline constexpr const char* kServerFolder = "/home/Documents/Orlo/ソラベルサーバー Ver4";
inline constexpr const char* kStarted = "ソラベル Ver4を起動しました。";
inline constexpr const char* kConnected = "ソラベルサーバーに接続しました。";
inline constexpr const char* kEnding = "ソラベル Ver4を終了します。";

// Lines as they read, for failure messages.
inline std::string Joined(const Texts& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

inline Texts Lines(const std::string& text) {
  Texts lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Whether the texts appear in this order among the lines (not necessarily
// next to each other); each line may hold its text anywhere.
inline bool InOrder(const Texts& lines, const Texts& texts) {
  std::size_t at = 0;
  for (const std::string& line : lines)
    if (at < texts.size() && line.find(texts[at]) != std::string::npos) ++at;
  return at == texts.size();
}

inline int CountLines(const Texts& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

// One run of Dovra4 on a root's folders; killed at the end if still running.
class ClientProcess {
 public:
  // busyMs: how long each text takes to say (0: at once); with a time of
  // its own, speech that cuts off a text shows in the log as a stop.
  ClientProcess(const std::string& root, int port, const std::string& speechLog, int busyMs = 0) {
    QProcessEnvironment env =
        servertest::ServerProcess::Environment(root, port, testsupport::binDir() + "/data");
    env.insert("ORLO_KEY_FEED", "1");
    env.insert("ORLO_SPEECH_LOG", QString::fromStdString(speechLog));
    env.insert("ORLO_SPEECH_BUSY_MS", QString::number(busyMs));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // Files the client saves under their bare name land in the test's root.
    m_process.setWorkingDirectory(QString::fromStdString(root));
    m_process.start(QString::fromStdString(testsupport::binDir() + "/Dovra4"), {});
    m_started = m_process.waitForStarted(10000);
  }
  ~ClientProcess() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(5000);
  }
  bool Started() const { return m_started; }
  void Type(const std::string& key) {
    m_process.write((key + "\n").c_str());
    m_process.waitForBytesWritten(2000);
    // One key at a time, as a user types.
    std::this_thread::sleep_for(300ms);
  }
  // Presses Return on a box whose text the trace has just shown: the box
  // opens right after the line is written, so the key waits a moment.
  void AnswerBox() {
    std::this_thread::sleep_for(1s);
    Type("Return");
  }
  // Sends the stop signal the system ends programs with.
  void Terminate() { m_process.terminate(); }
  // The exit status, or -1 when it did not end in time.
  int WaitExit(std::chrono::milliseconds limit) {
    if (!m_process.waitForFinished(static_cast<int>(limit.count()))) return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
  }
  // Ends the program from its menu (ファイル > アプリケーションの終了); the
  // exit status as WaitExit gives it.
  int ExitFromMenu(std::chrono::milliseconds limit) {
    Type("Alt+F");
    Type("X");
    return WaitExit(limit);
  }

 private:
  QProcess m_process;
  bool m_started = false;
};

class ClientProcessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    servertest::App();
    m_root = testsupport::makeTempDir("client-run");
    servertest::ServerProcess::MakeFolders(m_root);
    m_port = servertest::FreePortPair();
    ASSERT_NE(m_port, 0);
    m_speech = m_root + "/spoken.txt";
    fs::create_directories(m_root + kClientFolder);
    // The trace shows what the client did; a connect that cannot succeed
    // gives up soon.
    ASSERT_TRUE(testsupport::writeFile(m_root + kClientFolder + "/Dovra4.ini",
                                       "[Setup]\nLog=1\n[Socket]\nConnectionTimeout=5\n"));
  }

  // The chart server on the root's folders, listening; `extraSettings` is
  // appended to its settings file.
  void StartServer(const std::string& extraSettings = std::string()) {
    testsupport::ReaderScope scope;  // the server sees only this test's readers
    fs::create_directories(m_root + kServerFolder);
    std::string settings = testsupport::readFile(testsupport::binDir() + "/data/DEFAULT_DovraServer4.ini");
    const auto at = settings.find("Log=0");
    ASSERT_NE(at, std::string::npos);
    settings.replace(at, 5, "Log=1");
    settings += extraSettings;
    ASSERT_TRUE(testsupport::writeFile(m_root + kServerFolder + "/DovraServer4.ini", settings));
    ASSERT_TRUE(m_server.Start(testsupport::binDir() + "/DovraServer4", m_root, m_port, testsupport::binDir() + "/data"));
    const std::string failure = m_server.WaitUntilListening(
        [this] { return testsupport::RawClient(m_port).Connected(); }, 100ms, 25s);
    ASSERT_EQ(failure, "");
  }

  // Starts the client with a PC-Talker stand-in (or the reader named) of
  // the test's own reader scope running while it looks for its screen
  // reader, until the start is through (it said it started, or traced
  // `startedTrace`).
  std::unique_ptr<ClientProcess> StartClient(int port, const std::string& startedTrace = std::string(),
                                             const std::string& readerName = "PCTalker.exe", int busyMs = 0) {
    testsupport::ReaderScope scope;
    testsupport::ReaderProcess reader(m_root, readerName);
    EXPECT_TRUE(reader.running());
    auto client = std::make_unique<ClientProcess>(m_root, port, m_speech, busyMs);
    EXPECT_TRUE(client->Started());
    const bool through = startedTrace.empty() ? Said(kStarted) : Traced(startedTrace);
    EXPECT_TRUE(through) << "the client did not start";
    return client;
  }

  Texts Spoken() const {
    Texts texts;
    for (const std::string& line : Lines(testsupport::readFile(m_speech)))
      if (line != "[STOP]") texts.push_back(line);
    return texts;
  }
  Texts ClientTrace() const { return Lines(testsupport::readFile(m_root + kClientFolder + "/DOVRALOG.txt")); }
  Texts ServerTrace() const { return Lines(testsupport::readFile(m_root + kServerFolder + "/RERODUVADARAZA.txt")); }
  // What the trace says the data pane was given, in order: "kind:ID".
  Texts Shown() const {
    Texts shown;
    const std::string mark = "○ 表示 nKind = ";
    for (const std::string& line : ClientTrace()) {
      const auto at = line.find(mark);
      if (at == std::string::npos) continue;
      const std::string rest = line.substr(at + mark.size());
      const auto id = rest.find(" ID = ");
      shown.push_back(rest.substr(0, id) + ":" + (id == std::string::npos ? "" : rest.substr(id + 6)));
    }
    return shown;
  }
  bool Said(const std::string& text, std::chrono::milliseconds limit = 20s) const {
    return WaitFor([&] { return CountLines(Spoken(), text) > 0; }, limit);
  }
  bool Traced(const std::string& text, std::chrono::milliseconds limit = 20s) const {
    return WaitFor([&] { return CountLines(ClientTrace(), text) > 0; }, limit);
  }

  // A connection to the test's server, as another client's (to add records).
  void ConnectAsAnotherClient(CClientSocket& socket) const {
    socket.SetServer("127.0.0.1", m_port);
    socket.SetConnectTimeout(2000);
    socket.SetResponseTimeout(20000);
    ASSERT_EQ(socket.Connect(), 0);
  }

  // The link sender with the client's folders (the link lives in its
  // session): its exit status, -1 when it did not end in time.
  int SendLink(const std::string& text) {
    QProcess sender;
    sender.setProcessEnvironment(servertest::ServerProcess::Environment(m_root, m_port, std::string()));
    sender.start(QString::fromStdString(testsupport::binDir() + "/../tests/link_sender"),
                 {QString::fromStdString(text)});
    if (!sender.waitForFinished(30000)) {
      sender.kill();
      sender.waitForFinished(5000);
      return -1;
    }
    return sender.exitStatus() == QProcess::NormalExit ? sender.exitCode() : -1;
  }

  // F1 says its item, the second press opens the name search; an empty
  // search lists every patient in the tree, and says how many.
  void SearchEveryPatient(ClientProcess& client, const std::string& countSaid) {
    client.Type("F1");
    client.Type("F1");
    ASSERT_TRUE(Traced("コマンド 32809"));
    client.AnswerBox();
    ASSERT_TRUE(Said(countSaid)) << ::testing::PrintToString(Spoken());
  }

  std::string m_root;
  int m_port = 0;
  std::string m_speech;
  servertest::ServerProcess m_server;
};

}  // namespace clienttest
