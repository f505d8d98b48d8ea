// The chart screens of the real client against the real server, by keys
// alone: a stored first-visit chart is opened from the tree, gets a fixed
// charge by Ctrl+2 and is saved; new first-visit and return-visit charts are
// made from the function keys, typed and saved. The speech and the server's
// records are what is checked. A chart in a window of its own has that
// window's menu bar.
#include "ChartSeed.h"
#include "ClientProcessFixture.h"
#include "DBConnection.h"
#include "RendoHelperRequest.h"

#include <filesystem>

namespace {

using namespace clienttest;
using namespace std::chrono_literals;

class ChartViewProcessTest : public ClientProcessFixture {
 protected:
  // The server with the seed records, a connection of the test's own to read
  // what the client stored, and the client with the whole tree open.
  std::unique_ptr<ClientProcess> Start() {
    StartServer();
    m_socket.SetServer("127.0.0.1", m_port);
    m_socket.SetConnectTimeout(2000);
    m_socket.SetResponseTimeout(20000);
    EXPECT_EQ(m_socket.Connect(), 0);
    EXPECT_EQ(SeedCharts(m_socket, m_seed), "");
    EXPECT_TRUE(testsupport::writeFile(m_root + kClientFolder + "/Dovra4.ini",
                                       "[Setup]\nLog=1\nExpandLevel=3\n[Socket]\nConnectionTimeout=5\n"));
    auto client = StartClient(m_port);
    EXPECT_TRUE(Said(kConnected)) << Joined(Spoken());
    // An empty name search lists every patient; the caret then goes to the
    // patient and on to the first-visit chart.
    client->Type("F1");
    client->Type("F1");
    EXPECT_TRUE(Traced("コマンド 32809"));
    client->AnswerBox();
    EXPECT_TRUE(Said("個人情報該当件数は1件です。")) << Joined(Spoken());
    client->Type("Down");
    EXPECT_TRUE(Said("ヤマダタロウ")) << Joined(Spoken());
    client->Type("Down");
    EXPECT_TRUE(Said("腰痛")) << Joined(Spoken());
    return client;
  }
  // Keys one by one.
  static void Keys(ClientProcess& client, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) client.Type(key);
  }
  // F5 takes the keyboard into the data pane, which names the screen and
  // its date; the treatment fee (after year, month, day) takes the second
  // fixed charge.
  ::testing::AssertionResult SetSecondFixedCharge(ClientProcess& client) {
    client.Type("F5");
    if (!Said("初診カルテ画面　診療日　2024")) return ::testing::AssertionFailure() << Joined(Spoken());
    Keys(client, {"Tab", "Tab", "Tab", "Tab"});
    client.Type("Ctrl+2");
    if (!Said("治療代に4500を設定しました。")) return ::testing::AssertionFailure() << Joined(Spoken());
    return ::testing::AssertionSuccess();
  }
  void Quit(ClientProcess& client) {
    EXPECT_EQ(client.ExitFromMenu(30s), 0) << Joined(Spoken()) << Joined(ClientTrace()) << Joined(ServerTrace());
    EXPECT_EQ(CountLines(ClientTrace(), "応答待ち中の要求は送信できません"), 0) << Joined(ClientTrace());
  }

  CClientSocket m_socket;
  ChartSeed m_seed;
};

TEST_F(ChartViewProcessTest, AStoredFirstVisitChartTakesTheSecondFixedChargeAndIsSaved) {
  auto client = Start();
  ASSERT_TRUE(SetSecondFixedCharge(*client));
  client->Type("Ctrl+S");
  ASSERT_TRUE(Said("保存しました。")) << Joined(Spoken());

  CIniDovraData stored;
  ASSERT_EQ(CIniDovraRequest(m_socket).GetById(m_seed.firstVisit, stored), 0);
  EXPECT_EQ(stored.feeItems["治療代"].GetInt(), 4500);
  EXPECT_EQ(stored.ItemText("主訴・病名"), "腰痛");
  EXPECT_EQ(stored.templateItems["所見"].GetText(), "張りあり") << "the optional items travel back unchanged";
  std::vector<CIniDovraData> charts;
  ASSERT_EQ(CIniDovraRequest(m_socket).GetAll(m_seed.patient, "初診日", charts), 0);
  EXPECT_EQ(charts.size(), 1u) << "saving a stored chart adds nothing";
  EXPECT_EQ(CountLines(Spoken(), "初診カルテ画面　診療日　2024"), 1) << "the screen is named once";
  Quit(*client);
}

TEST_F(ChartViewProcessTest, LeavingAnEditedChartFromTheTreeAsksAndSavesOnYes) {
  auto client = Start();
  ASSERT_TRUE(SetSecondFixedCharge(*client));
  // Back in the tree, the caret goes up to the patient: the edit is offered
  // for saving first, and Return takes the default answer, Yes.
  client->Type("F5");
  client->Type("Up");
  client->AnswerBox();
  EXPECT_TRUE(WaitFor(
      [&] {
        CIniDovraData stored;
        return CIniDovraRequest(m_socket).GetById(m_seed.firstVisit, stored) == 0 &&
               stored.feeItems["治療代"].GetInt() == 4500;
      },
      20s))
      << Joined(Spoken()) << Joined(ClientTrace());
  Quit(*client);
}

TEST_F(ChartViewProcessTest, NewChartsAreMadeTypedAndStoredFromTheFunctionKeys) {
  auto client = Start();
  // A new return visit of the first-visit chart under the caret: F4 says
  // its item, the second F4 opens the template choice, whose first line
  // Return takes, and then the chart in a window of its own.
  const std::string today = std::to_string(GetToday().GetYear());
  Keys(*client, {"F4", "F4", "Return"});
  ASSERT_TRUE(Said("再診カルテ画面　診療日　" + today)) << Joined(Spoken());
  // Year, month, day, then the treatment fee.
  Keys(*client, {"Tab", "Tab", "Tab", "Tab", "1", "2", "0", "0"});
  // Its window brings its own menu bar: データ > 保存 is the chart's save.
  Keys(*client, {"Alt+D", "S"});
  ASSERT_TRUE(Traced("コマンド 32802")) << Joined(ClientTrace());
  ASSERT_TRUE(Said("保存しました。")) << Joined(Spoken());
  std::vector<CDovraData> visits;
  ASSERT_EQ(CDovraRequest(m_socket).GetAll(m_seed.firstVisit, "診療日", visits), 0);
  EXPECT_EQ(visits.size(), 2u);
  bool found = false;
  for (CDovraData& visit : visits) found = found || visit["治療代"].GetInt() == 1200;
  EXPECT_TRUE(found) << "the typed fee is stored";

  // A new first-visit chart of the same patient.
  Keys(*client, {"F3", "F3", "Return"});
  ASSERT_TRUE(Said("初診カルテ画面　診療日　" + today))
      << Joined(Spoken()) << Joined(ClientTrace());
  // Year, month, day, three fees, then the complaint.
  Keys(*client, {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "頭", "痛"});
  // Named once while it is typed; once saved, the tree selects it and the
  // data pane shows it again.
  EXPECT_EQ(CountLines(Spoken(), "初診カルテ画面　診療日　" + today), 1) << "the new screen is named once\n" << Joined(Spoken());
  // ガイド > 画面内容 of the chart's own menu reads the chart.
  Keys(*client, {"Alt+G", "G"});
  EXPECT_TRUE(Traced("コマンド 32779")) << Joined(ClientTrace());
  client->Type("Ctrl+S");
  ASSERT_TRUE(WaitFor([&] { return CountLines(Spoken(), "保存しました。") == 2; }, 20s))
      << Joined(Spoken());
  std::vector<CIniDovraData> charts;
  ASSERT_EQ(CIniDovraRequest(m_socket).GetAll(m_seed.patient, "初診日", charts), 0);
  ASSERT_EQ(charts.size(), 2u);
  bool typed = false;
  for (CIniDovraData& chart : charts) typed = typed || chart.ItemText("主訴・病名") == "頭痛";
  EXPECT_TRUE(typed) << "the typed complaint is stored";
  // The tree took both new charts while their requests ran; the program
  // still ends from its menu.
  Quit(*client);
}

// The cash-book link with 初診料 and 治療代 ticked. While the cash book is
// not there the save says that the fees were not posted, but the chart is
// stored, and the caret leaves it without a question. With a copy of the
// shipped stand-in cash book there, the chart stored before the link was on
// posts its fees when saved again, and so does a new chart.
TEST_F(ChartViewProcessTest, ChartsSavedWithTheCashBookLinkPostTheirFees) {
  auto client = Start();
  const std::string book = m_root + "/RENDO.db";
  RendoKey key;
  key.IsLinked = 1;
  key.bFlag = {1, 1, 0, 0};
  key.sDBFilePath = book;
  ASSERT_EQ(CRendoHelperRequest(m_socket).SetParam(key), 1);
  // The amounts posted for a chart, by the names of their accounts.
  using Posted = std::vector<std::pair<std::string, int>>;
  const auto posted = [&](int chartId) {
    Posted amounts;
    CDBConnection db;
    db.SetPassword("");
    if (db.Connect(book) != 0) return amounts;
    CRecordset rs = db.Execute(
        "SELECT k.\"科目名称\", s.\"金額\" FROM \"出納簿\" AS s JOIN \"勘定科目\" AS k ON s.\"勘定科目ID\" = k.\"ID\" "
        "WHERE s.\"カルテID\" = ?1 ORDER BY k.\"科目名称\"",
        {std::int64_t{chartId}});
    for (; !rs.IsEOF(); rs.MoveNext()) amounts.emplace_back(rs.GetText(0), static_cast<int>(rs.GetInt64(1)));
    return amounts;
  };

  ASSERT_TRUE(SetSecondFixedCharge(*client));
  client->Type("Ctrl+S");
  ASSERT_TRUE(Traced("カルテは保存しましたが、ヨルベ帳への登録に失敗しました。")) << Joined(ClientTrace());
  client->AnswerBox();
  ASSERT_TRUE(Said("保存しました。")) << Joined(Spoken());
  CIniDovraData stored;
  ASSERT_EQ(CIniDovraRequest(m_socket).GetById(m_seed.firstVisit, stored), 0);
  EXPECT_EQ(stored.feeItems["治療代"].GetInt(), 4500);
  // The save gave the tree the keys; its caret goes up to the patient: the
  // stored chart is no edit to ask about.
  ASSERT_TRUE(Said("ツリービュー　1 腰痛")) << Joined(Spoken());
  client->Type("Up");
  ASSERT_TRUE(WaitFor([&] { return CountLines(Spoken(), "ヤマダタロウ") == 2; }, 20s)) << Joined(Spoken());
  EXPECT_EQ(CountLines(ClientTrace(), "保存しますか"), 0) << Joined(ClientTrace());

  // The cash book is there now: the same chart saved again posts its fees.
  ASSERT_TRUE(std::filesystem::copy_file(testsupport::binDir() + "/data/RENDO_STANDIN.db", book));
  client->Type("Down");
  client->Type("F5");
  ASSERT_TRUE(WaitFor([&] { return CountLines(Spoken(), "初診カルテ画面") >= 2; }, 20s)) << Joined(Spoken());
  client->Type("Ctrl+S");
  ASSERT_TRUE(WaitFor([&] { return CountLines(Spoken(), "保存しました。") == 2; }, 20s)) << Joined(Spoken());
  EXPECT_EQ(posted(m_seed.firstVisit), (Posted{{"初診料_", 0}, {"治療代_", 4500}})) << Joined(ServerTrace());

  // A new first-visit chart of the patient.
  const std::string today = std::to_string(GetToday().GetYear());
  Keys(*client, {"F3", "F3", "Return"});
  ASSERT_TRUE(Said("初診カルテ画面　診療日　" + today)) << Joined(Spoken());
  Keys(*client, {"Tab", "Tab", "Tab", "Tab", "2", "5", "0", "0"});
  client->Type("Ctrl+S");
  ASSERT_TRUE(WaitFor([&] { return CountLines(Spoken(), "保存しました。") == 3; }, 20s)) << Joined(Spoken());
  std::vector<CIniDovraData> charts;
  ASSERT_EQ(CIniDovraRequest(m_socket).GetAll(m_seed.patient, "初診日", charts), 0);
  ASSERT_EQ(charts.size(), 2u);
  const int added = charts[0]["ID"].GetInt() == m_seed.firstVisit ? charts[1]["ID"].GetInt() : charts[0]["ID"].GetInt();
  EXPECT_EQ(posted(added), (Posted{{"初診料_", 0}, {"治療代_", 2500}})) << Joined(ServerTrace());
  EXPECT_EQ(CountLines(ClientTrace(), "ヨルベ帳への登録に失敗"), 1) << Joined(ClientTrace());
  Quit(*client);
}

}  // namespace
