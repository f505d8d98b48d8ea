// The patient tree in the real chart client against the real chart server:
// patients and charts are added through the protocol, the tree is loaded
// with F1 and walked with keys only, and what the client says and what the
// data pane is given are read back from the speech and the trace.
#include "ClientProcessFixture.h"

#include "ClientSocket.h"
#include "DovraRequest.h"
#include "IniDovraRequest.h"
#include "PersonRequest.h"

namespace {

using namespace clienttest;
using namespace std::chrono_literals;

class PatientTreeProcess : public ClientProcessFixture {
 protected:
  void SetUp() override {
    ClientProcessFixture::SetUp();
    // Everything open, so the caret walks through all three levels.
    ASSERT_TRUE(testsupport::writeFile(m_root + kClientFolder + "/Dovra4.ini",
                                       "[Setup]\nLog=1\nExpandLevel=3\n[Socket]\nConnectionTimeout=5\n"));
  }

  // Adds patients and charts as another client would; the IDs by name.
  void AddRecords() {
    CClientSocket socket;
    ConnectAsAnotherClient(socket);
    if (HasFatalFailure()) return;
    CPersonRequest persons(socket);
    CIniDovraRequest iniDovra(socket);
    CDovraRequest dovra(socket);
    // Added out of furigana order: the tree's order is the server's sorting.
    for (const auto& [name, kana] : {std::pair{"上田次郎", "ウエダジロウ"}, std::pair{"青木一郎", "アオキイチロウ"},
                                     std::pair{"伊藤花子", "イトウハナコ"}}) {
      CPerson patient;
      patient.SetItemText("名前", name);
      patient.SetItemText("フリガナ", kana);
      int id = 0;
      ASSERT_EQ(persons.Add(patient, id), 0) << kana;
      ids[kana] = id;
    }
    for (const auto& [date, complaint] : {std::pair{"2025/04/01", "腰痛"}, std::pair{"2026/02/01", "肩こり"}}) {
      CIniDovraData chart;
      chart.SetItemText("顧客ID", std::to_string(ids["アオキイチロウ"]));
      chart.SetItemText("初診日", date);
      chart.SetItemText("主訴・病名", complaint);
      int id = 0;
      ASSERT_EQ(iniDovra.Add("", chart, id), 0) << date;
      ids[complaint] = id;
    }
    for (const char* date : {"2026/02/08", "2026/02/15"}) {
      CDovraData visit;
      visit.SetItemText("顧客ID", std::to_string(ids["アオキイチロウ"]));
      visit.SetItemText("初診ID", std::to_string(ids["肩こり"]));
      visit.SetItemText("診療日", date);
      int id = 0;
      ASSERT_EQ(dovra.Add("", visit, id), 0) << date;
      ids[date] = id;
    }
    socket.Disonnect();
  }

  std::string Pane(int kind, const std::string& name) { return std::to_string(kind) + ":" + std::to_string(ids[name]); }

  std::map<std::string, int> ids;
};

TEST_F(PatientTreeProcess, KeysWalkTheTreeSpeakingEachNodeAndShowingItsRecord) {
  StartServer();
  AddRecords();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected)) << ::testing::PrintToString(Spoken());
  SearchEveryPatient(*client, "個人情報該当件数は3件です。");
  if (HasFatalFailure()) return;
  EXPECT_EQ(CountLines(Spoken(), "フリガナまたは診察券番号の文字入力または選択　"), 1) << "the search text speaks once";

  const std::string visit15 = "1 2026年 2月15日(日)";
  const std::string visit8 = "2 2026年 2月 8日(日)";
  struct Step {
    const char* key;
    std::string spoken;  // empty: the caret does not move
    std::string shown;   // what the data pane gets: "kind:ID"
  } steps[] = {
      {"Down", "アオキイチロウ", Pane(1, "アオキイチロウ")},
      {"Down", "1 肩こり 2026年 2月 1日(日)", Pane(2, "肩こり")},
      {"Down", visit15, Pane(3, "2026/02/15")},
      {"Down", visit8, Pane(3, "2026/02/08")},
      {"Up", visit15, Pane(3, "2026/02/15")},
      {"Home", "アオキイチロウ", Pane(1, "アオキイチロウ")},
      {"Left", "", ""},  // closes the patient
      {"Down", "イトウハナコ", Pane(1, "イトウハナコ")},
      // Selecting fills the window again, which opens every patient in it
      // at the third level.
      {"Up", "2 腰痛 2025年 4月 1日(火)", Pane(2, "腰痛")},
      {"Home", "アオキイチロウ", Pane(1, "アオキイチロウ")},
      {"Left", "", ""},
      {"Right", "", ""},  // opens it again
      {"Down", "1 肩こり 2026年 2月 1日(日)", Pane(2, "肩こり")},
      {"End", "ウエダジロウ", Pane(1, "ウエダジロウ")},
      {"Home", "アオキイチロウ", Pane(1, "アオキイチロウ")},
      {"PgDown", "ウエダジロウ", Pane(1, "ウエダジロウ")},
      // Every patient has its node: the first Down at the end stays, the
      // next one says the bottom is reached.
      {"Down", "", ""},
      {"Down", "下端　ウエダジロウ", ""},
  };
  for (const Step& step : steps) {
    const std::size_t spokenBefore = Spoken().size();
    const std::size_t shownBefore = Shown().size();
    client->Type(step.key);
    if (!step.spoken.empty()) {
      ASSERT_TRUE(WaitFor([&] { return Spoken().size() > spokenBefore; }, 10s))
          << step.key << " -> " << step.spoken << ": nothing said; said " << ::testing::PrintToString(Spoken());
      EXPECT_EQ(Spoken().back(), step.spoken) << step.key;
    }
    if (!step.shown.empty()) {
      ASSERT_TRUE(WaitFor([&] { return Shown().size() > shownBefore; }, 10s))
          << step.key << " -> " << step.spoken << ": nothing shown";
      EXPECT_EQ(Shown().back(), step.shown) << step.key << " -> " << step.spoken;
    }
    std::this_thread::sleep_for(200ms);
    if (step.spoken.empty()) {
      EXPECT_EQ(Spoken().size(), spokenBefore) << step.key << " said something";
    }
    if (step.shown.empty()) {
      EXPECT_EQ(Shown().size(), shownBefore) << step.key << " showed something";
    }
  }
  // Deleting the last patient puts the caret on the one before, whose
  // record the data pane then shows.
  const std::size_t shownBefore = Shown().size();
  client->Type("Ctrl+D");
  ASSERT_TRUE(Traced("コマンド 32832"));
  client->AnswerBox();
  ASSERT_TRUE(WaitFor([&] { return Shown().size() > shownBefore; }, 10s)) << "nothing shown after the delete";
  EXPECT_EQ(Shown().back(), Pane(1, "イトウハナコ"));
  EXPECT_EQ(Spoken().back(), "イトウハナコ");
  client->Type("End");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(Shown().back(), Pane(1, "イトウハナコ")) << "the deleted patient's row is gone";

  EXPECT_EQ(client->ExitFromMenu(20s), 0) << "the program still answers keys";
  EXPECT_TRUE(InOrder(ServerTrace(), {"PERSON.DEL " + std::to_string(ids["ウエダジロウ"])}))
      << ::testing::PrintToString(ServerTrace());

  // Moving between two return visits of one chart fetched only the chart
  // itself; moving to a chart of the same patient fetched no patient again.
  const Texts server = ServerTrace();
  EXPECT_TRUE(InOrder(server, {"REDOV.GETBYID " + std::to_string(ids["2026/02/15"]),
                               "REDOV.GETBYID " + std::to_string(ids["2026/02/08"]),
                               "REDOV.GETBYID " + std::to_string(ids["2026/02/15"])}))
      << ::testing::PrintToString(server);
  EXPECT_EQ(CountLines(ClientTrace(), "[CDovraApp::Message]"), 0) << "no box but the question";
}

}  // namespace
