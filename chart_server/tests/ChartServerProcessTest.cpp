// The chart server program itself: started on a free port with its own
// folders and a fresh database, spoken to with the client classes and with
// raw request frames.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ByteImage.h"
#include "ClientSocket.h"
#include "GeneralRequest.h"
#include "IniFile.h"
#include "ServerProcessFixture.h"

namespace fs = std::filesystem;
using testsupport::RawClient;
using testsupport::RequestFrame;

class ChartServerProcess : public ServerProcessTest {
 protected:
  void SetUp() override {
    ServerProcessTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(StartListening(server), "");
  }
  void TearDown() override { server.Stop(); }

  servertest::ServerProcess server;
};

TEST_F(ChartServerProcess, FirstStartMakesTheDatabaseAndAnswersTheClient) {
  const std::string db = DocumentsFolder() + "/DovraDB.dov";
  EXPECT_TRUE(fs::exists(db));
  EXPECT_EQ(ini::GetProfileString(DocumentsFolder() + "/DovraServer4.ini", "Setup", "DBFilePath", ""), db);
  CClientSocket socket;
  socket.SetServer("127.0.0.1", port);
  socket.SetConnectTimeout(5000);
  socket.SetResponseTimeout(5000);
  ASSERT_EQ(socket.Connect(), 0);
  CGeneralRequest general(socket);
  std::string version;
  EXPECT_EQ(general.GetVersion(version), 0);
  EXPECT_EQ(version, "4.0.0.0");
  int status = 0;
  EXPECT_EQ(general.GetStatus(status), 0);
  EXPECT_EQ(status, 2);
  socket.Disonnect();
}

TEST_F(ChartServerProcess, RequestSentInOneBytePiecesIsAnsweredOnce) {
  RawClient client(port);
  ASSERT_TRUE(client.Connected());
  const std::string frame = RequestFrame("REQ.STATUS");
  for (char c : frame) {
    ASSERT_TRUE(client.Send(std::string(1, c)));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::string answer = client.ReadAnswer();
  ASSERT_EQ(answer.size(), 36u);
  EXPECT_EQ(answer.substr(0, 28), "OK 0000 REQ.STATUS          ");
  EXPECT_EQ(BytesToInt(answer, 32), 2);
  EXPECT_EQ(client.Read(1, 300), "") << "nothing more is sent";
}

TEST_F(ChartServerProcess, PipelinedRequestsAreAnsweredOneByOneInOrder) {
  RawClient client(port);
  ASSERT_TRUE(client.Connected());
  ASSERT_TRUE(client.Send(RequestFrame("REQ.VERSION") + RequestFrame("GEN.GETCOUNT 初診カルテ 雛型ID=3") +
                          RequestFrame("FOO")));
  const std::string first = client.ReadAnswer();
  const std::string second = client.ReadAnswer();
  const std::string third = client.ReadAnswer();
  EXPECT_EQ(first.substr(0, 19), "OK 0000 REQ.VERSION");
  EXPECT_EQ(first.substr(32), "4.0.0.0");
  EXPECT_EQ(second.substr(0, 20), "OK 0000 GEN.GETCOUNT");
  EXPECT_EQ(second.substr(32), " 2");
  EXPECT_EQ(third.substr(0, 11), "OK 0000 FOO");
}

TEST_F(ChartServerProcess, MalformedFrameClosesOnlyItsOwnConnection) {
  RawClient good(port);
  RawClient bad(port);
  ASSERT_TRUE(good.Connected());
  ASSERT_TRUE(bad.Connected());
  // A command text without the header: its first bytes cannot be a length.
  ASSERT_TRUE(bad.Send("REQ.VERSION"));
  EXPECT_EQ(bad.Read(1, 5000), "");
  EXPECT_TRUE(bad.Closed()) << "the broken connection is closed";
  ASSERT_TRUE(good.Send(RequestFrame("REQ.STATUS")));
  const std::string answer = good.ReadAnswer();
  ASSERT_EQ(answer.size(), 36u);
  EXPECT_EQ(answer.substr(0, 7), "OK 0000");
  EXPECT_EQ(server.Process().state(), QProcess::Running);
}
