// The help viewer program itself, started by the test on the offscreen
// platform: keys go in through its key feed and what it says (through the
// recording speech library, with a process that passes for PC-Talker) is
// checked; and one window per manual. HOME and the XDG folders are the
// test's own, so the single-instance locks are too.
#include "tests/ScreenTestSupport.h"

#include "KeyFeed.h"
#include "LockHolder.h"
#include "ManualFixture.h"
#include "OrloHelpApp.h"
#include "ProgramStart.h"
#include "ZvSingleProccess.h"

#include <QProcess>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using screentest::ScreenFixture;
using Texts = std::vector<std::string>;
using namespace std::chrono_literals;

constexpr const char* kStarted = "OrloHELPを起動しました。";

// One run of OrloHelp4 on a manual; killed at the end if still running.
class Viewer {
 public:
  explicit Viewer(const std::string& manual) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(CKeyFeed::kVariable, "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Readers that other tests pretend to run never hold up its speech.
    env.insert("ORLO_SPEECH_BUSY_MS", "0");
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QString::fromStdString(testsupport::binDir() + "/OrloHelp4"),
                    {QString::fromStdString(manual)});
    m_started = m_process.waitForStarted(10000);
  }
  ~Viewer() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(5000);
  }
  bool Started() const { return m_started; }
  bool Running() { return m_process.state() == QProcess::Running; }
  void Type(const std::string& key) {
    m_process.write((key + "\n").c_str());
    m_process.waitForBytesWritten(2000);
  }
  // Ends it as the system does at log-out; its exit code, or -1 when it
  // did not end in time.
  int Terminate() {
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
  }
  bool WaitEnded(int ms) { return m_process.waitForFinished(ms); }
  int ExitCode() const { return m_process.exitCode(); }

 private:
  QProcess m_process;
  bool m_started = false;
};

// Waits until the condition holds; false after the limit.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class HelpViewerProcess : public ScreenFixture {
 protected:
  // Every line recorded so far, stops included.
  Texts Lines() {
    Texts lines;
    std::istringstream in(testsupport::readFile(m_log));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The texts spoken after the first `from` lines, stops and the empty
  // line after a text's last line break left out.
  Texts TextsAfter(std::size_t from) {
    Texts all = Lines();
    Texts texts;
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i] != "[STOP]" && !all[i].empty()) texts.push_back(all[i]);
    return texts;
  }
  std::size_t Count(const std::string& text) {
    const Texts all = Lines();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), text));
  }
  // Waits until the texts spoken after `from` end with `tail`.
  bool WaitForTail(std::size_t from, const Texts& tail) {
    return WaitFor([&] {
      const Texts texts = TextsAfter(from);
      return texts.size() >= tail.size() && std::equal(tail.begin(), tail.end(), texts.end() - tail.size());
    });
  }
};

TEST_F(HelpViewerProcess, KeysMoveThroughTheManualAndWhatIsReachedIsSpoken) {
  Viewer viewer(helptest::WriteManual(helptest::TreeManual()));
  ASSERT_TRUE(viewer.Started());
  ASSERT_TRUE(WaitForTail(0, {kStarted, "テスト説明書　第一版"})) << "spoken: " << ::testing::PrintToString(Lines());
  const struct {
    const char* key;
    Texts spoken;
  } steps[] = {
      {"Ctrl+Z", {"１：Ａ"}},
      {"Ctrl+Z", {"１－１：Ｂ"}},
      {"Tab", {"１－１：Ｂ", "Ｂの本文", "Ｂの二行目"}},
      {"Ctrl+Z", {}},  // in the text pane the section changes quietly
      {"Ctrl+P", {}},
      {"Ctrl+P", {}},
      {"Return", {"１：Ａ"}},
      {"Tab", {"１：Ａ", "Ａの本文"}},
  };
  for (const auto& step : steps) {
    const std::size_t from = Lines().size();
    viewer.Type(step.key);
    if (step.spoken.empty()) {
      // A quiet key: the next key's speech shows it was handled.
      std::this_thread::sleep_for(300ms);
      EXPECT_TRUE(TextsAfter(from).empty()) << step.key << ": " << ::testing::PrintToString(TextsAfter(from));
      continue;
    }
    EXPECT_TRUE(WaitForTail(from, step.spoken)) << step.key << ": " << ::testing::PrintToString(TextsAfter(from));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(TextsAfter(from), step.spoken) << step.key << ": each text is said once";
  }
  const std::size_t before = Lines().size();
  viewer.Type("Escape");
  EXPECT_TRUE(WaitFor([&] { return Lines().size() > before && Lines()[before] == "[STOP]"; }));
  EXPECT_EQ(viewer.Terminate(), 0);
  EXPECT_EQ(Count(kStarted), 1u);
}

// A window of a manual is ready once it answers on its mark.
bool Ready(const std::string& title) {
  return AskProgramToRaise(std::string(COrloHelpApp::kSingleName) + "_" + title);
}

helptest::Lines OtherManual() {
  helptest::Lines other = helptest::TreeManual();
  other[0] = "別の説明書　第二版";
  return other;
}

TEST(HelpViewerInstances, OneWindowPerManual) {
  Viewer a(helptest::WriteManual(helptest::TreeManual()));
  ASSERT_TRUE(a.Started());
  ASSERT_TRUE(WaitFor([] { return Ready("テスト説明書"); }));
  Viewer again(helptest::WriteManual(helptest::TreeManual()));
  ASSERT_TRUE(again.Started());
  EXPECT_TRUE(again.WaitEnded(20000)) << "a second window of the same manual";
  EXPECT_EQ(again.ExitCode(), 0);
  Viewer b(helptest::WriteManual(OtherManual()));
  ASSERT_TRUE(b.Started());
  EXPECT_TRUE(WaitFor([] { return Ready("別の説明書"); })) << "another manual opens its own window";
  EXPECT_TRUE(a.Running());
  EXPECT_TRUE(b.Running());
}

TEST(HelpViewerInstances, StartThatCannotReachTheFirstWindowEndsOnlyItself) {
  Viewer open(helptest::WriteManual(OtherManual()));
  ASSERT_TRUE(open.Started());
  ASSERT_TRUE(WaitFor([] { return Ready("別の説明書"); }));
  // A window of this manual that holds its lock but never answers.
  CZvSingleProccess stuck;
  ASSERT_FALSE(stuck.Check(COrloHelpApp::kSingleName, COrloHelpApp::kExeName, "テスト説明書"));
  Viewer start(helptest::WriteManual(helptest::TreeManual()));
  ASSERT_TRUE(start.Started());
  EXPECT_TRUE(start.WaitEnded(40000)) << "the start waits for the first window, then gives up";
  EXPECT_EQ(start.ExitCode(), 0);
  EXPECT_FALSE(Ready("テスト説明書")) << "the start that gave up opened no window";
  EXPECT_TRUE(open.Running()) << "the viewer of another manual is left alone";
  EXPECT_TRUE(Ready("別の説明書"));
}

// What a start with Ctrl held does to the viewers already open.
TEST(HelpViewerInstances, EndingTheViewerOfAManualLeavesTheOthers) {
  Viewer first(helptest::WriteManual(helptest::TreeManual()));
  Viewer other(helptest::WriteManual(OtherManual()));
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(other.Started());
  ASSERT_TRUE(WaitFor([] { return Ready("テスト説明書") && Ready("別の説明書"); }));
  CZvSingleProccess lock;
  ASSERT_TRUE(lock.Check(COrloHelpApp::kSingleName, COrloHelpApp::kExeName, "テスト説明書")) << "held by the first";
  EXPECT_FALSE(EndLockHolder(lock.LockFilePath(), "OtherProgram")) << "only the named program is ended";
  EXPECT_TRUE(EndLockHolder(lock.LockFilePath(), "OrloHelp4"));
  EXPECT_TRUE(first.WaitEnded(10000));
  EXPECT_EQ(first.ExitCode(), 0) << "it closes as on its exit command";
  EXPECT_TRUE(other.Running());
  EXPECT_TRUE(Ready("別の説明書"));
}

}  // namespace
