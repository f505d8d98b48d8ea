// The real chart client (Dovra4) against the real chart server
// (DovraServer4), both started by the test on the offscreen platform with
// the test's own home and XDG folders: the client is driven with keys only,
// through its key feed, and what it says (through the recording speech
// library, with a process that passes for PC-Talker) and what the server
// records of it are checked.
#include "ClientProcessFixture.h"

namespace {

using namespace clienttest;
using namespace std::chrono_literals;
using ClientProcessTest = ClientProcessFixture;

TEST_F(ClientProcessTest, StartsConnectsShowsTheSplitFrameAndLeavesWithTerminate) {
  StartServer();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected)) << ::testing::PrintToString(Spoken());
  // The split frame's tree has the focus; F5 stays there while the data
  // pane is empty.
  client->Type("F5");
  EXPECT_EQ(CountLines(Spoken(), "ツリービュー"), 1) << "the tree speaks once at the start, and F5 stays silent";
  // A second start brings this one to the front and ends.
  {
    ClientProcess second(m_root, m_port, m_root + "/second-spoken.txt");
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.WaitExit(20s), 0);
  }
  EXPECT_EQ(client->ExitFromMenu(20s), 0);

  EXPECT_TRUE(InOrder(Spoken(), {kStarted, "ツリービュー　", kConnected, kEnding})) << ::testing::PrintToString(Spoken());
  const Texts server = ServerTrace();
  EXPECT_TRUE(InOrder(server, {"bAdminUser = 1", "[OK 0000 REQ.VERSION", "[OK 0000 REQ.STATUS",
                               "[OK 0000 REQ.TERMINATE 3000", "クライアントクローズ"}))
      << ::testing::PrintToString(server);
  const Texts trace = ClientTrace();
  EXPECT_EQ(CountLines(trace, "□ UserAdmin : [1]"), 1);
  EXPECT_EQ(CountLines(trace, "[CDovraApp::Message]"), 0) << "no box at all";
  EXPECT_EQ(CountLines(trace, "■ REQ_TERMINATE コマンド送信"), 1);
  EXPECT_NE(testsupport::readFile(m_root + kClientFolder + "/DOVServer.ini").find("ComputerName="), std::string::npos)
      << "the server's address is written back at the end";
}

TEST_F(ClientProcessTest, AStopSignalEndsTheClientAsTheExitCommandDoes) {
  StartServer();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  client->Terminate();
  EXPECT_EQ(client->WaitExit(20s), 0);
  EXPECT_TRUE(InOrder(ServerTrace(), {"[OK 0000 REQ.STATUS", "[OK 0000 REQ.TERMINATE 3000"}))
      << ::testing::PrintToString(ServerTrace());
  EXPECT_EQ(CountLines(Spoken(), kEnding), 1);
}

TEST_F(ClientProcessTest, FunctionKeysSpeakTheirItemFirstAndRunOnTheSecondPress) {
  StartServer();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  const std::size_t before = Spoken().size();
  for (const char* key : {"F2", "F7", "F2"}) client->Type(key);
  EXPECT_TRUE(WaitFor([&] { return Spoken().size() >= before + 3; }, 10s));
  const Texts spoken = Spoken();
  EXPECT_EQ(Texts(spoken.begin() + static_cast<std::ptrdiff_t>(before), spoken.end()),
            (Texts{"新規作成　個人情報メニューを開く", "条件検索メニューを開く", "新規作成　個人情報メニューを開く"}));
  EXPECT_EQ(CountLines(ClientTrace(), "コマンド 32771"), 0) << "no second press yet";
  client->Type("F2");
  EXPECT_TRUE(Traced("コマンド 32771"));
  client->Type("Escape");  // the template choice it opened
  EXPECT_EQ(client->ExitFromMenu(20s), 0);
}

TEST_F(ClientProcessTest, TheAdminClientTriesThreeTimesThenSaysItCannotConnect) {
  StartServer();
  // The server runs (its mark is found), but not where the client looks.
  auto client = StartClient(clienttest::ClosedPort());
  ASSERT_TRUE(Traced("ソラベルサーバーに接続できません。サーバー設定を確認してください。", 30s))
      << ::testing::PrintToString(ClientTrace());
  const Texts trace = ClientTrace();
  EXPECT_TRUE(InOrder(trace, {"■ 管理クライアント --> サーバー検索へ", "サーバー検出完了", "■ ソラベルサーバーに接続要求 (2)",
                              "■ ソラベルサーバーに接続要求 (1)", "■ ソラベルサーバーに接続要求 (0)",
                              "[CDovraApp::Message] ソラベルサーバーに接続できません。"}))
      << ::testing::PrintToString(trace);
  EXPECT_EQ(CountLines(trace, "■ ソラベルサーバーに接続要求 ("), 3);
  client->AnswerBox();
  EXPECT_EQ(client->ExitFromMenu(20s), 0);
  EXPECT_EQ(CountLines(Spoken(), kConnected), 0);
  EXPECT_EQ(CountLines(ServerTrace(), "REQ.VERSION"), 0);
}

TEST_F(ClientProcessTest, WithoutAServerAddressFileTheStartSaysWhyAndEnds) {
  // No server has recorded itself on this computer and no address file exists.
  auto client = StartClient(m_port, "次のサーバー設定ファイルが見つかりません。");
  client->AnswerBox();
  ASSERT_TRUE(Traced("初期化に失敗したためアプリケーションを終了します。"));
  client->AnswerBox();
  EXPECT_EQ(client->WaitExit(20s), 2);
  const std::string trace = testsupport::readFile(m_root + kClientFolder + "/DOVRALOG.txt");
  const std::string path = m_root + kClientFolder + "/DOVServer.ini";
  EXPECT_NE(trace.find("次のサーバー設定ファイルが見つかりません。\r\n" + path), std::string::npos) << trace;
  EXPECT_NE(trace.find("初期化に失敗したためアプリケーションを終了します。\r\n\r\n(サーバー情報取得失敗)"), std::string::npos)
      << trace;
}

}  // namespace
