// The receipt print dialog in the real chart client against the real chart
// server, the way a blind user reaches it: the patient tree is loaded with
// F1 and walked to a return visit, the dialog opened from the menu, the
// period chosen, a visit unchecked and the total read, all with keys; the
// speech and the server's records are what is checked.
#include "../../chart_db/tests/ChartDbFixture.h"
#include "ClientProcessFixture.h"

#include "ClientSocket.h"
#include "DovraRequest.h"
#include "IniDovraRequest.h"
#include "OleDate.h"
#include "PersonRequest.h"

namespace {

using namespace clienttest;
using namespace std::chrono_literals;

class ReceiptProcess : public ClientProcessFixture {
 protected:
  void SetUp() override {
    ClientProcessFixture::SetUp();
    ASSERT_TRUE(testsupport::writeFile(m_root + kClientFolder + "/Dovra4.ini",
                                       "[Setup]\nLog=1\nExpandLevel=3\n[Socket]\nConnectionTimeout=5\n"));
    m_lastYear = std::to_string(OleDateTime::GetCurrentTime().GetYear() - 1);
  }

  // One patient with a first visit last April and visits in June and on the
  // last day of last year, added as another client would.
  void AddRecords() {
    CClientSocket socket;
    socket.SetServer("127.0.0.1", m_port);
    socket.SetConnectTimeout(2000);
    socket.SetResponseTimeout(20000);
    ASSERT_EQ(socket.Connect(), 0);
    const int year = std::stoi(m_lastYear);
    CPerson patient = chartdb::Patient("青木一郎", "アオキイチロウ");
    ASSERT_EQ(CPersonRequest(socket).Add(patient, m_patientId), 0);
    CIniDovraData chart = chartdb::FirstVisit(m_patientId, year, 4, 1, "腰痛");
    int chartId = 0;
    ASSERT_EQ(CIniDovraRequest(socket).Add("青木一郎", chart, chartId), 0);
    for (const auto& [month, day, fee] : {std::tuple{6, 2, 3000}, std::tuple{12, 31, 2500}}) {
      CDovraData visit = chartdb::Visit(m_patientId, chartId, year, month, day, fee);
      int id = 0;
      ASSERT_EQ(CDovraRequest(socket).Add("青木一郎", visit, id), 0) << month;
    }
    socket.Disonnect();
  }

  // Types a key and waits until something more is said.
  bool TypeAndHear(ClientProcess& client, const std::string& key) {
    const std::size_t before = Spoken().size();
    client.Type(key);
    return WaitFor([&] { return Spoken().size() > before; }, 10s);
  }

  std::string m_lastYear;
  int m_patientId = 0;
};

TEST_F(ReceiptProcess, KeysOpenTheDialogOnAVisitChooseLastYearAndUncheckAVisit) {
  StartServer();
  AddRecords();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected)) << ::testing::PrintToString(Spoken());
  client->Type("F1");
  client->Type("F1");
  ASSERT_TRUE(Traced("コマンド 32809"));
  client->AnswerBox();
  ASSERT_TRUE(Said("個人情報該当件数は1件です。")) << ::testing::PrintToString(Spoken());
  // The patient, the first-visit chart, then its latest visit.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(TypeAndHear(*client, "Down")) << "step " << i << ::testing::PrintToString(Spoken());
  ASSERT_NE(Spoken().back().find("12月31日"), std::string::npos) << Spoken().back();

  // 管理 > 印刷 > 各種発行書印刷.
  client->Type("Alt+A");
  client->Type("P");
  client->Type("R");
  ASSERT_TRUE(Traced("コマンド 32791")) << ::testing::PrintToString(ClientTrace());
  ASSERT_TRUE(Said("発行書名の文字入力または選択　領収書")) << ::testing::PrintToString(Spoken());
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(CountLines(Spoken(), "発行書名の文字入力または選択　領収書"), 1) << "the title speaks once";
  // Alt+4: every visit of last year; the list is reloaded, the proviso
  // changes, and the period fields are open.
  client->Type("Alt+4");
  // Tab through the six period fields, the proviso, the check box and the
  // additional item to the list; each period field says its name once.
  for (int i = 0; i < 10; ++i) client->Type("Tab");
  const Texts afterTabs = Spoken();
  EXPECT_EQ(CountLines(afterTabs, "開始日の年のエディット " + m_lastYear), 1) << ::testing::PrintToString(afterTabs);
  EXPECT_EQ(CountLines(afterTabs, "終了日の日のエディット 31"), 1) << ::testing::PrintToString(afterTabs);
  EXPECT_EQ(CountLines(afterTabs, "但し書き 但し、" + m_lastYear + "/01/01～" + m_lastYear + "/12/31の治療代として"), 1)
      << ::testing::PrintToString(afterTabs);

  // The list starts on the first visit's own row; Down reads the June
  // visit, Space unchecks it.
  ASSERT_TRUE(TypeAndHear(*client, "Down"));
  EXPECT_EQ(Spoken().back(), " 診療日 " + m_lastYear + "/06/02 チェックあり  治療代 3000 往診料 0 雑費 0");
  ASSERT_TRUE(TypeAndHear(*client, "Space"));
  ASSERT_TRUE(Said("チェックをはずしました")) << ::testing::PrintToString(Spoken());
  client->Type("Tab");
  EXPECT_TRUE(Said("治療代の合計のエディット 2500")) << ::testing::PrintToString(Spoken());

  client->Type("Escape");
  EXPECT_EQ(client->ExitFromMenu(20s), 0) << "the program still answers keys";
  EXPECT_EQ(CountLines(ClientTrace(), "[CDovraApp::Message]"), 0) << "no box at all";

  // The server was asked for the chart's own day, then for last year.
  EXPECT_TRUE(WaitFor([&] { return CountLines(ServerTrace(), "OK 0000 DOVRA.GETBYDATE") >= 2; }, 20s))
      << ::testing::PrintToString(ServerTrace());
}

}  // namespace
