// The patient form end to end: the real client and server, driven by keys
// only. A new patient is typed, its address looked up from its postal code
// (the server's postal list made from a small KEN_ALL.csv) and saved; the
// server holds it as typed. The appointment client's link, written by a
// second program, is taken and answered with "ready".
#include "ClientProcessFixture.h"
#include "../../chart_server/tests/KenAllLine.h"

#include <QProcess>

#include "Cp932.h"
#include "PersonRequest.h"
#include "Yubin.h"

namespace {

using namespace clienttest;
using namespace std::chrono_literals;

class PatientFormProcessTest : public ClientProcessFixture {
 protected:
  // The server's postal list, as the postal data update leaves it.
  void MakePostalData() {
    const std::string folder = m_root + "/data/Orlo/ソラベルサーバー Ver4/YubinData";
    fs::create_directories(folder);
    ASSERT_TRUE(testsupport::writeFile(folder + "/KEN_ALL.csv",
                                       KenAllLine("13101", "1000001", "東京都", "千代田区", "千代田") +
                                           KenAllLine("02201", "0300801", "青森県", "青森市", "新町")));
    CYubin builder;
    builder.SetFolder(folder);
    ASSERT_EQ(builder.CreateIndexFiles(), 1);
  }
  // Every patient the server holds, asked through a connection of the test's own.
  std::vector<CPerson> StoredPatients() {
    CClientSocket socket;
    socket.SetServer("127.0.0.1", m_port);
    socket.SetResponseTimeout(10000);
    std::vector<CPerson> patients;
    if (socket.Connect() != 0) return patients;
    CPersonRequest request(socket);
    request.GetAll("ID", patients);
    socket.Disonnect();
    return patients;
  }
  void TypeText(ClientProcess& client, const std::string& utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
      const std::size_t len = cp932::utf8CharLengthAt(utf8, at);
      client.Type(utf8.substr(at, len));
      at += len;
    }
  }
  // The link sender with the client's folders (the link lives in its session).
  int SendLink(const std::string& text) {
    QProcess sender;
    sender.setProcessEnvironment(servertest::ServerProcess::Environment(m_root, m_port, std::string()));
    sender.start(QString::fromStdString(testsupport::binDir() + "/../tests/link_sender"),
                 {QString::fromStdString(text)});
    if (!sender.waitForFinished(30000)) {
      sender.kill();
      sender.waitForFinished(5000);
      return -1;
    }
    return sender.exitStatus() == QProcess::NormalExit ? sender.exitCode() : -1;
  }
};

TEST_F(PatientFormProcessTest, ANewPatientIsTypedLookedUpByPostalCodeAndSaved) {
  MakePostalData();
  StartServer();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  // F2 names the command, the second press opens the template choice,
  // whose first line Return takes.
  client->Type("F2");
  client->Type("F2");
  client->Type("Return");
  ASSERT_TRUE(Said("個人情報画面　名前　")) << ::testing::PrintToString(Spoken())
                                            << ::testing::PrintToString(ClientTrace());
  client->Type("Tab");
  TypeText(*client, "山田");
  client->Type("Tab");
  TypeText(*client, "やまだ");
  client->Type("Tab");
  TypeText(*client, "1000001");
  // オプション > 郵便番号から住所を検索
  client->Type("Alt+O");
  client->Type("A");
  ASSERT_TRUE(Traced("コマンド 32838"));
  client->Type("Ctrl+S");
  ASSERT_TRUE(Said("保存しました。")) << ::testing::PrintToString(Spoken());
  EXPECT_EQ(CountLines(Spoken(), "個人情報画面　名前　"), 1) << "the form names itself once";

  const std::vector<CPerson> stored = StoredPatients();
  ASSERT_EQ(stored.size(), 1u);
  const CPerson& p = stored[0];
  EXPECT_EQ(p.ItemText("名前"), "山田");
  EXPECT_EQ(p.ItemText("フリガナ"), "ヤマダ") << "the reading is stored in katakana";
  EXPECT_EQ(p.ItemText("郵便番号"), "100-0001");
  EXPECT_EQ(p.ItemText("住所１"), "東京都千代田区千代田");

  // The appointment client asks for the patient; the client reads the text,
  // passes the selection on and is ready for the next one.
  const std::string id = IntToStr08(p.Find("ID")->GetInt());
  EXPECT_EQ(SendLink("PSEL,ID=" + id + ",日付=2026/12/17"), 0);
  EXPECT_TRUE(Traced("param[1] = <ID=" + id + ">"));
  EXPECT_EQ(SendLink("PSEL,住所１=東京"), 0) << "a refused item still leaves the link ready";
  EXPECT_TRUE(Traced("受け付けない項目または値"));

  // The tree took the new patient while the save's requests ran; the
  // program still ends from its menu.
  client->Type("Alt+F");
  client->Type("X");
  EXPECT_EQ(client->WaitExit(30s), 0) << ::testing::PrintToString(Spoken())
                                      << ::testing::PrintToString(ClientTrace());
  EXPECT_EQ(CountLines(ClientTrace(), "応答待ち中の要求は送信できません"), 0) << ::testing::PrintToString(ClientTrace());
}

}  // namespace
