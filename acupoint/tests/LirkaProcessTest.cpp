// The program Lirka4 itself, started by the test on the offscreen platform on
// the shipped data, with the test's own HOME and XDG folders: keys go in
// through its key feed, the way a blind user works it, and what it says
// (through the recording speech library, with a process that passes for
// PC-Talker) is checked.
#include "tests/ProgramProcess.h"
#include "tests/ScreenTestSupport.h"
#include "tests/SpeechSequence.h"

#include "LirkaApp.h"

#include <algorithm>
#include <sstream>
#include <thread>

namespace {

using screentest::ProgramProcess;
using screentest::WaitUntil;
using Texts = std::vector<std::string>;
using namespace std::chrono_literals;

class LirkaProcess : public screentest::ScreenFixture {
 protected:
  // The texts spoken after the first `from` lines of the log, stops and
  // empty lines left out.
  Texts TextsAfter(std::size_t from) {
    Texts texts;
    std::istringstream in(testsupport::readFile(m_log));
    std::size_t n = 0;
    for (std::string line; std::getline(in, line); ++n)
      if (n >= from && line != "[STOP]" && !line.empty()) texts.push_back(line);
    return texts;
  }
  std::size_t LineCount() {
    std::istringstream in(testsupport::readFile(m_log));
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  // Waits until `text` is among the texts spoken after `from`.
  bool WaitToHear(std::size_t from, const std::string& text) {
    return WaitUntil([&] {
      const Texts texts = TextsAfter(from);
      return std::find(texts.begin(), texts.end(), text) != texts.end();
    });
  }
};

TEST_F(LirkaProcess, SearchesAPointByItsReadingAndEnds) {
  // Each text takes a while to say, as with a real reader, so that speech
  // that cuts off a message shows in the log.
  ProgramProcess lirka(CLirkaApp::kExeName, {}, 150);
  ASSERT_TRUE(lirka.Started());
  ASSERT_TRUE(WaitToHear(0, "ポルタナ Ver4を起動しました。")) << ::testing::PrintToString(TextsAfter(0));
  ASSERT_TRUE(WaitToHear(0, "１．穴名検索")) << "the first mode has the focus and says so";

  // Each step: the keys, then a text that must be heard after them.
  const struct {
    Texts keys;
    const char* heard;
  } steps[] = {
      {{"1"}, "１．穴名検索"},
      // 1 again opens the name search; the reading is typed and searched.
      {{"1"}, "穴名の文字入力または選択　"},
      {{"ち", "ゅ", "う", "ふ", "Return"}, "データ一覧 ﾁｭｳﾌ 1 件が抽出されました。"},
      {{"Right"}, "番号 1 "},
      {{"Left", "Down"},
       "経絡名 手の太陰肺経 番号 1 穴名 ﾁｭｳﾌ 部位 前胸部 取穴 "
       "第1肋間と同じ高さ、鎖骨下窩の外側、前正中線の外方6寸 解剖 "
       "大胸筋、小胸筋／胸肩峰動脈／外側胸筋神経、鎖骨上神経 主冶症 "
       "ｶﾞｲｿｳ、ｾﾞﾝｿｸ、ｷｮｳﾂｳ、ｶﾀｶﾝｾﾂﾂｳ 要穴 肺の募穴 参考 中府（LU1） "},
      // Escape closes the list: the menu has the keyboard again.
      {{"Escape"}, "１．穴名検索"},
      {{"0"}, "終了"},
  };
  screentest::SpeechAfterQuiet(m_log, 0);
  for (const auto& step : steps) {
    const std::size_t from = LineCount();
    // One key at a time: each is answered once, whole, without marks.
    for (const std::string& key : step.keys) {
      const std::size_t keyFrom = LineCount();
      lirka.Type(key);
      const Texts lines = screentest::SpeechAfterQuiet(m_log, keyFrom);
      EXPECT_EQ(screentest::SpeechFaults(lines), Texts{}) << key << ": " << ::testing::PrintToString(lines);
    }
    // Each step starts where the last one left the program.
    ASSERT_TRUE(WaitToHear(from, step.heard))
        << step.keys.front() << ": " << step.heard << "\nheard: " << ::testing::PrintToString(TextsAfter(from));
  }
  // 0 again ends the program.
  lirka.Type("0");
  ASSERT_TRUE(lirka.WaitEnded(20000)) << "the end button ends the program";
  EXPECT_TRUE(lirka.EndedNormally());
  EXPECT_EQ(lirka.ExitCode(), 0);
}

// A logout or shutdown ends the program while a box waits for an answer:
// the box of a search that found nothing, over the search over the menu.
TEST_F(LirkaProcess, AStopSignalEndsTheProgramWithABoxOpen) {
  ProgramProcess lirka(CLirkaApp::kExeName);
  ASSERT_TRUE(lirka.Started());
  ASSERT_TRUE(WaitToHear(0, "１．穴名検索"));
  for (const char* key : {"1", "1", "ぬ", "ぬ", "ぬ", "Return"}) {
    lirka.Type(key);
    std::this_thread::sleep_for(200ms);
  }
  // The box is up and waits.
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(lirka.Running());
  EXPECT_EQ(lirka.Terminate(), 0) << "ends on the signal";
}

}  // namespace
