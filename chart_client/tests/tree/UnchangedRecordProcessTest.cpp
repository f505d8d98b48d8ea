// Records nobody edited, end to end: the real client and server, keys only.
// Patients and a first-visit chart hold values the forms show differently
// from how they are stored; the caret walks over them and away, nothing is
// asked and the server's records stay byte for byte as they were.
#include "ClientProcessFixture.h"

#include "ByteImage.h"
#include "IniDovraRequest.h"
#include "PersonRequest.h"
#include "TemplateRequest.h"

namespace {

using namespace clienttest;
using namespace std::chrono_literals;

class UnchangedRecordProcessTest : public ClientProcessFixture {
 protected:
  void SetUp() override {
    ClientProcessFixture::SetUp();
    ASSERT_TRUE(testsupport::writeFile(m_root + kClientFolder + "/Dovra4.ini",
                                       "[Setup]\nLog=1\nExpandLevel=3\n[Socket]\nConnectionTimeout=5\n"));
  }

  // Every patient and first-visit chart as the server sends them.
  std::string StoredImages() {
    std::string images;
    CPersonRequest persons(m_socket);
    std::vector<CPerson> patients;
    if (persons.GetAll("ID", patients) != 0) return "PERSON.GETALL failed";
    for (CPerson& p : patients) {
      images += Serialize(p);
      std::vector<CIniDovraData> charts;
      if (CIniDovraRequest(m_socket).GetAll(p.Find("ID")->GetInt(), "初診日", charts) != 0) return "INIDOV.GETALL failed";
      for (CIniDovraData& c : charts) {
        images += Serialize(c);
        images += Serialize(c.feeItems);
      }
    }
    return images;
  }

  CClientSocket m_socket;
};

TEST_F(UnchangedRecordProcessTest, WalkingOverRecordsNobodyEditedAsksNothingAndStoresNothing) {
  // The cash-book link names the chart item that holds the first-visit fee.
  StartServer("\n[Rendo]\nSyosinryo=初診料\n");
  ConnectAsAnotherClient(m_socket);
  ASSERT_FALSE(HasFatalFailure());

  // A patient without sex, birth date or Rh, and one with the usual values.
  CPerson odd;
  odd.SetItemText("名前", "青木一郎");
  odd.SetItemText("フリガナ", "アオキイチロウ");
  odd["性別"] = DataItem("性別", kKindShort);
  odd["性別"].SetValue(kKindShort, 0);
  odd.SetItemText("血液型", "A");
  int oddId = 0;
  ASSERT_EQ(CPersonRequest(m_socket).Add(odd, oddId), 0);
  CPerson usual;
  usual.SetItemText("名前", "伊藤花子");
  usual.SetItemText("フリガナ", "イトウハナコ");
  usual.SetItemText("血液型", "B/プラス");
  usual.SetItemText("生年月日", "1980/04/02");
  int usualId = 0;
  ASSERT_EQ(CPersonRequest(m_socket).Add(usual, usualId), 0);
  // A first-visit chart of the standard template whose date has a time of
  // day, made before the link named its fee item.
  CTemplate templ;
  ASSERT_EQ(CTemplateRequest(m_socket).Get(2, templ), 0);
  CIniDovraData chart;
  chart.SetItemText("顧客ID", std::to_string(oddId));
  chart["初診日"] = DataItem("初診日", kKindDate);
  chart["初診日"].SetDate(OleDateTime(45810.375));
  chart.SetItemText("主訴・病名", "腰痛");
  chart["雛型ID"] = DataItem("雛型ID", kKindLong);
  chart["雛型ID"].SetValue(kKindLong, 2);
  chart.SetTemplate(templ.name, templ.items);
  chart.feeItems["治療代"] = DataItem("治療代", kKindLong);
  chart.feeItems["治療代"].SetValue(kKindLong, 3000);
  int chartId = 0;
  ASSERT_EQ(CIniDovraRequest(m_socket).Add("", chart, chartId), 0);
  const std::string before = StoredImages();

  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected)) << Joined(Spoken());
  SearchEveryPatient(*client, "個人情報該当件数は2件です。");
  // The odd patient, its chart, the usual patient, and back up again.
  const Texts expected = {"1:" + std::to_string(oddId), "2:" + std::to_string(chartId),
                          "1:" + std::to_string(usualId), "2:" + std::to_string(chartId),
                          "1:" + std::to_string(oddId)};
  for (const char* key : {"Down", "Down", "Down", "Up", "Up"}) client->Type(key);
  EXPECT_TRUE(WaitFor([&] { return Shown() == expected; }, 20s))
      << "every move went through without a question: " << ::testing::PrintToString(Shown()) << Joined(ClientTrace());
  EXPECT_EQ(CountLines(ClientTrace(), "保存しますか？"), 0) << Joined(ClientTrace());
  EXPECT_EQ(StoredImages(), before) << "the server holds the records as they were";
  EXPECT_EQ(client->ExitFromMenu(30s), 0) << Joined(Spoken()) << Joined(ClientTrace());
  EXPECT_EQ(StoredImages(), before) << "closing asked nothing and stored nothing";
}

}  // namespace
