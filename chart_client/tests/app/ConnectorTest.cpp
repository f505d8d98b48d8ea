// Connecting to the chart server: the checks after the connection against a
// scripted server (what is sent, which code each failure gives), and the
// admin client's three attempts.
#include "../../records/tests/ScriptedServer.h"

#include "ClientSocket.h"
#include "ClientTestSupport.h"
#include "DovraConnector.h"
#include "QtTestApplication.h"
#include "RequestBase.h"

using clienttest::Answer;
using clienttest::ScriptedServer;

namespace {

[[maybe_unused]] ::testing::Environment* const g_app = ::testing::AddGlobalTestEnvironment(
    new testsupport::QtTestApplication<QApplication>("chart_client_tests"));  // gtest owns it

// Stands in for the main window. The flags startable and alreadyRunning decide how the server
// search ends, the counters show which calls the connector made, and Pause returns at once, so the
// retry test need not wait out its pauses.
struct FakeFrame : IConnectionFrame {
  bool FindOrStartServer(bool, bool& already) override {
    ++starts;
    already = alreadyRunning;
    return startable;
  }
  void BringToTop() override { ++raised; }
  void Pause(int) override { ++pauses; }
  void SetLinkReady(bool ready) override { readyCalls.push_back(ready); }
  std::string FocusClassName() override { return "QTreeWidget"; }
  bool startable = true;
  bool alreadyRunning = true;
  int starts = 0;
  int raised = 0;
  int pauses = 0;
  std::vector<bool> readyCalls;
};

// The frame's text length stands at offset 4 and the text itself at offset 8, so REQ.STATUS gives
// a length of 10 and substr(8, 10).
std::string Verb(const std::string& frame) {
  const std::string text = frame.substr(8, static_cast<std::size_t>(BytesToInt(frame, 4)));
  return text;
}

class ConnectorTest : public clienttest::ContextFixture {
 protected:
  void SetUp() override {
    ContextFixture::SetUp();
    socket.SetConnectTimeout(3000);
    socket.SetResponseTimeout(3000);
  }

  // Declaration order matters: doc takes socket and host, and connector takes socket, doc and
  // frame, so each is built after what it uses and destroyed before it.
  CClientSocket socket;
  clienttest::TestDocHost host;
  CDovraDoc doc{socket, host};
  FakeFrame frame;
  CDovraConnector connector{socket, doc, frame};
};

std::string VersionAnswer(const std::string& version) {
  return Answer(true, 0, "REQ.VERSION", version + std::string(1, '\0'));
}

TEST_F(ConnectorTest, ChecksAfterTheConnectionSendTheirRequestsInOrderAndStopAtTheFirstFailure) {
  RendoKey key;
  // Values that differ from a default RendoKey; otherwise the comparison at the end of each case
  // could not tell fetched settings from untouched ones.
  key.IsLinked = 1;
  key.sDBFilePath = "/srv/books.vqm";
  const std::string rendoOk = Answer(true, 0, "RENDO.GETPARAM", LengthAndImage(key));
  const std::string statusOk = Answer(true, 0, "REQ.STATUS", IntToBytes(2));
  const std::string zOk = Answer(true, 0, "DB.EXISTS Zezidiru");
  const std::string dOk = Answer(true, 0, "DB.EXISTS Dovra");
  struct Case {
    const char* name;
    std::vector<std::string> replies;
    int code;
    std::vector<std::string> sent;
    bool connectedAfter;
  };
  // The full sequence of a successful run. A missing chart database does not shorten it: the
  // settings are still requested and the code stays 0.
  const std::vector<std::string> all = {"REQ.VERSION", "REQ.STATUS", "DB.EXISTS Zezidiru", "DB.EXISTS Dovra",
                                        "RENDO.GETPARAM"};
  // Version parts compare as numbers: 1.0.13 is accepted and 1.0.9 refused, although as text 1.0.9
  // would sort last. 4.0 is refused for its missing parts despite the higher first number. In this
  // table only a refused version closes the connection; the other failures leave the socket open.
  const Case cases[] = {
      {"everything answers", {VersionAnswer("4.0.0.0"), statusOk, zOk, dOk, rendoOk}, 0, all, true},
      {"the oldest version accepted", {VersionAnswer("1.0.13"), statusOk, zOk, dOk, rendoOk}, 0, all, true},
      {"no version", {Answer(false, 1, "REQ.VERSION")}, 112, {"REQ.VERSION"}, true},
      {"an older server", {VersionAnswer("1.0.9")}, 113, {"REQ.VERSION"}, false},
      {"a version with fewer parts", {VersionAnswer("4.0")}, 113, {"REQ.VERSION"}, false},
      {"no status", {VersionAnswer("4.0.0.0"), Answer(false, 6, "REQ.STATUS")}, 114,
       {"REQ.VERSION", "REQ.STATUS"}, true},
      {"no appointment database", {VersionAnswer("4.0.0.0"), statusOk, Answer(false, 4, "DB.EXISTS Zezidiru")}, 117,
       {"REQ.VERSION", "REQ.STATUS", "DB.EXISTS Zezidiru"}, true},
      {"no chart database changes nothing",
       {VersionAnswer("4.0.0.0"), statusOk, zOk, Answer(false, 4, "DB.EXISTS Dovra"), rendoOk}, 0, all, true},
      {"no cash-book settings",
       {VersionAnswer("4.0.0.0"), statusOk, zOk, dOk, Answer(false, 1, "RENDO.GETPARAM")}, 118, all, true},
  };
  for (const Case& c : cases) {
    // A new server for each case keeps replies left over from one case out of the next; the
    // settings and the recorded calls belong to the fixture and are reset by hand below.
    ScriptedServer server;
    for (const auto& reply : c.replies) server.Add(reply);
    socket.SetServer("127.0.0.1", server.port());
    doc.m_rendoKey = RendoKey();
    frame.readyCalls.clear();
    EXPECT_EQ(connector.DoConnectToServer(false, true), c.code) << c.name;
    EXPECT_EQ(connector.LastConnectCode(), c.code) << c.name;
    std::vector<std::string> sent;
    for (const auto& f : server.frames()) sent.push_back(Verb(f));
    EXPECT_EQ(sent, c.sent) << c.name;
    EXPECT_EQ(socket.IsConnected(), c.connectedAfter) << c.name;
    EXPECT_EQ(frame.readyCalls, std::vector<bool>{true}) << c.name << ": the link is ready after any connection";
    EXPECT_EQ(doc.m_rendoKey == key, c.code == 0) << c.name << ": the document keeps the fetched settings";
    // Seven of the nine cases end with the socket still open, so it is closed here before the next
    // case points it at another port.
    socket.Disonnect();
  }
}

TEST_F(ConnectorTest, TheAdminClientMakesThreeAttemptsTenMillisecondsApart) {
  socket.SetServer("127.0.0.1", clienttest::ClosedPort());
  EXPECT_EQ(connector.DoConnectToServer(true, true), CDovraConnector::kErrCannotConnect);
  EXPECT_EQ(frame.starts, 1);
  EXPECT_EQ(frame.raised, 1);
  EXPECT_EQ(frame.pauses, 3) << "one pause before the first attempt, one between attempts";
  // The bracket is matched without a number to count all attempts; the numbers 2 and 0 each turn
  // up once among the three.
  EXPECT_EQ(TraceCount("■ ソラベルサーバーに接続要求 ("), 3);
  EXPECT_EQ(TraceCount("■ ソラベルサーバーに接続要求 (2)"), 1);
  EXPECT_EQ(TraceCount("■ ソラベルサーバーに接続要求 (0)"), 1);
  EXPECT_TRUE(frame.readyCalls.empty());
  // alreadyRunning is true by default, so the trace reports a server that was found; the next test
  // clears it and expects the text for a started one.
  EXPECT_EQ(TraceCount("サーバー検出完了"), 1);
}

TEST_F(ConnectorTest, TheAdminClientStopsAtTheFirstAttemptThatConnects) {
  ScriptedServer server;
  for (const auto& reply : {VersionAnswer("4.0.0.0"), Answer(true, 0, "REQ.STATUS", IntToBytes(2)),
                            Answer(true, 0, "DB.EXISTS Zezidiru"), Answer(true, 0, "DB.EXISTS Dovra"),
                            Answer(true, 0, "RENDO.GETPARAM", LengthAndImage(RendoKey()))})
    server.Add(reply);
  socket.SetServer("127.0.0.1", server.port());
  frame.alreadyRunning = false;
  EXPECT_EQ(connector.DoConnectToServer(true, true), 0);
  EXPECT_EQ(server.connections(), 1);
  EXPECT_EQ(TraceCount("■ ソラベルサーバーに接続要求 ("), 1);
  EXPECT_EQ(TraceCount("サーバー起動完了"), 1);
}

TEST_F(ConnectorTest, WithoutAnAttemptTheServerCannotBeReached) {
  struct Case {
    const char* name;
    bool admin;
    bool startable;
    bool serverKnown;
  };
  const Case cases[] = {
      {"admin client whose server cannot be started", true, false, true},
      {"client without a server name or address", false, true, false},
  };
  for (const Case& c : cases) {
    ScriptedServer server;
    // The socket gets the address of a server that really listens, so a count of 0 connections
    // means that no attempt was made, not that one failed.
    socket.SetServer("127.0.0.1", server.port());
    frame.startable = c.startable;
    EXPECT_EQ(connector.DoConnectToServer(c.admin, c.serverKnown), CDovraConnector::kErrCannotConnect) << c.name;
    EXPECT_EQ(server.connections(), 0) << c.name;
    EXPECT_TRUE(server.frames().empty()) << c.name << ": no checks run on a socket that is not connected";
  }
}

TEST_F(ConnectorTest, DisconnectClosesAndTakesTheLinkOffline) {
  ScriptedServer server;
  socket.SetServer("127.0.0.1", server.port());
  ASSERT_EQ(connector.ConnectOnce(), 0);
  ASSERT_TRUE(socket.IsConnected());
  EXPECT_EQ(connector.DoDisconnect(), 0);
  EXPECT_FALSE(socket.IsConnected());
  // One entry only: ConnectOnce by itself does not announce the link, so the false comes from
  // DoDisconnect.
  EXPECT_EQ(frame.readyCalls, std::vector<bool>{false});
}

}  // namespace
