// The chart summary as a blind user runs it: the real client against the
// real server holding a few patients and charts, driven by keys only (F8,
// the search conditions, the summary's menu, the grid's cursor, Ctrl+F),
// with the speech, the saved CSV file and the server's trace checked.
#include "ClientProcessFixture.h"

#include <QDate>

#include <map>
#include <thread>

#include "ClientSocket.h"
#include "Cp932.h"
#include "IniDovraRequest.h"
#include "DovraRequest.h"
#include "PersonRequest.h"

namespace {

using namespace clienttest;
using namespace std::chrono_literals;

class SummaryProcessTest : public ClientProcessFixture {
 protected:
  // Two patients with charts of the year: a man born 1980 with visits in
  // April and May, a woman born 1995 with one visit in April; with
  // `outsideCp932`, also a man whose name code page 932 cannot hold.
  void Seed(int year, bool outsideCp932 = false) {
    CClientSocket socket;
    socket.SetServer("127.0.0.1", m_port);
    socket.SetConnectTimeout(5000);
    socket.SetResponseTimeout(20000);
    ASSERT_EQ(socket.Connect(), 0);
    CPersonRequest persons(socket);
    CIniDovraRequest inis(socket);
    CDovraRequest visits(socket);
    struct Seeded {
      const char* name;
      const char* kana;
      int birthYear, sex;
      std::vector<std::pair<int, int>> visits;  // month, fee
    };
    std::vector<Seeded> patients = {
        {"山田太郎", "ヤマダタロウ", 1980, 1, {{4, 3000}, {5, 2000}}},
        {"鈴木花子", "スズキハナコ", 1995, 2, {{4, 1500}}},
    };
    if (outsideCp932) patients.push_back({"𠮷田一郎", "ヨシダイチロウ", 1970, 1, {{4, 1000}}});
    for (const Seeded& p : patients) {
      CPerson person;
      person.SetItemText("名前", p.name);
      person.SetItemText("フリガナ", p.kana);
      person.SetItemText("生年月日", std::to_string(p.birthYear) + "/06/15");
      person.SetItemText("性別", std::to_string(p.sex));
      int personId = 0, iniId = 0;
      ASSERT_EQ(persons.Add(person, personId), 0) << p.name;
      CIniDovraData chart;
      chart.SetItemText("顧客ID", std::to_string(personId));
      chart.SetItemText("初診日", std::to_string(year) + "/04/01");
      chart.SetItemText("主訴・病名", "腰痛");
      ASSERT_EQ(inis.Add(p.name, chart, iniId), 0) << p.name;
      m_ids[p.name] = {personId, iniId};
      for (const auto& [month, fee] : p.visits) {
        CDovraData visit;
        visit.SetItemText("顧客ID", std::to_string(personId));
        visit.SetItemText("初診ID", std::to_string(iniId));
        visit.SetItemText("診療日", std::to_string(year) + "/" + std::to_string(month) + "/10");
        visit.SetItemText("治療代", std::to_string(fee));
        int visitId = 0;
        ASSERT_EQ(visits.Add(p.name, visit, visitId), 0) << p.name;
      }
    }
    socket.Disonnect();
  }

  // Types the keys one by one.
  static void Keys(ClientProcess& client, const Texts& keys) {
    for (const std::string& key : keys) client.Type(key);
  }

  // Says something new that holds the text, after `from` lines were spoken.
  bool SaysAfter(std::size_t from, const std::string& text, std::chrono::milliseconds limit = 20s) const {
    return WaitFor(
        [&] {
          const Texts spoken = Spoken();
          return spoken.size() > from &&
                 CountLines(Texts(spoken.begin() + static_cast<std::ptrdiff_t>(from), spoken.end()), text) > 0;
        },
        limit);
  }

  // The seeded server and the client with the summary's condition dialog
  // open (F8 speaks its item, F8 again asks the conditions).
  std::unique_ptr<ClientProcess> StartAtConditions() {
    StartServer();
    Seed(m_year);
    auto client = StartClient(m_port);
    EXPECT_TRUE(Said(kConnected)) << ::testing::PrintToString(Spoken());
    Keys(*client, {"F8", "F8"});
    EXPECT_TRUE(Traced("コマンド 32772"));
    return client;
  }

  // A return visit of a seeded patient's chart.
  void AddVisit(const std::string& name, const std::string& date) {
    CClientSocket socket;
    ConnectAsAnotherClient(socket);
    if (HasFatalFailure()) return;
    CDovraData visit;
    visit.SetItemText("顧客ID", std::to_string(m_ids[name].first));
    visit.SetItemText("初診ID", std::to_string(m_ids[name].second));
    visit.SetItemText("診療日", date);
    visit.SetItemText("治療代", "1000");
    int visitId = 0;
    ASSERT_EQ(CDovraRequest(socket).Add(name, visit, visitId), 0) << name;
    socket.Disonnect();
  }

  int m_year = QDate::currentDate().year();
  // Patient and first-visit chart IDs by name.
  std::map<std::string, std::pair<int, int>> m_ids;
};

TEST_F(SummaryProcessTest, ASearchAndASummaryByMonthAndByAgeGroupAreShownSpokenAndSaved) {
  // The conditions: the name holds 山.
  auto client = StartAtConditions();
  ASSERT_FALSE(HasFailure());
  std::size_t before = Spoken().size();
  Keys(*client, {"Tab", "Down", "Tab"});
  ASSERT_TRUE(SaysAfter(before, "検索文字列1の文字入力または選択")) << ::testing::PrintToString(Spoken());
  Keys(*client, {"山", "Tab", "Tab", "Tab", "Tab", "Tab", "Return"});
  EXPECT_EQ(CountLines(Spoken(), "検索文字列1の文字入力または選択"), 1) << "the value box speaks once";

  // The summary by patient and month: one patient found; the first visit
  // and a return visit in April, one in May.
  ASSERT_TRUE(Said("個人情報該当件数は1件です。", 30s)) << ::testing::PrintToString(Spoken());
  before = Spoken().size();
  client->Type("Down");
  ASSERT_TRUE(SaysAfter(before, "名前 ヤマダタロウ")) << ::testing::PrintToString(Spoken());
  const Texts spoken = Spoken();
  EXPECT_NE(spoken.back().find("性別 男性"), std::string::npos) << spoken.back();
  EXPECT_NE(spoken.back().find("1月 0回 2月 0回 3月 0回 4月 2回 5月 1回"), std::string::npos) << spoken.back();
  EXPECT_NE(spoken.back().find("年間合計 3回"), std::string::npos) << spoken.back();
  before = Spoken().size();
  Keys(*client, {"Down", "Down"});
  EXPECT_TRUE(SaysAfter(before, "下端")) << "the totals row is the last";

  // By age group and sex, from the vertical-axis menu.
  before = Spoken().size();
  Keys(*client, {"Alt+V", "A"});
  ASSERT_TRUE(Traced("コマンド 32813"));
  ASSERT_TRUE(SaysAfter(before, "個人情報該当件数は1件です。"));

  // Saved as CSV under its default name in the program's folder.
  Keys(*client, {"Ctrl+F"});
  ASSERT_TRUE(WaitFor([&] { return CountLines(ClientTrace(), "コマンド 32824") > 0; }, 20s));
  client->AnswerBox();  // the file chooser, with the default name
  ASSERT_TRUE(Traced("集計データを保存しました。")) << ::testing::PrintToString(ClientTrace());
  client->AnswerBox();
  const std::string name = std::to_string(m_year) + "年度－年代別・性別－毎月－来院数.csv";
  const std::string csv = testsupport::readFile(m_root + "/" + name);
  ASSERT_FALSE(csv.empty()) << name << "\n" << ::testing::PrintToString(ClientTrace());
  const std::string text = cp932::toUtf8(csv);
  EXPECT_EQ(text.find("\"年代\",\"性別\",\"1月\""), 0u) << text;
  EXPECT_NE(text.find("\"40代\",\"男性\",\"0回\",\"0回\",\"0回\",\"2回\",\"1回\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"\",\"計\""), std::string::npos) << text;
  EXPECT_EQ(csv.find("\r\n"), std::string::npos) << "lines end in CR alone";
  EXPECT_EQ(csv.back(), '\r');

  // Escape closes the summary: the keyboard is back on the patient tree
  // the summary was opened from, said once; the client leaves as usual.
  before = Spoken().size();
  Keys(*client, {"Escape"});
  ASSERT_TRUE(WaitFor([&] { return Spoken().size() > before; }, 10s)) << ::testing::PrintToString(Spoken());
  std::this_thread::sleep_for(1s);
  const Texts afterClose = Spoken();
  EXPECT_EQ(Texts(afterClose.begin() + static_cast<std::ptrdiff_t>(before), afterClose.end()), Texts{"ツリービュー　"})
      << ::testing::PrintToString(afterClose);
  EXPECT_TRUE(WaitFor([&] { return testsupport::readFile(m_root + kClientFolder + "/Dovra4.ini").find("VertAxis=1") != std::string::npos; }, 10s))
      << "the axes are kept as the summary closes\n" << ::testing::PrintToString(ClientTrace());
  EXPECT_EQ(client->ExitFromMenu(20s), 0) << ::testing::PrintToString(Spoken());
  EXPECT_TRUE(InOrder(ServerTrace(), {"SRCH.SUMMARY", "SRCH.SUMMARY"})) << ::testing::PrintToString(ServerTrace());
  // The conditions stay for the next summary.
  const std::string ini = testsupport::readFile(m_root + kClientFolder + "/Dovra4.ini");
  EXPECT_NE(ini.find("Condition1=名前\t山\t0\t0\t1"), std::string::npos) << ini;
  EXPECT_NE(ini.find("VertAxis=1"), std::string::npos) << ini;
}

// The first summary by years keeps the last year of the data as its year:
// the CSV of data two years old is saved under that year. A name code page
// 932 cannot hold is saved whole, in UTF-8 behind a byte-order mark.
TEST_F(SummaryProcessTest, AFirstSummaryByYearsTakesTheLastYearOfTheData) {
  ASSERT_TRUE(testsupport::writeFile(m_root + kClientFolder + "/Dovra4.ini",
                                     "[Setup]\nLog=1\n[Socket]\nConnectionTimeout=5\n[Summary]\nHorzAxis=1\n"));
  StartServer();
  const int year = m_year - 2;
  Seed(year, true);
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected)) << ::testing::PrintToString(Spoken());
  // No condition: every patient.
  Keys(*client, {"F8", "F8"});
  ASSERT_TRUE(Traced("コマンド 32772"));
  Keys(*client, {"Tab", "Tab", "Tab", "Tab", "Return"});
  ASSERT_TRUE(Said("個人情報該当件数は3件です。", 30s)) << ::testing::PrintToString(Spoken());
  Keys(*client, {"Ctrl+F"});
  ASSERT_TRUE(WaitFor([&] { return CountLines(ClientTrace(), "コマンド 32824") > 0; }, 20s));
  client->AnswerBox();
  ASSERT_TRUE(Traced("集計データを保存しました。")) << ::testing::PrintToString(ClientTrace());
  client->AnswerBox();
  const std::string name = std::to_string(year) + "年度－個人別－毎年－来院数.csv";
  const std::string bytes = testsupport::readFile(m_root + "/" + name);
  EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 behind a byte-order mark";
  const std::string text = cp932::fileTextToUtf8(bytes);
  EXPECT_EQ(text.find("\"名前\",\"性別\",\"年齢\",\"" + std::to_string(year) + "年度\",\"合計\"\r"), 0u) << name << "\n" << text;
  EXPECT_NE(text.find("\"鈴木花子\",\"女性\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"𠮷田一郎\",\"男性\""), std::string::npos) << "the name whole\n" << text;
  Keys(*client, {"Escape", "Alt+F", "X"});
  EXPECT_EQ(client->WaitExit(20s), 0);
}

// Yearly columns over two years: each header stands over its own year's
// visits (the first visit counts as one).
TEST_F(SummaryProcessTest, EachYearsColumnHoldsThatYearsFigures) {
  ASSERT_TRUE(testsupport::writeFile(m_root + kClientFolder + "/Dovra4.ini",
                                     "[Setup]\nLog=1\n[Socket]\nConnectionTimeout=5\n[Summary]\nHorzAxis=1\n"));
  StartServer();
  const int last = m_year - 1, first = m_year - 2;
  Seed(first);
  AddVisit("山田太郎", std::to_string(last) + "/01/10");
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected)) << ::testing::PrintToString(Spoken());
  Keys(*client, {"F8", "F8"});
  ASSERT_TRUE(Traced("コマンド 32772"));
  Keys(*client, {"Tab", "Tab", "Tab", "Tab", "Return"});
  ASSERT_TRUE(Said("個人情報該当件数は2件です。", 30s)) << ::testing::PrintToString(Spoken());
  Keys(*client, {"Ctrl+F"});
  ASSERT_TRUE(WaitFor([&] { return CountLines(ClientTrace(), "コマンド 32824") > 0; }, 20s));
  client->AnswerBox();
  ASSERT_TRUE(Traced("集計データを保存しました。")) << ::testing::PrintToString(ClientTrace());
  client->AnswerBox();
  const std::string name = std::to_string(last) + "年度－個人別－毎年－来院数.csv";
  const std::string text = cp932::toUtf8(testsupport::readFile(m_root + "/" + name));
  const std::string y1 = std::to_string(last), y0 = std::to_string(first);
  EXPECT_NE(text.find("\"名前\",\"性別\",\"年齢\",\"" + y1 + "年度\",\"" + y0 + "年度\",\"合計\"\r"), std::string::npos)
      << name << "\n" << text;
  EXPECT_NE(text.find("\"山田太郎\",\"男性\""), std::string::npos) << text;
  EXPECT_NE(text.find("歳\",\"1回\",\"3回\",\"4回\""), std::string::npos) << "山田太郎: " << text;
  EXPECT_NE(text.find("\"鈴木花子\",\"女性\""), std::string::npos) << text;
  EXPECT_NE(text.find("歳\",\"0回\",\"2回\",\"2回\""), std::string::npos) << "鈴木花子: " << text;
  Keys(*client, {"Escape", "Alt+F", "X"});
  EXPECT_EQ(client->WaitExit(20s), 0);
}

// A blood-type condition with the Rh left unchosen finds every patient of
// that type, whatever the Rh, also one stored without it.
TEST_F(SummaryProcessTest, ABloodTypeWithoutRhFindsThatTypeWhateverTheRh) {
  StartServer();
  {
    CClientSocket socket;
    ConnectAsAnotherClient(socket);
    ASSERT_FALSE(HasFatalFailure());
    const std::pair<const char*, const char*> patients[] = {
        {"ビープラス", "B/プラス"}, {"ビーマイナス", "B/マイナス"}, {"ビーダケ", "B"},
        {"エービー", "AB/プラス"},   {"エー", "A/プラス"},           {"フメイ", ""},
    };
    for (const auto& [kana, blood] : patients) {
      CPerson person;
      person.SetItemText("名前", kana);
      person.SetItemText("フリガナ", kana);
      person.SetItemText("血液型", blood);
      int id = 0;
      ASSERT_EQ(CPersonRequest(socket).Add(person, id), 0) << kana;
    }
    socket.Disonnect();
  }
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected)) << ::testing::PrintToString(Spoken());
  // F7 names the condition search, the second press opens it; the first
  // row's field list takes 血液型 (the twelfth field), its ABO list Ｂ.
  Keys(*client, {"F7", "F7"});
  ASSERT_TRUE(Traced("コマンド 32898"));
  Keys(*client, {"Tab"});
  for (int i = 0; i < 12; ++i) client->Type("Down");
  std::size_t before = Spoken().size();
  Keys(*client, {"Tab"});
  ASSERT_TRUE(SaysAfter(before, "血液型の選択")) << ::testing::PrintToString(Spoken());
  Keys(*client, {"Down", "Down", "Down", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Return"});
  EXPECT_TRUE(Said("個人情報該当件数は3件です。", 30s)) << ::testing::PrintToString(Spoken())
                                                      << ::testing::PrintToString(ServerTrace());
  EXPECT_EQ(client->ExitFromMenu(20s), 0) << ::testing::PrintToString(Spoken());
}

// Enter on a row opens its record in a window of its own: a patient's row
// the patient form, a first-visit chart's row that chart with its patient.
class SummaryRowTest : public SummaryProcessTest {
 protected:
  // closeKeys close the record's window, where its own menu bar has no
  // ファイル menu.
  // nextRow is said of the row under it once the window has closed.
  void OpenFromRow(const Texts& axisKeys, const std::string& screen, const std::string& request,
                   const Texts& closeKeys, const std::string& nextRow) {
    auto client = StartAtConditions();
    ASSERT_FALSE(HasFailure());
    std::size_t before = Spoken().size();
    Keys(*client, {"Tab", "Tab", "Tab", "Tab", "Return"});
    ASSERT_TRUE(SaysAfter(before, "個人情報該当件数は2件です。", 30s)) << ::testing::PrintToString(Spoken());
    if (!axisKeys.empty()) {
      before = Spoken().size();
      Keys(*client, axisKeys);
      ASSERT_TRUE(SaysAfter(before, "個人情報該当件数は2件です。", 30s));
    }
    const std::size_t requests = CountLines(ServerTrace(), request);
    before = Spoken().size();
    Keys(*client, {"Down", "Return"});
    ASSERT_TRUE(SaysAfter(before, screen)) << ::testing::PrintToString(Spoken());
    EXPECT_GT(CountLines(ServerTrace(), request), requests) << ::testing::PrintToString(ServerTrace());
    std::this_thread::sleep_for(1500ms);  // a second naming would come by now
    const Texts spoken = Spoken();
    EXPECT_EQ(CountLines(Texts(spoken.begin() + static_cast<std::ptrdiff_t>(before), spoken.end()), screen), 1)
        << "the new window names itself once\n" << ::testing::PrintToString(spoken);
    before = Spoken().size();
    Keys(*client, closeKeys);
    std::this_thread::sleep_for(1500ms);
    // The keyboard is back on the row the window was opened from, said
    // once; nothing of the main window behind is said.
    const Texts spokenAfterClose = Spoken();
    const Texts back(spokenAfterClose.begin() + static_cast<std::ptrdiff_t>(before), spokenAfterClose.end());
    EXPECT_EQ(CountLines(back, "ヤマダタロウ"), 1) << ::testing::PrintToString(back);
    EXPECT_EQ(CountLines(back, "データビュー"), 0) << ::testing::PrintToString(back);
    // and the next key moves the summary's cursor.
    before = Spoken().size();
    Keys(*client, {"Down"});
    EXPECT_TRUE(SaysAfter(before, nextRow, 10s)) << ::testing::PrintToString(Spoken());
    EXPECT_EQ(client->ExitFromMenu(20s), 0) << ::testing::PrintToString(Spoken());
  }
};

TEST_F(SummaryRowTest, EnterOnAPatientsRowOpensThePatientForm) {
  OpenFromRow({}, "個人情報画面　名前　山田太郎", "PERSON.GETBYID", {"Ctrl+C"}, "スズキハナコ");
}

TEST_F(SummaryRowTest, EnterOnAFirstVisitChartsRowOpensThatChart) {
  OpenFromRow({"Alt+V", "K"}, "初診カルテ画面　診療日　", "INIDOV.GETBYID", {"Ctrl+C"}, "初診カルテ 計");
}

}  // namespace
