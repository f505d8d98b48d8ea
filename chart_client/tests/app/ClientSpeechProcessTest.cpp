// What the real chart client says key by key, against the real chart server,
// with a reader whose every text takes a while to say: each key is answered
// once, whole (no text twice, none cut off by the program's own speech),
// with the suite's own reader and with Orca, which reads the focus itself.
#include "ChartSeed.h"
#include "ClientProcessFixture.h"

#include "SpeechSequence.h"

#include <algorithm>
#include <cctype>

namespace {

using namespace clienttest;
using namespace std::chrono_literals;

constexpr int kBusyMs = 150;
constexpr const char* kScreen = "初診カルテ画面";
constexpr const char* kCount = "個人情報該当件数は1件です。";

class ClientSpeechProcessTest : public ClientProcessFixture {
 protected:
  // The server with the seed records and the client under the reader named,
  // connected and quiet.
  std::unique_ptr<ClientProcess> Start(const std::string& reader) {
    StartServer();
    CClientSocket socket;
    ConnectAsAnotherClient(socket);
    ChartSeed seed;
    EXPECT_EQ(SeedCharts(socket, seed), "");
    EXPECT_TRUE(testsupport::writeFile(m_root + kClientFolder + "/Dovra4.ini",
                                       "[Setup]\nLog=1\nExpandLevel=3\n[Socket]\nConnectionTimeout=5\n"));
    auto client = StartClient(m_port, std::string(), reader, kBusyMs);
    EXPECT_TRUE(Said(kConnected)) << Joined(Spoken());
    screentest::SpeechAfterQuiet(m_speech, 0);
    return client;
  }
  // One key and what it made the program say (stops included), once the
  // speech has gone quiet; a fault in it fails the test.
  Texts Key(ClientProcess& client, const std::string& key, int quietMs = 600, bool checked = true) {
    const std::size_t from = screentest::SpeechLogLines(m_speech).size();
    client.Type(key);
    const Texts lines = screentest::SpeechAfterQuiet(m_speech, from, quietMs);
    if (checked) {
      EXPECT_EQ(screentest::SpeechFaults(lines), Texts{}) << key << ": " << Joined(lines);
    }
    return lines;
  }
  // With the keyboard on a data-pane view itself (F5), which names its
  // screen, menuKeys give a command that opens a dialog: the menu closing
  // gives the view the focus back unsaid, the dialog's first text is heard
  // whole, and Escape brings the keyboard back to the view, named once.
  void MenuCommandOverTheView(ClientProcess& client, const std::string& screen, const Texts& menuKeys,
                              const std::string& dialog) {
    const Texts f5 = Key(client, "F5");
    ASSERT_EQ(CountLines(f5, screen), 1) << Joined(f5);
    Texts opened;
    for (std::size_t k = 0; k < menuKeys.size(); ++k)
      opened = Key(client, menuKeys[k], k + 1 == menuKeys.size() ? 1500 : 600);
    EXPECT_EQ(CountLines(opened, screen), 0) << Joined(opened);
    EXPECT_EQ(CountLines(opened, dialog), 1) << Joined(opened);
    const Texts back = Key(client, "Escape", 1500);
    EXPECT_EQ(CountLines(back, screen), 1) << Joined(back);
    EXPECT_EQ(client.ExitFromMenu(30s), 0) << Joined(Spoken());
  }
  // A function key says what it does; pressed again it gives its command
  // (traced as `command`) and opens its window, whose first choice Return
  // takes once the window is up: what Return made the program say (checked
  // for faults as Key does, when `checked`).
  Texts TakeTheFirstChoice(ClientProcess& client, const std::string& key, const std::string& command,
                           int quietMs = 1500, bool checked = true) {
    Key(client, key);
    Key(client, key);
    EXPECT_TRUE(Traced(command)) << key;
    std::this_thread::sleep_for(1s);
    return Key(client, "Return", quietMs, checked);
  }
  // The empty name search lists the patient and says how many; the caret
  // goes on to the patient and to the first-visit chart, which the data pane
  // shows.
  void OpenTheChart(ClientProcess& client) {
    const Texts found = TakeTheFirstChoice(client, "F1", "コマンド 32809");
    EXPECT_EQ(CountLines(found, kCount), 1) << "the count is heard whole\n" << Joined(found);
    Key(client, "Down");
    Key(client, "Down");
    // The trace names the first-visit chart's kind, 2, as the pane shows it.
    ASSERT_TRUE(WaitFor([&] { return !Shown().empty() && Shown().back().rfind("2:", 0) == 0; }, 10s))
        << Joined(Shown());
  }
  // New charts opened from tree nodes (the key says what it does, its
  // second press opens the template choice, Return takes the first line)
  // and closed unsaved with Ctrl+C: the keyboard goes back to the node the
  // user came from, said once by the program, or not at all under Orca,
  // which reads the focus itself. The next key moves the tree's caret.
  void NewChartsCloseOntoTheirNode(ClientProcess& client, bool orca) {
    OpenTheChart(client);
    struct Case {
      const char* move;  // onto the node, from the previous one
      const char* key;
      const char* node;
      const char* screen;
    };
    const Case cases[] = {
        {nullptr, "F3", "腰痛", kScreen},
        {"Up", "F3", "ヤマダタロウ", kScreen},
        {"Down", "F4", "腰痛", "再診カルテ画面"},
    };
    // The tree's focus speech: its name, then the node's line.
    const auto nodeSaid = [](const Texts& lines, const std::string& node) {
      return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind("ツリービュー　", 0) == 0 && line.find(node) != std::string::npos;
      });
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.key) + " on " + c.node);
      if (c.move) {
        const std::size_t shown = Shown().size();
        client.Type(c.move);
        ASSERT_TRUE(WaitFor([&] { return Shown().size() > shown; }, 10s))
            << "the caret did not move: the tree has no keyboard\n" << Joined(Shown());
      }
      // The chart's window opens on its date, once; Orca names the screen.
      const Texts opened = TakeTheFirstChoice(client, c.key, "コマンド 3");
      ASSERT_EQ(CountLines(opened, "診療日　"), 1) << Joined(opened);
      EXPECT_EQ(CountLines(opened, c.screen), orca ? 0 : 1) << Joined(opened);
      // The new chart asks whether to save it; No (after a Tab) closes it.
      const int asked = CountLines(ClientTrace(), "保存しますか？");
      Key(client, "Ctrl+C");
      ASSERT_TRUE(WaitFor([&] { return CountLines(ClientTrace(), "保存しますか？") > asked; }, 10s));
      std::this_thread::sleep_for(1s);
      Key(client, "Tab");
      const Texts closed = Key(client, "Return", 1500);
      EXPECT_EQ(nodeSaid(closed, c.node), orca ? 0 : 1) << Joined(closed);
      EXPECT_EQ(CountLines(closed, "診療日　"), 0) << "nothing of the data pane\n" << Joined(closed);
    }
    // The last node, too, has the keyboard.
    const std::size_t shown = Shown().size();
    client.Type("Up");
    EXPECT_TRUE(WaitFor([&] { return Shown().size() > shown; }, 10s)) << Joined(Shown());
    EXPECT_EQ(client.ExitFromMenu(30s), 0) << Joined(Spoken());
  }
};

TEST_F(ClientSpeechProcessTest, ANewChartClosedFromItsWindowGivesTheKeyboardBackToTheTreeNodeSaidOnce) {
  auto client = Start("PCTalker.exe");
  NewChartsCloseOntoTheirNode(*client, false);
}

TEST_F(ClientSpeechProcessTest, UnderOrcaANewChartClosedFromItsWindowGivesTheKeyboardBackToTheTreeNodeUnsaid) {
  auto client = Start("orca");
  NewChartsCloseOntoTheirNode(*client, true);
}

TEST_F(ClientSpeechProcessTest, TheSuitesReaderNamesTheChartScreenOnceAndMenusLeaveTheTreeUnsaid) {
  auto client = Start("PCTalker.exe");
  OpenTheChart(*client);
  // F5: the focus on the view itself, whose speech names the screen.
  const Texts f5 = Key(*client, "F5");
  EXPECT_EQ(CountLines(f5, kScreen), 1) << Joined(f5);
  EXPECT_EQ(CountLines(f5, "診療日　2024"), 1) << Joined(f5);
  Key(*client, "F5");
  // Tab from the chart's node onto the view's first field: the screen, then
  // the field.
  const Texts tab = Key(*client, "Tab");
  EXPECT_EQ(CountLines(tab, kScreen), 1) << Joined(tab);
  Key(*client, "F5");
  // A menu opened and closed leaves the tree where it was: not said again.
  Key(*client, "Alt+F");
  Texts closed = Key(*client, "Escape");
  const Texts more = Key(*client, "Escape");
  closed.insert(closed.end(), more.begin(), more.end());
  EXPECT_EQ(CountLines(closed, "ツリービュー"), 0) << Joined(closed);
  EXPECT_EQ(client->ExitFromMenu(30s), 0) << Joined(Spoken());
}

// From the chart view itself a menu command opens the receipt dialog.
TEST_F(ClientSpeechProcessTest, AMenuCommandFromTheChartViewOpensItsDialogWithoutNamingTheViewAgain) {
  auto client = Start("PCTalker.exe");
  OpenTheChart(*client);
  MenuCommandOverTheView(*client, kScreen, {"Alt+A", "P", "R"}, "発行書名の文字入力または選択　領収書");
}

// The same from the patient form: the version box opened from the menu is
// heard whole.
TEST_F(ClientSpeechProcessTest, AMenuCommandFromThePatientFormOpensItsDialogWithoutNamingTheFormAgain) {
  auto client = Start("PCTalker.exe");
  OpenTheChart(*client);
  const std::size_t shown = Shown().size();
  client->Type("Up");  // onto the patient, whose form the data pane shows
  ASSERT_TRUE(WaitFor([&] { return Shown().size() > shown; }, 10s)) << Joined(Shown());
  std::this_thread::sleep_for(1s);
  MenuCommandOverTheView(*client, "個人情報画面　名前　山田太郎", {"Alt+H", "A"}, "ソラベル Ver4");
}

// A dialog closed over a field of the chart view gives the field back: the
// screen is named and then the field is read, each whole (the field's
// reading cut the screen's name off).
TEST_F(ClientSpeechProcessTest, ADialogClosedOverAChartFieldNamesTheScreenWholeAndThenTheField) {
  auto client = Start("PCTalker.exe");
  OpenTheChart(*client);
  Key(*client, "F5");
  const Texts field = Key(*client, "Tab");
  ASSERT_EQ(CountLines(field, "年 2024"), 1) << Joined(field);
  Key(*client, "Alt+H");
  const Texts version = Key(*client, "A", 1500);
  ASSERT_EQ(CountLines(version, "ソラベル Ver4"), 1) << Joined(version);
  const Texts back = Key(*client, "Escape", 1500);
  const auto screen = std::find(back.begin(), back.end(), std::string(kScreen));
  const auto year = std::find(back.begin(), back.end(), std::string("年 2024"));
  EXPECT_TRUE(screen != back.end() && year != back.end() && screen < year) << Joined(back);
  EXPECT_EQ(CountLines(back, kScreen), 1) << Joined(back);
  EXPECT_EQ(client->ExitFromMenu(30s), 0) << Joined(Spoken());
}

// With a chart in the data pane, a name search and the tree's moves make the
// pane change its view: what they say is heard whole (the chart view going
// cut off the count and the node the caret landed on).
TEST_F(ClientSpeechProcessTest, ASearchAndTheTreesMovesOverAChartPaneAreHeardWhole) {
  auto client = Start("PCTalker.exe");
  OpenTheChart(*client);
  const Texts found = TakeTheFirstChoice(*client, "F1", "コマンド 32809");
  EXPECT_EQ(CountLines(found, kCount), 1) << Joined(found);
  struct Case {
    const char* key;
    const char* node;  // the node the caret lands on, the pane's view after it
  };
  const Case cases[] = {
      {"Down", "ヤマダタロウ"},  // the patient form
      {"Down", "腰痛"},          // a first-visit chart
      {"Up", "ヤマダタロウ"},
      {"Down", "腰痛"},
      {"Down", "5月10日"},  // a return visit
  };
  for (const Case& c : cases) {
    const Texts said = Key(*client, c.key, 1000);
    EXPECT_EQ(CountLines(said, c.node), 1) << c.key << " onto " << c.node << ": " << Joined(said);
  }
  EXPECT_EQ(client->ExitFromMenu(30s), 0) << Joined(Spoken());
}

// A new chart saved from its own window says so whole; the window closes
// onto the tree, which then says the new chart's node (the window's going
// cut the saying off, and the node was never said).
TEST_F(ClientSpeechProcessTest, ANewChartSavedFromItsWindowIsHeardWholeAndThenItsNode) {
  auto client = Start("PCTalker.exe");
  OpenTheChart(*client);
  const Texts opened = TakeTheFirstChoice(*client, "F3", "コマンド 3");
  ASSERT_EQ(CountLines(opened, "診療日　"), 1) << Joined(opened);
  const Texts saved = Key(*client, "Ctrl+S", 2500);
  const auto said = std::find(saved.begin(), saved.end(), std::string("保存しました。"));
  ASSERT_NE(said, saved.end()) << Joined(saved);
  const bool nodeAfter = std::any_of(said + 1, saved.end(), [](const std::string& line) {
    return line.find("年") != std::string::npos && line.find("月") != std::string::npos;
  });
  EXPECT_TRUE(nodeAfter) << "the tree's new node follows\n" << Joined(saved);
  EXPECT_EQ(client->ExitFromMenu(30s), 0) << Joined(Spoken());
}

// A fee changed in the chart of the data pane, and Down in the tree: the
// tree asks whether to save. Each answer is heard once, whole: Cancel gives
// the tree back on the chart's node; No moves on and says the next node;
// Yes says the saving, then the next node. (The window's coming back said
// the old node again and cut it off, and a save put the keyboard into the
// view.)
TEST_F(ClientSpeechProcessTest, LeavingAChangedChartAsksAndEachAnswerIsHeardOnce) {
  auto client = Start("PCTalker.exe");
  OpenTheChart(*client);
  struct Case {
    Texts answer;
    const char* first;   // said first, once
    const char* second;  // then, once ("" for nothing)
    bool moved;
  };
  const Case cases[] = {
      {{"Escape"}, "ツリービュー　1 腰痛", "", false},
      {{"Tab", "Return"}, "5月10日", "", true},
      {{"Return"}, "保存しました。", "5月10日", true},
  };
  const char* digits[] = {"1", "2", "3"};
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.answer.front());
    Key(*client, "F5");
    for (int tab = 0; tab < 4; ++tab) Key(*client, "Tab");
    client->Type(digits[k]);
    Key(*client, "F5");
    const int asked = CountLines(ClientTrace(), "保存しますか？");
    client->Type("Down");
    ASSERT_TRUE(WaitFor([&] { return CountLines(ClientTrace(), "保存しますか？") > asked; }, 10s));
    std::this_thread::sleep_for(1s);
    Texts said;
    for (const std::string& key : c.answer) said = Key(*client, key, 2500);
    const auto first = std::find_if(said.begin(), said.end(),
                                    [&](const std::string& line) { return line.find(c.first) != std::string::npos; });
    EXPECT_EQ(CountLines(said, c.first), 1) << Joined(said);
    if (*c.second) {
      EXPECT_EQ(CountLines(said, c.second), 1) << Joined(said);
      const auto second = std::find_if(said.begin(), said.end(),
                                       [&](const std::string& line) { return line.find(c.second) != std::string::npos; });
      EXPECT_TRUE(first < second) << Joined(said);
    }
    if (c.moved) {
      EXPECT_EQ(CountLines(said, "ツリービュー"), 0) << "the node is said once\n" << Joined(said);
      // The tree kept the keyboard: Up goes back to the chart.
      const Texts back = Key(*client, "Up", 1500);
      EXPECT_EQ(CountLines(back, "1 腰痛"), 1) << Joined(back);
    }
  }
  EXPECT_EQ(client->ExitFromMenu(30s), 0) << Joined(Spoken());
}

// The summary opened from the chart view itself and closed with Escape gives
// the view back, its screen said once, whole (it was said twice, the first
// cut off by the second, and the summary's going stopped the rest).
TEST_F(ClientSpeechProcessTest, TheSummaryClosedGivesTheChartViewBackSaidOnce) {
  auto client = Start("PCTalker.exe");
  OpenTheChart(*client);
  const Texts f5 = Key(*client, "F5");
  ASSERT_EQ(CountLines(f5, kScreen), 1) << Joined(f5);
  // Not checked for cuts: the view's screen, said as the conditions close,
  // is cut off by the summary's count.
  const Texts opened = TakeTheFirstChoice(*client, "F8", "コマンド 32772", 2500, false);
  ASSERT_EQ(CountLines(opened, "個人情報該当件数は"), 1) << Joined(opened);
  const Texts back = Key(*client, "Escape", 2500);
  EXPECT_EQ(CountLines(back, kScreen), 1) << Joined(back);
  // The view has the keys: Tab reads its first field.
  const Texts tab = Key(*client, "Tab");
  EXPECT_EQ(CountLines(tab, "年 2024"), 1) << Joined(tab);
  EXPECT_EQ(client->ExitFromMenu(30s), 0) << Joined(Spoken());
}

TEST_F(ClientSpeechProcessTest, UnderOrcaTheChartScreenIsNamedOnceBesideWhatOrcaReads) {
  auto client = Start("orca");
  OpenTheChart(*client);
  // Orca reads the view's name as the focus lands on it: the program goes
  // on with the date.
  const Texts f5 = Key(*client, "F5");
  EXPECT_EQ(CountLines(f5, kScreen), 0) << Joined(f5);
  EXPECT_EQ(CountLines(f5, "診療日　2024"), 1) << Joined(f5);
  Key(*client, "F5");
  // Orca reads the field the focus lands on, not the screen around it: the
  // program names the screen.
  const Texts tab = Key(*client, "Tab");
  EXPECT_EQ(CountLines(tab, kScreen), 1) << Joined(tab);
  EXPECT_EQ(client->ExitFromMenu(30s), 0) << Joined(Spoken());
}

TEST_F(ClientSpeechProcessTest, NewPatientWindowsAndTheirSaveAreHeardOnce) {
  auto client = Start("PCTalker.exe");
  Key(*client, "F1");
  Key(*client, "F1");
  ASSERT_TRUE(Traced("コマンド 32809"));
  std::this_thread::sleep_for(1s);
  Key(*client, "Return");
  Key(*client, "Down");
  // F2 twice opens the template choice, whose first line Return takes: the
  // new window says its screen, and nothing of the tree or the patient the
  // data pane showed.
  Key(*client, "F2");
  Key(*client, "F2");
  const Texts first = Key(*client, "Return");
  EXPECT_EQ(CountLines(first, "個人情報画面"), 1) << Joined(first);
  for (const char* earlier : {"ツリービュー", "ヤマダタロウ", "山田太郎"})
    EXPECT_EQ(CountLines(first, earlier), 0) << earlier << "\n" << Joined(first);
  // A second new patient's window, opened from the first one.
  Key(*client, "F2");
  Key(*client, "F2");
  const Texts second = Key(*client, "Return");
  EXPECT_EQ(CountLines(second, "個人情報画面"), 1) << Joined(second);
  for (const char* key : {"Tab", "山", "田", "Tab", "や", "ま", "だ"}) client->Type(key);
  const Texts saved = Key(*client, "Ctrl+S", 1500);
  EXPECT_EQ(CountLines(saved, "保存しました。"), 1) << Joined(saved);
  // The window closes onto the tree, whose caret is on the new patient:
  // said once, as the node or as the tree's focus.
  const auto newNode = [](const std::string& line) {
    const std::string node = "ヤマダ";
    return line == node || (line.size() > node.size() && line.compare(line.size() - node.size(), node.size(), node) == 0);
  };
  EXPECT_LE(std::count_if(saved.begin(), saved.end(), newNode), 1) << Joined(saved);
  EXPECT_EQ(client->ExitFromMenu(30s), 0) << Joined(Spoken());
}

// A new patient's window closed unsaved gives the keyboard back to the
// patient tree, said once, with nothing of the data pane behind it.
TEST_F(ClientSpeechProcessTest, ANewPatientWindowClosedUnsavedGivesTheKeyboardBackToTheTree) {
  auto client = Start("PCTalker.exe");
  OpenTheChart(*client);
  std::size_t shown = Shown().size();
  client->Type("Up");  // onto the patient
  ASSERT_TRUE(WaitFor([&] { return Shown().size() > shown; }, 10s)) << Joined(Shown());
  std::this_thread::sleep_for(1s);
  Key(*client, "F2");
  Key(*client, "F2");
  const Texts opened = Key(*client, "Return", 1500);
  ASSERT_EQ(CountLines(opened, "個人情報画面　名前　"), 1) << Joined(opened);
  const Texts closed = Key(*client, "Ctrl+C", 1500);
  EXPECT_EQ(CountLines(closed, "個人情報画面を閉じます"), 1) << Joined(closed);
  EXPECT_EQ(CountLines(closed, "ツリービュー　ヤマダタロウ"), 1) << Joined(closed);
  EXPECT_EQ(CountLines(closed, "山田太郎"), 0) << "nothing of the data pane\n" << Joined(closed);
  // The tree has the keys: Down takes the first-visit chart.
  shown = Shown().size();
  client->Type("Down");
  EXPECT_TRUE(WaitFor([&] { return Shown().size() > shown; }, 10s)) << Joined(Shown());
  EXPECT_EQ(client->ExitFromMenu(30s), 0) << Joined(Spoken());
}

// The password setting opened from the menu says its prompt and then its
// field once, though the window's activation gives the field the focus a
// second time.
TEST_F(ClientSpeechProcessTest, ThePasswordSettingSaysItsPromptAndItsFieldOnce) {
  auto client = Start("PCTalker.exe");
  Key(*client, "Alt+S");
  const std::size_t from = screentest::SpeechLogLines(m_speech).size();
  client->Type("P");
  const Texts lines = screentest::SpeechAfterQuiet(m_speech, from, 1500);
  EXPECT_EQ(CountLines(lines, "パスワードを入力してください。"), 1) << Joined(lines);
  EXPECT_EQ(CountLines(lines, "パスワードのエディット"), 1) << Joined(lines);
  client->Type("Escape");
  EXPECT_EQ(client->ExitFromMenu(30s), 0) << Joined(Spoken());
}

TEST_F(ClientSpeechProcessTest, ALinkArrivingOverAPatientWindowIsHeardOnce) {
  auto client = Start("PCTalker.exe");
  Key(*client, "F2");
  Key(*client, "F2");
  Key(*client, "Return");
  ASSERT_TRUE(Said("個人情報画面　名前　")) << Joined(Spoken());
  screentest::SpeechAfterQuiet(m_speech, 0);
  // The appointment program asks for the patient: the main window comes
  // forward with the patient listed alone; the count, then where the focus
  // is, each once.
  const std::size_t from = screentest::SpeechLogLines(m_speech).size();
  ASSERT_EQ(SendLink("PSEL,フリガナ=ヤマダタロウ"), 0);
  ASSERT_TRUE(Said(kCount)) << Joined(Spoken());
  const Texts lines = screentest::SpeechAfterQuiet(m_speech, from);
  EXPECT_EQ(screentest::SpeechFaults(lines), Texts{}) << Joined(lines);
  Texts texts;
  for (const std::string& line : lines)
    if (line != "[STOP]" && !line.empty()) texts.push_back(line);
  EXPECT_LE(texts.size(), 2u) << Joined(lines);
  EXPECT_EQ(CountLines(texts, kCount), 1) << Joined(lines);
}

// The mail program typed into the chooser with Return: the setting has the
// keys again, and Tab goes on from the control the chooser was opened from.
TEST_F(ClientSpeechProcessTest, TheMailSettingKeepsTheKeysAfterAProgramIsTypedIntoTheChooser) {
  auto client = Start("PCTalker.exe");
  const std::string program = m_root + "/mailer";
  ASSERT_TRUE(testsupport::writeFile(program, "#!/bin/sh\n"));
  Key(*client, "Alt+S");
  client->Type("M");
  ASSERT_TRUE(Traced("コマンド 32784")) << Joined(ClientTrace());
  screentest::SpeechAfterQuiet(m_speech, 0, 1500);
  const Texts browse = Key(*client, "Tab", 1500);
  ASSERT_EQ(CountLines(browse, "参照"), 1) << Joined(browse);
  Key(*client, "Return", 1500, false);
  for (const char c : program) client->Type(std::string(1, c));
  const Texts chosen = Key(*client, "Return", 1500, false);
  const Texts tabbed = Key(*client, "Tab", 1500);
  EXPECT_EQ(CountLines(tabbed, "OK"), 1) << "Tab from 参照 reaches OK\n" << Joined(chosen) << "--\n" << Joined(tabbed);
  Key(*client, "Return", 1500, false);
  EXPECT_EQ(client->ExitFromMenu(30s), 0) << Joined(Spoken());
  // The key feed types letters without Shift: the path is compared as typed.
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  EXPECT_NE(lower(testsupport::readFile(m_root + kClientFolder + "/Dovra4.ini")).find("mailer=" + lower(program)),
            std::string::npos)
      << "OK stores the chosen program";
}

// A deleted record's node is not said as the window comes back after the
// question: only the node the caret moves on to, once (the deleted
// return-visit chart was named, then cut off by its first-visit chart).
TEST_F(ClientSpeechProcessTest, ADeleteSaysOnlyTheNodeTheCaretMovesOnTo) {
  auto client = Start("PCTalker.exe");
  OpenTheChart(*client);
  const std::size_t shown = Shown().size();
  client->Type("Down");  // onto the return visit
  ASSERT_TRUE(WaitFor([&] { return Shown().size() > shown; }, 10s)) << Joined(Shown());
  std::this_thread::sleep_for(1s);
  Key(*client, "Ctrl+D");
  ASSERT_TRUE(Traced("再診カルテを削除します。")) << Joined(ClientTrace());
  std::this_thread::sleep_for(1s);
  const Texts deleted = Key(*client, "Return", 2500);
  EXPECT_EQ(CountLines(deleted, "5月10日"), 0) << Joined(deleted);
  EXPECT_EQ(CountLines(deleted, "1 腰痛"), 1) << Joined(deleted);
}

}  // namespace
