// The help viewer program itself, started by the test on the offscreen
// platform: keys go in through its key feed and what it says (through the
// recording speech library, with a process that passes for PC-Talker) is
// checked; and one window per manual. HOME and the XDG folders are the
// test's own, so the single-instance locks are too.
#include "tests/ProgramProcess.h"
#include "tests/ScreenTestSupport.h"

#include "LockHolder.h"
#include "ManualFixture.h"
#include "OrloHelpApp.h"
#include "ProgramStart.h"
#include "ZvSingleProccess.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

namespace {

using screentest::ScreenFixture;
using screentest::WaitUntil;
using Texts = std::vector<std::string>;
using namespace std::chrono_literals;

constexpr const char* kStarted = "OrloHELPを起動しました。";

// One run of OrloHelp4 on a manual.
class Viewer : public screentest::ProgramProcess {
 public:
  explicit Viewer(const std::string& manual) : ProgramProcess("OrloHelp4", {QString::fromStdString(manual)}) {}
};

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
    return WaitUntil([&] {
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
  EXPECT_TRUE(WaitUntil([&] { return Lines().size() > before && Lines()[before] == "[STOP]"; }));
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
  ASSERT_TRUE(WaitUntil([] { return Ready("テスト説明書"); }));
  Viewer again(helptest::WriteManual(helptest::TreeManual()));
  ASSERT_TRUE(again.Started());
  EXPECT_TRUE(again.WaitEnded(20000)) << "a second window of the same manual";
  EXPECT_EQ(again.ExitCode(), 0);
  Viewer b(helptest::WriteManual(OtherManual()));
  ASSERT_TRUE(b.Started());
  EXPECT_TRUE(WaitUntil([] { return Ready("別の説明書"); })) << "another manual opens its own window";
  EXPECT_TRUE(a.Running());
  EXPECT_TRUE(b.Running());
}

TEST(HelpViewerInstances, StartThatCannotReachTheFirstWindowEndsOnlyItself) {
  Viewer open(helptest::WriteManual(OtherManual()));
  ASSERT_TRUE(open.Started());
  ASSERT_TRUE(WaitUntil([] { return Ready("別の説明書"); }));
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
  ASSERT_TRUE(WaitUntil([] { return Ready("テスト説明書") && Ready("別の説明書"); }));
  CZvSingleProccess lock;
  ASSERT_TRUE(lock.Check(COrloHelpApp::kSingleName, COrloHelpApp::kExeName, "テスト説明書")) << "held by the first";
  EXPECT_FALSE(EndLockHolder(lock.LockFilePath(), "OtherProgram")) << "only the named program is ended";
  EXPECT_TRUE(EndLockHolder(lock.LockFilePath(), "OrloHelp4"));
  EXPECT_TRUE(first.WaitEnded(10000));
  EXPECT_EQ(first.ExitCode(), 0) << "it closes as on its exit command";
  EXPECT_TRUE(other.Running());
  EXPECT_TRUE(Ready("別の説明書"));
}

// A logout or shutdown ends the viewer whatever box it shows: the box of a
// start without a manual, or a box of the search.
TEST_F(HelpViewerProcess, AStopSignalEndsTheViewerWithABoxOpen) {
  const std::string manual = helptest::WriteManual(helptest::TreeManual());
  const struct {
    const char* what;
    QStringList arguments;
    std::vector<std::string> keys;
  } cases[] = {
      {"started without a manual", {}, {}},
      {"a text that is not found", {QString::fromStdString(manual)}, {"Ctrl+F", "z", "z", "z", "Return"}},
  };
  for (const auto& c : cases) {
    screentest::ProgramProcess viewer("OrloHelp4", c.arguments);
    ASSERT_TRUE(viewer.Started()) << c.what;
    if (!c.arguments.isEmpty()) {
      ASSERT_TRUE(WaitUntil([] { return Ready("テスト説明書"); })) << c.what;
    }
    for (const std::string& key : c.keys) {
      viewer.Type(key);
      std::this_thread::sleep_for(200ms);
    }
    // The box is up and waits for an answer.
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(viewer.Running()) << c.what;
    EXPECT_EQ(viewer.Terminate(), 0) << c.what << ": ends on the signal";
  }
}

}  // namespace
