/*
 * Tests CVoiceReader against processes that run under the names of screen readers. The fixture
 * directs speech through environment variables to a log file in a temporary directory; a test
 * speaks, then reads and deletes that log, so each check sees only what was said since the last
 * one. A "[STOP]" entry in the log marks speech being cut, which is how the tests tell
 * interrupting speech from speech that waited its turn. Time limits leave a wide margin around the
 * configured busy time. The last two tests send Orca's speech to a FakeSpeechDispatcher instead.
 */
#include "VoiceReader.h"

#include "FakeSpeechDispatcher.h"
#include "QtTestApplication.h"
#include "ReaderProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Registered during static initialisation, because gtest wants global environments added before
// the tests are run.
[[maybe_unused]] ::testing::Environment* const g_appEnvironment = ::testing::AddGlobalTestEnvironment(
    new testsupport::QtTestApplication<QApplication>("voice_tests"));  // gtest owns it

long long msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

using testsupport::ReaderScope;
using testsupport::ReaderProcess;

constexpr const char* kXP = "XPRD.exe";
constexpr const char* kPC = "PCTalker.exe";
constexpr const char* kFT = "FocusTalk.exe";
constexpr const char* kOrca = "orca";

// Gives each test its own log and known settings. The environment belongs to the whole process and
// outlives a test, so SetUp sets or clears these variables again each time.
class VoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = testsupport::makeTempDir("voice");
    m_log = m_dir + "/spoken.txt";
    setenv("ORLO_SPEECH_LOG", m_log.c_str(), 1);
    // A short busy time keeps tests that wait for speech quick; tests that measure waiting set a
    // longer one themselves.
    setenv("ORLO_SPEECH_BUSY_MS", "20", 1);
    unsetenv("ORLO_SPEECH_CRASH");
    unsetenv("ORLO_PCTALKER_VERSION");
  }
  void TearDown() override {
    unsetenv("ORLO_SPEECH_CRASH");
    // Ends the reader processes here, so that none is left to be found by the next test's Init.
    m_readers.clear();
  }

  void startReader(const std::string& name) {
    m_readers.push_back(std::make_unique<ReaderProcess>(m_dir, name));
    // A failed ASSERT in a helper leaves only the helper; the test itself goes on after
    // startReader.
    ASSERT_TRUE(m_readers.back()->running()) << name;
  }
  void stopReaders() { m_readers.clear(); }

  // What the speech libraries were asked to say, one entry per line; read
  // entries are consumed.
  std::vector<std::string> spoken() {
    std::vector<std::string> lines;
    std::istringstream in(testsupport::readFile(m_log));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Deleting the log is what consumes the entries: a second call without new speech returns an
    // empty list.
    fs::remove(m_log);
    return lines;
  }
  std::vector<std::string> spokenTexts() {
    std::vector<std::string> texts;
    // Consumes the whole log, including the "[STOP]" entries it leaves out, so a test that cares
    // about stops has to call spoken() instead.
    for (auto& line : spoken())
      if (line != "[STOP]") texts.push_back(line);
    return texts;
  }

  // Declared before m_readers, so it is constructed before any reader and destroyed after them.
  ReaderScope m_scope;
  std::string m_dir;
  std::string m_log;
  std::vector<std::unique_ptr<ReaderProcess>> m_readers;
};

using Texts = std::vector<std::string>;

// Without a reader each call has to return at once. The bound of 500 ms would be broken if
// ReadTextLimit used its 3000 ms or if WaitRead(-1) waited without end.
TEST_F(VoiceTest, NoReaderIsSilent) {
  CVoiceReader voice;
  EXPECT_EQ(voice.Init(), 0);
  EXPECT_EQ(voice.GetReaderID(), 0);
  EXPECT_EQ(voice.GetScReaderName(), "");
  EXPECT_FALSE(voice.IsPCTalker());
  EXPECT_FALSE(voice.IsFocusTalk());
  EXPECT_FALSE(voice.IsXPReader());
  const auto start = std::chrono::steady_clock::now();
  voice.ReadText("こんにちは", 0, 1);
  voice.ReadTextLimit("こんにちは", 0, 3000);
  voice.WaitRead(-1);
  voice.StopRead();
  EXPECT_EQ(voice.SetRead(0), 0);
  EXPECT_EQ(voice.SetReadIME(0), 0);
  EXPECT_LT(msSince(start), 500);
  EXPECT_TRUE(spoken().empty());
}

// When several readers run, the order is XP Reader, PC-Talker, FocusTalk, Orca. The combined cases
// start the reader that should lose first: {kPC, kXP} must still give id 1, so the order of
// starting cannot decide the result.
TEST_F(VoiceTest, RunningReaderIsFoundInOrder) {
  struct Case {
    const char* name;
    std::vector<const char*> processes;
    int id;
    const char* readerName;
  };
  const Case cases[] = {
      {"XP Reader", {kXP}, 1, "XPReader"},
      {"PC-Talker", {kPC}, 4, "PC-Talker 7"},
      {"FocusTalk", {kFT}, 5, "FocusTalk"},
      {"name in other case", {"xprd.EXE"}, 1, "XPReader"},
      {"XP Reader over PC-Talker", {kPC, kXP}, 1, "XPReader"},
      {"PC-Talker over FocusTalk", {kFT, kPC}, 4, "PC-Talker 7"},
      {"all three", {kFT, kPC, kXP}, 1, "XPReader"},
      {"Orca", {kOrca}, 6, "Orca"},
      {"FocusTalk over Orca", {kOrca, kFT}, 5, "FocusTalk"},
  };
  for (const auto& c : cases) {
    for (const char* p : c.processes) startReader(p);
    CVoiceReader voice;
    EXPECT_EQ(voice.Init(), 1) << c.name;
    EXPECT_EQ(voice.GetReaderID(), c.id) << c.name;
    EXPECT_EQ(voice.GetScReaderName(), c.readerName) << c.name;
    EXPECT_EQ(voice.IsXPReader(), c.id == 1 ? 1 : 0) << c.name;
    // The ids 2 to 4 are all PC-Talker and differ by its version. With no version set, as here,
    // the table expects 4.
    EXPECT_EQ(voice.IsPCTalker(), c.id >= 2 && c.id <= 4 ? 1 : 0) << c.name;
    EXPECT_EQ(voice.IsFocusTalk(), c.id == 5 ? 1 : 0) << c.name;
    EXPECT_EQ(voice.IsOrca(), c.id == 6 ? 1 : 0) << c.name;
    // The second argument asks to interrupt speech under way, the third to wait until this text
    // has been said.
    voice.ReadText("診察券を印刷します。", 1, 1);
    EXPECT_EQ(spokenTexts(), Texts{"診察券を印刷します。"}) << c.name;

    // The reader found first stays until Destroy, even when it goes away.
    stopReaders();
    EXPECT_EQ(voice.Init(), 1) << c.name;
    EXPECT_EQ(voice.GetReaderID(), c.id) << c.name;
    // Only Destroy forgets the reader. The processes have already ended, so the Init that follows
    // searches afresh, finds none and returns 0.
    voice.Destroy();
    EXPECT_EQ(voice.GetReaderID(), 0) << c.name;
    EXPECT_EQ(voice.GetScReaderName(), "") << c.name;
    voice.ReadText("聞こえない", 1, 0);
    EXPECT_EQ(voice.Init(), 0) << c.name;
    EXPECT_TRUE(spokenTexts().empty()) << c.name;
  }
}

// The version is cut at 0x08000000 and 0x09000000, and the cases sit on both sides of each limit.
// 134217728 is 0x08000000 written in decimal, so both notations must be understood. 0xFFFFFFFF
// must count as the largest version; taken as a signed 32-bit number it would be -1 and fall into
// the lowest group.
TEST_F(VoiceTest, PcTalkerVersionPicksTheId) {
  struct Case { const char* version; int id; const char* name; };
  const Case cases[] = {
      {"0x07FFFFFF", 2, "PC-Talker XP"},
      {"0x08000000", 3, "PC-Talker Vista"},
      {"134217728", 3, "PC-Talker Vista"},
      {"0x08FFFFFF", 3, "PC-Talker Vista"},
      {"0x09000000", 4, "PC-Talker 7"},
      {"0xFFFFFFFF", 4, "PC-Talker 7"},
  };
  startReader(kPC);
  for (const auto& c : cases) {
    setenv("ORLO_PCTALKER_VERSION", c.version, 1);
    // One reader process serves all the cases, but each needs a new CVoiceReader, because Init
    // keeps a reader it has already found.
    CVoiceReader voice;
    EXPECT_EQ(voice.Init(), 1) << c.version;
    EXPECT_EQ(voice.GetReaderID(), c.id) << c.version;
    EXPECT_EQ(voice.GetScReaderName(), c.name) << c.version;
    EXPECT_TRUE(voice.IsPCTalker()) << c.version;
  }
}

// SetRead returns the state before the call: 1 when speech is switched off for the first time,
// then 0 when it is switched on again.
TEST_F(VoiceTest, SpeechSwitchedOffIsSilentForEveryReader) {
  for (const char* reader : {kXP, kPC, kFT, kOrca}) {
    startReader(reader);
    CVoiceReader voice;
    ASSERT_EQ(voice.Init(), 1) << reader;
    EXPECT_EQ(voice.GetRead(), 1) << reader;
    EXPECT_EQ(voice.SetRead(0), 1) << reader;
    EXPECT_EQ(voice.GetRead(), 0) << reader;
    voice.ReadText("黙る", 1, 1);
    // Neither way of speaking may get through while speech is off, whether or not it interrupts.
    voice.ReadTextLimit("黙る", 0, 100);
    EXPECT_TRUE(spokenTexts().empty()) << reader;
    EXPECT_EQ(voice.SetRead(1), 0) << reader;
    voice.ReadText("話す", 1, 1);
    EXPECT_EQ(spokenTexts(), Texts{"話す"}) << reader;
    stopReaders();
  }
}

TEST_F(VoiceTest, QuietFocusSilencesOnlyFocusSpeechUntilSwitchedBack) {
  startReader(kPC);
  CVoiceReader voice;
  ASSERT_EQ(voice.Init(), 1);
  // SetFocusQuiet returns whether focus speech was quiet before the call, not how often it was
  // switched off. The four calls in this test bring the nesting to 1, 2, 1 and 0 and return 0, 1,
  // 1 and 1.
  EXPECT_EQ(voice.SetFocusQuiet(1), 0);
  voice.ReadFocus("ツリービュー", 1, 1);
  voice.ReadText("保存しました。", 1, 1);
  EXPECT_EQ(spokenTexts(), Texts{"保存しました。"}) << "a message is still said";
  // Switched off twice, from scopes that end in any order: on again only
  // after both.
  EXPECT_EQ(voice.SetFocusQuiet(1), 1);
  EXPECT_EQ(voice.SetFocusQuiet(0), 1);
  // One of the two switches is still in force here, so focus speech stays silent.
  voice.ReadFocus("年齢", 1, 1);
  EXPECT_TRUE(spokenTexts().empty());
  EXPECT_EQ(voice.SetFocusQuiet(0), 1);
  voice.ReadFocus("名前", 1, 1);
  EXPECT_EQ(spokenTexts(), Texts{"名前"});
  stopReaders();
}

// For PC-Talker both functions change the same state that GetRead reports; for the other readers
// they change nothing and return the current state.
TEST_F(VoiceTest, ImeAndTreeSwitchesTouchOnlyPcTalker) {
  struct Case { const char* reader; bool switches; };
  const Case cases[] = {{kPC, true}, {kFT, false}, {kXP, false}, {kOrca, false}};
  for (const auto& c : cases) {
    startReader(c.reader);
    CVoiceReader voice;
    ASSERT_EQ(voice.Init(), 1) << c.reader;
    // Returns 1 for each reader, as speech was on before. Afterwards PC-Talker reports 0 and the
    // others still 1, which is also what SetReadTreeList(1) then returns as the earlier state.
    EXPECT_EQ(voice.SetReadIME(0), 1) << c.reader;
    EXPECT_EQ(voice.GetRead(), c.switches ? 0 : 1) << c.reader;
    EXPECT_EQ(voice.SetReadTreeList(1), c.switches ? 0 : 1) << c.reader;
    EXPECT_EQ(voice.GetRead(), 1) << c.reader;
    // Off by SetRead, the others report it unchanged.
    voice.SetRead(0);
    EXPECT_EQ(voice.SetReadTreeList(1), 0) << c.reader;
    // SetReadTreeList(1) has switched PC-Talker on again even though SetRead had switched it off;
    // the others stay off.
    EXPECT_EQ(voice.GetRead(), c.switches ? 1 : 0) << c.reader;
    stopReaders();
  }
}

TEST_F(VoiceTest, WithoutInterruptSpeechWaitsForTheSpeechUnderWay) {
  // With 400 ms of speech, a call that waits takes at least 300 ms and one that does not stays
  // below that, which leaves 100 ms for timing differences.
  setenv("ORLO_SPEECH_BUSY_MS", "400", 1);
  for (const char* reader : {kFT, kOrca}) {
    startReader(reader);
    CVoiceReader voice;
    ASSERT_EQ(voice.Init(), 1) << reader;

    voice.ReadText("一つ目", 1, 0);
    auto start = std::chrono::steady_clock::now();
    // No interruption, so the call holds until the first text is over, and the log shows no
    // "[STOP]" between the two.
    voice.ReadText("二つ目", 0, 0);
    EXPECT_GE(msSince(start), 300) << reader;
    EXPECT_EQ(spoken(), (Texts{"[STOP]", "一つ目", "二つ目"})) << reader;

    start = std::chrono::steady_clock::now();
    // Interrupts the second text, so it returns early and a "[STOP]" comes first.
    voice.ReadText("三つ目", 1, 0);
    EXPECT_LT(msSince(start), 300) << reader;
    EXPECT_EQ(spoken(), (Texts{"[STOP]", "三つ目"})) << reader;

    // An empty text is not sent, but the waits still happen.
    start = std::chrono::steady_clock::now();
    voice.ReadText("", 0, 1);
    EXPECT_GE(msSince(start), 300) << reader;
    EXPECT_TRUE(spoken().empty()) << reader;
    voice.StopRead();
    // Throws away the entry left by StopRead, which would otherwise appear in the next reader's
    // first check.
    spoken();
    stopReaders();
  }
}

// Speech lasts 3000 ms, so returning within 1500 ms shows that the limit ended the wait and not
// the end of the speech. A limit of 0 does not wait at all.
TEST_F(VoiceTest, ReadTextLimitBoundsTheFinalWait) {
  startReader(kXP);
  setenv("ORLO_SPEECH_BUSY_MS", "3000", 1);
  CVoiceReader voice;
  ASSERT_EQ(voice.Init(), 1);
  struct Case { unsigned int limit; long long atLeast; long long below; };
  const Case cases[] = {{0, 0, 300}, {400, 350, 1500}};
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    // Interrupts, so the second round does not first wait for the 3000 ms of speech left from the
    // first.
    voice.ReadTextLimit("はり", 1, c.limit);
    const long long took = msSince(start);
    EXPECT_GE(took, c.atLeast) << c.limit;
    EXPECT_LT(took, c.below) << c.limit;
  }
  EXPECT_EQ(spokenTexts(), (Texts{"はり", "はり"}));
  voice.StopRead();
  const auto start = std::chrono::steady_clock::now();
  // -1 sets no limit, but after StopRead there is nothing left to wait for.
  voice.WaitRead(-1);
  EXPECT_LT(msSince(start), 300);
}

// Counts the input that reaches it.
class InputTarget : public QWidget {
 public:
  int keys = 0;
  int clicks = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++keys; }
  void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

// Input waits in the queue before WaitRead starts. With PC-Talker a key or a left click has to end
// the 1200 ms wait early; a right click, or a key with another reader, must not.
TEST_F(VoiceTest, KeyPressOrLeftClickEndsOnlyThePcTalkerWaitAndStillReachesTheProgram) {
  enum Input { Key, LeftClick, RightClick };
  struct Case { const char* name; const char* reader; Input input; bool endsEarly; };
  const Case cases[] = {
      {"PC-Talker, key", kPC, Key, true},
      {"PC-Talker, left click", kPC, LeftClick, true},
      {"PC-Talker, right click", kPC, RightClick, false},
      {"FocusTalk, key", kFT, Key, false},
      {"Orca, key", kOrca, Key, false},
  };
  setenv("ORLO_SPEECH_BUSY_MS", "1200", 1);
  for (const auto& c : cases) {
    startReader(c.reader);
    CVoiceReader voice;
    ASSERT_EQ(voice.Init(), 1) << c.name;
    InputTarget target;
    target.show();
    voice.ReadText("お待ちください", 1, 0);
    if (c.input == Key) {
      // postEvent only queues the event and takes ownership of it, hence the new. The widget gets
      // it once events are processed.
      QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    } else {
      const Qt::MouseButton button = c.input == LeftClick ? Qt::LeftButton : Qt::RightButton;
      QCoreApplication::postEvent(&target, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                           button, button, Qt::NoModifier));
    }
    const auto start = std::chrono::steady_clock::now();
    voice.WaitRead(-1);
    const long long took = msSince(start);
    if (c.endsEarly) {
      // Speech lasts 1200 ms: an ended wait must stay under 600 ms and a full one reach 800 ms, so
      // the two outcomes cannot overlap.
      EXPECT_LT(took, 600) << c.name;
    } else {
      EXPECT_GE(took, 800) << c.name;
    }
    // Exactly one: the wait may neither swallow the event nor deliver it twice, also where it
    // ended the wait.
    EXPECT_EQ(target.keys + target.clicks, 1) << c.name;
    voice.StopRead();
    stopReaders();
  }
}

// The label of a control is the text of the tab item before it. The tab order is the order in
// which the widgets are added to the window: name, blank, search, hidden, disabled, given.
TEST_F(VoiceTest, ControlsAreReadWithThePreviousTabItemAsLabel) {
  startReader(kPC);
  CVoiceReader voice;
  ASSERT_EQ(voice.Init(), 1);

  QWidget window;
  auto* layout = new QVBoxLayout(&window);  // owned by the window
  auto* name = new QLineEdit("山田");
  auto* blank = new QLineEdit("");
  auto* search = new QPushButton("検索");
  auto* hidden = new QLineEdit("隠れた");
  auto* disabled = new QLineEdit("無効");
  auto* given = new QLineEdit("太郎");
  for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(blank), static_cast<QWidget*>(search),
                     static_cast<QWidget*>(hidden), static_cast<QWidget*>(disabled), static_cast<QWidget*>(given)})
    layout->addWidget(w);
  // Makes the button a tab item whatever the style's default for buttons is.
  search->setFocusPolicy(Qt::StrongFocus);
  // The hidden and the disabled field stand between search and given. That given is read as "検索
  // 太郎" shows that both are passed over when the label is looked up.
  hidden->hide();
  disabled->setEnabled(false);

  struct Case { const char* name; QWidget* control; const char* expected; };
  // The chain is circular, so name, the first item, takes its label from given, the last. The item
  // before search is the empty field, and the joining space stays: " 検索".
  const Case cases[] = {
      {"label is the previous tab item", given, "検索 太郎"},
      {"first item wraps to the last", name, "太郎 山田"},
      {"previous item without text", search, " 検索"},
  };
  for (const auto& c : cases) {
    voice.ReadControlWithLabel(c.control, 1, 0);
    EXPECT_EQ(spokenTexts(), Texts{c.expected}) << c.name;
  }
  voice.ReadControl(search, 1, 0);
  EXPECT_EQ(spokenTexts(), Texts{"検索"});
  voice.ReadControl(nullptr, 1, 0);
  voice.ReadControlWithLabel(nullptr, 1, 0);
  // Checks spoken() and not spokenTexts(), so a null control may not even cause a "[STOP]",
  // although interruption was asked for.
  EXPECT_TRUE(spoken().empty());
}

// After a fault the object stays silent, even when the cause is gone, but keeps its reader id.
// Calling Init again, without Destroy, brings speech back.
TEST_F(VoiceTest, FaultInSpeechLibraryLeavesProgramRunningSilentUntilInit) {
  struct Case { const char* reader; const char* fault; };
  const Case cases[] = {{kPC, "1"}, {kXP, "1"}, {kFT, "throw"}, {kPC, "throw"}, {kOrca, "1"}};
  for (const auto& c : cases) {
    const std::string label = std::string(c.reader) + " " + c.fault;
    startReader(c.reader);
    CVoiceReader voice;
    ASSERT_EQ(voice.Init(), 1) << label;
    struct sigaction before {};
    // With a null new action, sigaction only reads the handler in place, which is compared with
    // the one found after the faults.
    sigaction(SIGSEGV, nullptr, &before);

    setenv("ORLO_SPEECH_CRASH", c.fault, 1);
    voice.ReadText("落ちる", 1, 1);
    // A second call while the fault is still switched on must be survived as well.
    voice.ReadText("落ちる", 0, 1);
    unsetenv("ORLO_SPEECH_CRASH");
    // The fault is switched off now, so silence here comes from the object and not from the
    // library.
    voice.ReadText("黙ったまま", 1, 1);
    EXPECT_TRUE(spokenTexts().empty()) << label;
    EXPECT_EQ(voice.GetReaderID() != 0, true) << label;

    // The program's own crash handling is back in place after the call.
    struct sigaction after {};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_sigaction, before.sa_sigaction) << label;

    EXPECT_EQ(voice.Init(), 1) << label;
    voice.ReadText("戻った", 1, 1);
    EXPECT_EQ(spokenTexts(), Texts{"戻った"}) << label;
    stopReaders();
  }
}

// With Orca, ReadControlWithLabel and ReadFocus say nothing, since Orca reads the focus itself,
// while ReadText is still spoken. The other readers get all three texts.
TEST_F(VoiceTest, FocusReadingIsLeftToOrcaAndEverythingElseIsSpoken) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);  // owned by the window
  auto* name = new QLineEdit("山田");
  auto* given = new QLineEdit("太郎");
  layout->addWidget(name);
  layout->addWidget(given);

  struct Case { const char* reader; bool readsFocus; Texts expected; };
  const Case cases[] = {
      {kFT, false, {"山田 太郎", "区分の文字入力または選択　初診", "保存しました。"}},
      {kPC, false, {"山田 太郎", "区分の文字入力または選択　初診", "保存しました。"}},
      {kOrca, true, {"保存しました。"}},
  };
  for (const auto& c : cases) {
    startReader(c.reader);
    CVoiceReader voice;
    ASSERT_EQ(voice.Init(), 1) << c.reader;
    EXPECT_EQ(voice.ReaderReadsFocus(), c.readsFocus ? 1 : 0) << c.reader;
    // The previous tab item of given is name, hence the expected "山田 太郎".
    voice.ReadControlWithLabel(given, 0, 1);
    voice.ReadFocus("区分の文字入力または選択　初診", 0, 1);
    voice.ReadText("保存しました。", 0, 1);
    EXPECT_EQ(spokenTexts(), c.expected) << c.reader;
    stopReaders();
  }
}

// Lets the event loop run for a while, as the program's own loop would.
void pumpEvents(int ms) {
  const auto start = std::chrono::steady_clock::now();
  // processEvents returns when nothing is pending, so the short sleep keeps the loop from using a
  // full processor while it waits for timers.
  while (msSince(start) < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(5ms);
  }
}

// Plays each list of steps against a new CVoiceReader and compares the whole log. Focus speech
// that comes during a message is held until the message ends; newer focus speech replaces what is
// held, and a key allows the next focus speech to cut in.
TEST_F(VoiceTest, AMessageIsHeardWholeAndOnlyAKeyLetsSpeechCutIt) {
  // Each step: a message (interrupting, as the programs speak them), focus
  // speech (interrupting), a key of the user, or time for speech to end.
  enum Kind { Message, Focus, Heading, Key, Stop, Settle };
  // The text is used by Message, Focus and Heading only; the other kinds leave it empty.
  struct Step { Kind kind; const char* text; };
  struct Case { const char* name; std::vector<Step> steps; Texts expected; };
  const char* result = "個人情報該当件数は1件です。";
  const char* node = "ツリービュー 山田";
  // A "[STOP]" before a text means it cut what was being said; without one it followed on. So
  // message and focus give "[STOP]", result, node, but with a key between them "[STOP]", result,
  // "[STOP]", node.
  const Case cases[] = {
      {"focus speech after a result waits for its end",
       {{Message, result}, {Focus, node}, {Settle, ""}},
       {"[STOP]", result, node}},
      {"of two focus moves during a message only where the focus lands is said",
       {{Message, "3 件が抽出されました。"}, {Focus, "検索 OK"}, {Focus, "結果一覧"}, {Settle, ""}},
       {"[STOP]", "3 件が抽出されました。", "結果一覧"}},
      {"a key lets the next focus speech cut the message",
       {{Message, result}, {Key, ""}, {Focus, node}, {Settle, ""}},
       {"[STOP]", result, "[STOP]", node}},
      {"a key's own speech cuts the message and what waited behind it",
       {{Message, result}, {Focus, "検索 OK"}, {Key, ""}, {Focus, node}, {Settle, ""}},
       {"[STOP]", result, "[STOP]", node}},
      {"after a key held focus speech still follows the message",
       {{Message, result}, {Focus, node}, {Key, ""}, {Settle, ""}},
       {"[STOP]", result, node}},
      {"an interrupting message still cuts the message before it",
       {{Message, "印刷します。"}, {Message, "差出人住所の1行目 14字オーバーです。"}, {Settle, ""}},
       {"[STOP]", "印刷します。", "[STOP]", "差出人住所の1行目 14字オーバーです。"}},
      {"once the message has ended focus speech cuts focus speech",
       {{Message, result}, {Settle, ""}, {Focus, "名前"}, {Focus, "フリガナ"}, {Settle, ""}},
       {"[STOP]", result, "[STOP]", "名前", "[STOP]", "フリガナ"}},
      {"the same focus speech again without a key is said once",
       {{Focus, node}, {Focus, node}, {Settle, ""}},
       {"[STOP]", node}},
      {"after a key the same focus speech is said again",
       {{Focus, node}, {Key, ""}, {Focus, node}, {Settle, ""}},
       {"[STOP]", node, "[STOP]", node}},
      {"a stop drops held focus speech",
       {{Message, result}, {Focus, node}, {Stop, ""}, {Settle, ""}},
       {"[STOP]", result, "[STOP]"}},
      {"a screen's name is followed by the focus speech of its field, not cut by it",
       {{Key, ""}, {Heading, "初診カルテ画面"}, {Focus, "年 2024"}, {Settle, ""}},
       {"[STOP]", "初診カルテ画面", "年 2024"}},
      {"a screen's speech again without a key is said once",
       {{Key, ""}, {Heading, "初診カルテ画面　診療日　2024"}, {Heading, "初診カルテ画面　診療日　2024"}, {Settle, ""}},
       {"[STOP]", "初診カルテ画面　診療日　2024"}},
      {"a screen's name waits behind a message, and the field's focus speech takes its place",
       {{Message, result}, {Heading, "初診カルテ画面"}, {Focus, "名前"}, {Settle, ""}},
       {"[STOP]", result, "名前"}},
  };
  // A message and the focus speech behind it take about 300 ms together, which fits into the 400
  // ms that Settle runs the event loop.
  setenv("ORLO_SPEECH_BUSY_MS", "150", 1);
  for (const char* reader : {kFT, kPC}) {
    startReader(reader);
    for (const auto& c : cases) {
      const std::string label = std::string(reader) + ": " + c.name;
      // New for each case, so that held speech, the last focus text and a key press do not carry
      // over into the next.
      CVoiceReader voice;
      ASSERT_EQ(voice.Init(), 1) << label;
      for (const auto& step : c.steps) {
        switch (step.kind) {
          case Message: voice.ReadText(step.text, 1, 0); break;
          case Focus: voice.ReadFocus(step.text, 1, 0); break;
          case Heading: voice.ReadFocusHeading(step.text); break;
          case Key: voice.UserActed(); break;
          case Stop: voice.StopRead(); break;
          // Has to run the event loop and not just sleep, so that work due on timers gets done.
          case Settle: pumpEvents(400); break;
        }
      }
      EXPECT_EQ(spoken(), c.expected) << label;
      // Ends whatever a case left unfinished, then empties the log, as the stop itself adds an
      // entry.
      voice.StopRead();
      spoken();
    }
    stopReaders();
  }
}

// A process of a reader's name that runs as another user.
class OtherUsersReader {
 public:
  OtherUsersReader(const std::string& name, uid_t uid) : m_name(name) {
    m_pid = fork();
    if (m_pid == 0) {
      // The group goes first: once the user id has been given up, the process may no longer change
      // its group.
      if (setgid(uid) != 0 || setuid(uid) != 0) _exit(1);
      // Linux cuts a process name to 15 characters; the longest used here, "FocusTalk.exe", has
      // 13.
      prctl(PR_SET_NAME, m_name.c_str());
      // Must come after setuid, because Linux clears this setting when the effective user id
      // changes.
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
      // At most 600 sleeps of 100 ms, so the child ends by itself after about a minute.
      for (int i = 0; i < 600; ++i) usleep(100000);
      // _exit skips the exit handlers and static destructors that the child copied from the test
      // process.
      _exit(0);
    }
    const auto start = std::chrono::steady_clock::now();
    while (!IsProcessRunning(m_name) && msSince(start) < 5000) std::this_thread::sleep_for(10ms);
  }
  ~OtherUsersReader() {
    // After a failed fork m_pid is -1, and kill with -1 would signal every process the caller may
    // signal.
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    // Reaps the child, so that no zombie with the reader's name remains in the process list for
    // the next case.
    waitpid(m_pid, nullptr, 0);
  }
  // IsProcessRunning has to find the other user's process here, while Init in the test below must
  // not count it.
  bool running() const { return m_pid > 0 && IsProcessRunning(m_name); }

 private:
  std::string m_name;
  pid_t m_pid = -1;
};

// Another user's reader must neither be chosen nor hide the user's own: an XP Reader of someone
// else would win by order, yet the user's Orca with id 6 is expected.
TEST_F(VoiceTest, OnlyTheUsersOwnReaderCounts) {
  if (getuid() != 0) GTEST_SKIP() << "only root can start a process of another user";
  constexpr uid_t kNobody = 65534;
  struct Case { const char* name; const char* others; const char* own; int id; };
  const Case cases[] = {
      {"another user's Orca", kOrca, nullptr, 0},
      {"another user's XP Reader", kXP, nullptr, 0},
      {"another user's PC-Talker", kPC, nullptr, 0},
      {"another user's FocusTalk", kFT, nullptr, 0},
      {"another user's XP Reader beside the user's Orca", kXP, kOrca, 6},
      {"another user's FocusTalk beside the user's Orca", kFT, kOrca, 6},
  };
  for (const auto& c : cases) {
    OtherUsersReader other(c.others, kNobody);
    ASSERT_TRUE(other.running()) << c.name;
    // A null own means that the user has no reader, and Init must return 0.
    if (c.own) startReader(c.own);
    CVoiceReader voice;
    EXPECT_EQ(voice.Init(), c.id ? 1 : 0) << c.name;
    EXPECT_EQ(voice.GetReaderID(), c.id) << c.name;
    stopReaders();
  }
}

TEST_F(VoiceTest, OrcaSpeaksAsMessagesAndAStopEndsOnlyThisProgramsSpeech) {
  // Speech goes to a speech-dispatcher of the test's own, with no busy time
  // made up: the busy state comes from the daemon's end notices.
  testsupport::FakeSpeechDispatcher dispatcher(m_dir + "/speechd.sock");
  ASSERT_TRUE(dispatcher.running());
  // Set before Init and the first speech, so that the connection goes to the test's own socket.
  setenv("SPEECHD_ADDRESS", dispatcher.Address().c_str(), 1);
  unsetenv("ORLO_SPEECH_BUSY_MS");
  startReader(kOrca);
  CVoiceReader voice;
  ASSERT_EQ(voice.Init(), 1);

  voice.ReadTextLimit("予約を保存しました。", 1, 3000);
  // Waits until the daemon has logged the text, so that the stop after it is certain to come later
  // in the log.
  ASSERT_TRUE(dispatcher.WaitFor("予約を保存しました。", 3000));
  voice.StopRead();
  ASSERT_TRUE(dispatcher.WaitFor("CANCEL SELF", 3000));
  // SetUp does not reset this variable, so the test removes it itself.
  unsetenv("SPEECHD_ADDRESS");

  // Every text of this program was sent as a message, and every stop
  // cancelled this program's own connection, never everyone's speech.
  int messages = 0;
  int connection = 0;
  for (const auto& command : dispatcher.Commands()) {
    // The fake puts command lines in capitals before logging them, so comparing with capitals is
    // enough.
    if (command.line.rfind("SET SELF PRIORITY", 0) == 0) {
      EXPECT_EQ(command.line, "SET SELF PRIORITY MESSAGE");
      ++messages;
    }
    if (command.line.rfind("CANCEL", 0) == 0) {
      EXPECT_EQ(command.line, "CANCEL SELF");
    }
    if (command.line == "SPEAK") {
      // Connections are numbered from 1, so 0 means that no SPEAK has been seen yet. The first one
      // sets the connection that all later ones must match.
      if (connection == 0) connection = command.connection;
      EXPECT_EQ(command.connection, connection) << "one connection for the program's speech";
    }
  }
  EXPECT_GE(messages, 1);
  EXPECT_EQ(spoken(), (Texts{"[STOP]", "予約を保存しました。", "[STOP]"}));
}

TEST_F(VoiceTest, OrcaSpeaksAgainAfterSpeechDispatcherRestarts) {
  const std::string socket = m_dir + "/speechd.sock";
  unsetenv("ORLO_SPEECH_BUSY_MS");
  startReader(kOrca);
  CVoiceReader voice;
  ASSERT_EQ(voice.Init(), 1);
  {
    // Lives only in this block. Its destructor closes the client's connection and removes the
    // socket file, as a daemon that ends would.
    testsupport::FakeSpeechDispatcher first(socket);
    ASSERT_TRUE(first.running());
    setenv("SPEECHD_ADDRESS", first.Address().c_str(), 1);
    voice.ReadTextLimit("一回目", 0, 3000);
    EXPECT_TRUE(first.WaitFor("一回目", 3000));
  }
  // Listens on the same path, so SPEECHD_ADDRESS is still right and only the connection has to be
  // made anew.
  testsupport::FakeSpeechDispatcher second(socket);
  ASSERT_TRUE(second.running());
  // The same voice object speaks with no new Init in between, so it has to notice the lost
  // connection and connect again by itself.
  voice.ReadTextLimit("二回目", 0, 3000);
  EXPECT_TRUE(second.WaitFor("二回目", 3000)) << "the speech after the restart reached the new daemon";
  unsetenv("SPEECHD_ADDRESS");
}

}  // namespace
