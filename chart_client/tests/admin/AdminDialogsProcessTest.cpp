// The admin client's clinic information and postal data update, end to end:
// the real client against the real server, opened from the admin menu and
// worked with keys only; what the client says and what the server then
// holds and answers are checked.
#include "../../common/tests/CannedHttpServer.h"

#include "ClientProcessFixture.h"
#include "PostalArchive.h"
#include "Yubin.h"
#include "ZvDate.h"

namespace {

using namespace clienttest;
using namespace std::chrono_literals;

// Each test starts the server, works the client with key presses and waits for spoken or traced
// lines where the next step depends on them, since both programs run at their own pace. Results
// are then checked outside the client: by a separate request to the server, by counting lines of
// the server's trace, or by reading files under m_root. Files that the programs need are written
// before they start. Counts that must not grow are checked after Exit, when the client can send
// nothing more.
constexpr const char* kYubinFolder = "/data/Orlo/ソラベルサーバー Ver4/YubinData";

class AdminDialogsProcessTest : public ClientProcessFixture {
 protected:
  void SetUp() override {
    ClientProcessFixture::SetUp();
    // The postal data test downloads from an HTTP server inside the test, so a proxy set on the
    // computer must not come between.
    testsupport::UnsetProxies();
  }
  // One request to the server as a separate protocol client; the answer.
  std::string Ask(const std::string& request) {
    // Each question uses a new connection. When that fails the answer is empty, which contains
    // none of the expected texts, so the caller's check fails instead of the helper.
    testsupport::RawClient raw(m_port);
    if (!raw.Connected() || !raw.Send(testsupport::RequestFrame(request))) return std::string();
    return raw.ReadAnswer(10000);
  }
  int ServerCount(const std::string& text) const { return CountLines(ServerTrace(), text); }
  void Exit(ClientProcess& client) {
    EXPECT_EQ(client.ExitFromMenu(20s), 0);
  }
};

TEST_F(AdminDialogsProcessTest, ClinicInformationIsTypedSavedAndReadBack) {
  StartServer();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  client->Type("Alt+A");
  client->Type("C");
  ASSERT_TRUE(Said("診療所名 ")) << ::testing::PrintToString(Spoken());
  for (const char* key : {"s", "a", "k", "u", "r", "a"}) client->Type(key);
  client->Type("Alt+O");
  // The trace line shows that the save has reached the server. Asking for the value before that
  // could still give the old one.
  ASSERT_TRUE(WaitFor([&] { return ServerCount("CLINIC.UPD") > 0; }, 20s)) << ::testing::PrintToString(ServerTrace());
  EXPECT_NE(Ask("CLINIC.GETVAL 診療所名").find("sakura"), std::string::npos) << "the server holds what was typed";

  // Opened again, the field reads what the server holds, once; leaving
  // without a change writes nothing.
  client->Type("Alt+A");
  client->Type("C");
  ASSERT_TRUE(Said("診療所名 sakura")) << ::testing::PrintToString(Spoken()) << ::testing::PrintToString(ClientTrace());
  client->Type("Escape");
  client->Type("Alt+A");
  client->Type("C");
  // The first reading is still among the spoken lines, so waiting for the text alone would succeed
  // at once. Only a second line proves the new opening.
  ASSERT_TRUE(WaitFor([&] { return CountLines(Spoken(), "診療所名 sakura") >= 2; }, 20s))
      << "Escape closed the dialog, so it opens again";
  client->Type("Escape");
  Exit(*client);
  EXPECT_EQ(ServerCount("CLINIC.UPD"), 1) << "closing without a change writes nothing";
  EXPECT_EQ(CountLines(Spoken(), "診療所名 sakura"), 2) << "each opening reads the field once";
  EXPECT_EQ(CountLines(ClientTrace(), "[CDovraApp::Message]"), 0) << "no box at all";
}

TEST_F(AdminDialogsProcessTest, PostalDataUpdateReplacesTheListTheRunningServerAnswersFrom) {
  const std::string folder = m_root + kYubinFolder;
  fs::create_directories(folder);
  // 1000005 is only in the new list, so the same question must be refused before the update and
  // answered after it.
  const std::string oldList = PostalListLine("1000000", "以下に掲載がない場合") + PostalListLine("1000001", "千代田");
  const std::string newList = oldList + PostalListLine("1000005", "丸の内");
  ASSERT_TRUE(testsupport::writeFile(folder + "/KEN_ALL.csv", oldList));
  {
    // The server is started with a finished old list: the CSV and the index files made from it,
    // where a result of 1 means success.
    CYubin maker;
    maker.SetFolder(folder);
    ASSERT_EQ(maker.CreateIndexFiles(), 1);
  }
  // The archive's entry is KEN_ALL.CSV, while the list is expected on disk as KEN_ALL.csv, so the
  // update has to store it under the server's spelling.
  testsupport::CannedServer http({{"/zipcode/ken_all.zip", testsupport::ok(ZipArchiveBytes(m_root + "/made.zip", "KEN_ALL.CSV", newList))}});
  ASSERT_GT(http.port(), 0);
  const std::string url = http.url("/zipcode/ken_all.zip");
  // DataURL leads the download to the test's own HTTP server. The entry is looked for again at the
  // end, because writing the update date must not lose it.
  ASSERT_TRUE(testsupport::writeFile(m_root + kClientFolder + "/Dovra4.ini",
                                     "[Setup]\nLog=1\n[Socket]\nConnectionTimeout=5\n[Yubin]\nDataURL=" + url + "\n"));

  StartServer();
  EXPECT_EQ(Ask("YUBIN.GETADDR 1000005").substr(0, 7), "NG 0021") << "not in the old list";
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  client->Type("Alt+A");
  client->Type("U");
  ASSERT_TRUE(Traced("コマンド 32889"));
  client->Type("Alt+D");
  ASSERT_TRUE(Traced("日本郵便のホームページより郵便番号データをダウンロードします。"));
  client->AnswerBox();
  ASSERT_TRUE(Traced("ファイルダウンロードとインデックスファイルの作成が正常に完了しました。", 60s))
      << ::testing::PrintToString(ClientTrace());
  client->AnswerBox();
  EXPECT_TRUE(InOrder(Spoken(), {"ファイルダウンロード中です。", "インデックスファイル作成中です。"}))
      << ::testing::PrintToString(Spoken());

  EXPECT_EQ(testsupport::readFile(folder + "/KEN_ALL.csv"), newList);
  const std::string answer = Ask("YUBIN.GETADDR 1000005");
  EXPECT_EQ(answer.substr(0, 7), "OK 0000") << "the running server answers from the new list";
  EXPECT_NE(answer.find("丸の内"), std::string::npos);
  Exit(*client);
  const std::string ini = testsupport::readFile(m_root + kClientFolder + "/Dovra4.ini");
  EXPECT_NE(ini.find("DataURL=" + url), std::string::npos) << ini;
  EXPECT_NE(ini.find("UpdateDate=" + CZvDate(OleDateTime::GetCurrentTime()).FormatDate("%Y年%m月%d日")), std::string::npos)
      << ini;
  // One request in all: the archive is fetched once.
  EXPECT_EQ(http.requests.size(), 1u);
}

TEST_F(AdminDialogsProcessTest, CashBookLinkSettingsAreStoredOnlyWhenComplete) {
  StartServer();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  // The entry is reached by arrow keys, so its place in the menu matters. If entries move, the
  // wait for コマンド 32880 after each opening shows that something else was opened.
  const auto open = [&] {
    client->Type("Alt+A");
    client->Type("Up");
    client->Type("Up");
    client->Type("Return");
  };
  // Link off: OK stores the default settings.
  open();
  ASSERT_TRUE(Traced("コマンド 32880")) << ::testing::PrintToString(ClientTrace());
  client->Type("Alt+O");
  ASSERT_TRUE(WaitFor([&] { return ServerCount("RENDO.SETPARAM") == 1; }, 20s)) << ::testing::PrintToString(ServerTrace());
  // Link on without a fee: refused with its message, nothing stored.
  open();
  // The first opening left the same line in the trace, so the second opening is known by a count
  // of 2.
  ASSERT_TRUE(WaitFor([&] { return CountLines(ClientTrace(), "コマンド 32880") == 2; }, 20s));
  client->Type("Space");
  client->Type("Alt+O");
  ASSERT_TRUE(Traced("代金の項目が１つも選択されていません。"));
  // The message box is answered first. Only then does Escape reach the settings dialog, which the
  // refusal left open.
  client->AnswerBox();
  client->Type("Escape");
  Exit(*client);
  // The one request is from the first opening; the refused OK and the Escape added none.
  EXPECT_EQ(ServerCount("RENDO.SETPARAM"), 1);
}

}  // namespace
