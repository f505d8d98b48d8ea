/*
 * Drives a real CClientSocket over the loopback interface against a ScriptedServer that plays back
 * prepared answers. A test queues a Reply, makes a blocking request, then checks the returned
 * code, the answer bytes and the frames the server received. Answers are queued before the request
 * because the call does not return until the answer, a failure or the timeout comes. The fixture
 * tests start connected, while the ClientSocketConnect tests build their own socket to look at
 * connecting and at requests without a connection. Many time limits are chosen to lie between two
 * possible outcomes, so changing one delay usually means checking the others in that test.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "AppContext.h"
#include "ClientSocket.h"
#include "GeneralRequest.h"
#include "ScriptedServer.h"
#include "SocketOwner.h"

using clienttest::Answer;
using clienttest::Frame;
using clienttest::Reply;
using clienttest::ScriptedServer;

namespace {

::testing::Environment* const kQtApp =
    ::testing::AddGlobalTestEnvironment(new clienttest::QtAppEnvironment("records_tests"));

// Counts the notifications of the socket so a test can tell "told once" from "never told" and
// "told twice".
struct RecordingOwner : ISocketOwner {
  void OnSocketConnected() override { ++connected; }
  void OnSocketClosed(int error) override {
    ++closed;
    lastError = error;
  }
  void OnSocketOutOfBand(int) override {}
  int connected = 0;
  int closed = 0;
  // Starts at -1 because an orderly close reports 0, which must differ from no report at all.
  int lastError = -1;
};

// Gives each test a fresh server and a socket already connected to it. The members are destroyed
// in reverse order, so the socket goes first and its pointer to the owner stays valid for as long
// as the socket lives. Keep the socket declared last.
class ClientSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    socket.SetServer("127.0.0.1", server.port());
    socket.SetConnectTimeout(2000);
    socket.SetResponseTimeout(2000);
    // The owner is set before Connect, otherwise the connected notification that the first test
    // counts would be missed.
    socket.SetOwner(&owner);
    // A fatal failure here makes GoogleTest skip the test body, so no test runs its requests on an
    // unconnected socket.
    ASSERT_EQ(socket.Connect(), 0);
    ASSERT_EQ(socket.GetStatus(), CClientSocket::kConnected);
  }

  ScriptedServer server;
  RecordingOwner owner;
  CClientSocket socket;
};

TEST_F(ClientSocketTest, ConnectTellsTheOwnerAndSendsTheExactFrame) {
  EXPECT_EQ(owner.connected, 1);
  // The length is given because the data holds a zero byte, at which a plain C string would end.
  const std::string data("\x01\x00\x02", 3);
  server.Add(Answer(true, 0, "PERSON.ADD"));
  std::string answer;
  EXPECT_EQ(socket.SendCommandDataWait("PERSON.ADD", data, answer), 0);
  ASSERT_EQ(server.frames().size(), 1u);
  // The first number counts the whole frame, itself included: 4 + 4 + 10 for the command + 3 for
  // the data = 21. The second is the length of the command alone, which tells the server where the
  // data begins.
  EXPECT_EQ(server.frames()[0], IntToBytes(21) + IntToBytes(10) + "PERSON.ADD" + data);
  // An answer without a body is 28 characters of header and a 4-byte body length, and the caller
  // gets all 32 bytes, not just the body.
  EXPECT_EQ(answer.size(), 32u);
}

// However the bytes of an answer are cut, the answer is the same.
TEST_F(ClientSocketTest, AnswersAreAssembledFromAnyPieces) {
  const std::string body(100, 'x');
  // A body length of -1 announces a body in segments, each with its own length in front.
  std::string segmented = Answer(true, 0, "SRCH.LIST", "", -1);
  // The segment of length 0 in the middle must not end the answer; only the length -1 does. The
  // caller gets the raw bytes with the segment lengths still in them.
  segmented += IntToBytes(3) + "abc" + IntToBytes(0) + IntToBytes(2) + "de" + IntToBytes(-1);
  struct Case {
    const char* name;
    std::string text;
    std::string bytes;
    std::size_t chunk;
  } cases[] = {
      {"empty body whole", "REQ.STATUS", Answer(true, 0, "REQ.STATUS"), 0},
      {"empty body 1-byte pieces", "REQ.STATUS", Answer(true, 0, "REQ.STATUS"), 1},
      {"plain body 1-byte pieces", "PERSON.GETALL ID", Answer(true, 0, "PERSON.GETALL ID", body), 1},
      {"plain body 7-byte pieces", "PERSON.GETALL ID", Answer(true, 0, "PERSON.GETALL ID", body), 7},
      {"segmented whole", "SRCH.LIST", segmented, 0},
      {"segmented 1-byte pieces", "SRCH.LIST", segmented, 1},
  };
  // The cases share one connection, so a byte left over from one answer would also spoil the next
  // case.
  for (const Case& c : cases) {
    server.Add(Reply{c.bytes, c.chunk});
    std::string answer;
    EXPECT_EQ(socket.SendCommandWait(c.text, answer), 0) << c.name;
    EXPECT_EQ(answer, c.bytes) << c.name;
  }
}

// The answer with its four code characters replaced.
std::string withCode(std::string answer, const char* code) { return answer.replace(3, 4, code); }

// The word OK or NG decides between success and failure, and the code only says which failure. OK
// 0006 therefore returns 0, while an NG whose code reads as 0 gets kErrNgWithoutCode, since
// returning 0 would look like success.
TEST_F(ClientSocketTest, NgAnswersAreFailures) {
  struct Case {
    const char* name;
    std::string bytes;
    int expected;
  } cases[] = {
      {"NG 001A is 26", Answer(false, 26, "PERSON.GETBYID 5"), 26},
      {"NG 0000 still fails", Answer(false, 0, "PERSON.GETBYID 5", std::string(4, '\0')),
       CClientSocket::kErrNgWithoutCode},
      {"OK 0006 is success", Answer(true, 6, "PERSON.GETBYID 5"), 0},
      // The code is read as the C library reads hexadecimal text.
      {"NG 0x1A is 26", withCode(Answer(false, 0, "PERSON.GETBYID 5"), "0x1A"), 26},
      {"NG with blanks before 1A is 26", withCode(Answer(false, 0, "PERSON.GETBYID 5"), "  1A"), 26},
      {"NG 1Azz reads 1A", withCode(Answer(false, 0, "PERSON.GETBYID 5"), "1Azz"), 26},
      {"NG zzzz has no code", withCode(Answer(false, 0, "PERSON.GETBYID 5"), "zzzz"),
       CClientSocket::kErrNgWithoutCode},
  };
  for (const Case& c : cases) {
    server.Add(c.bytes);
    std::string answer;
    EXPECT_EQ(socket.SendCommandWait("PERSON.GETBYID 5", answer), c.expected) << c.name;
    EXPECT_EQ(socket.GetLastError(), c.expected) << c.name;
    EXPECT_EQ(answer, c.bytes) << c.name;
    // After a failure the whole answer can also be fetched from the socket itself.
    if (c.expected != 0) {
      EXPECT_EQ(socket.GetResponse(), c.bytes) << c.name;
    }
  }
}

// DBExists is stricter than SendCommandWait: an OK answer with a code other than 0 means false.
// The 000A case shows the base matters, because a decimal reading would stop at the A, yield 0 and
// report the database as present.
TEST_F(ClientSocketTest, DBExistsReadsTheCodeAsHexadecimal) {
  struct Case {
    const char* name;
    std::string bytes;
    bool expected;
  } cases[] = {
      {"OK 0000", Answer(true, 0, "DB.EXISTS Dovra"), true},
      {"OK 0006", Answer(true, 6, "DB.EXISTS Dovra"), false},
      {"OK 000A", Answer(true, 10, "DB.EXISTS Dovra"), false},
      {"NG 0006", Answer(false, 6, "DB.EXISTS Dovra"), false},
  };
  for (const Case& c : cases) {
    server.Add(c.bytes);
    EXPECT_EQ(socket.DBExists("Dovra"), c.expected) << c.name;
  }
  EXPECT_EQ(server.frames().back(), Frame("DB.EXISTS Dovra"));
}

TEST_F(ClientSocketTest, ServerCloseDuringTheWaitGives108) {
  // Sends no bytes and closes the connection after 50 ms, while the request is still waiting.
  server.Add(Reply{"", 0, 50, true});
  std::string answer;
  EXPECT_EQ(socket.SendCommandWait("REQ.STATUS", answer), CClientSocket::kErrServerClosed);
  EXPECT_EQ(socket.GetStatus(), CClientSocket::kNotConnected);
  EXPECT_EQ(owner.closed, 1);
  EXPECT_EQ(owner.lastError, 0);
  // Sending on the lost connection fails at once.
  EXPECT_EQ(socket.SendCommandWait("REQ.STATUS", answer), CClientSocket::kErrSend);
}

// The close follows directly behind the answer, so the socket may learn of both at nearly the same
// moment. Bytes already received have to be used before the close is reported as a failure.
TEST_F(ClientSocketTest, AnAnswerCompleteBeforeTheCloseStillCounts) {
  server.Add(Reply{Answer(true, 0, "REQ.VERSION", "4.0"), 0, 0, true});
  std::string answer;
  EXPECT_EQ(socket.SendCommandWait("REQ.VERSION", answer), 0);
  EXPECT_EQ(answer, Answer(true, 0, "REQ.VERSION", "4.0"));
}

// A late answer is recognised by its echo and never taken for the answer to
// the next request, also when the next request has the same text.
TEST_F(ClientSocketTest, LateAnswersAfterATimeoutAreDropped) {
  struct Case {
    const char* name;
    std::string first;
    std::string second;
  } cases[] = {
      {"other request", "REQ.VERSION", "REQ.STATUS"},
      {"same request", "REQ.STATUS", "REQ.STATUS"},
  };
  for (const Case& c : cases) {
    socket.SetResponseTimeout(300);
    // The answer comes 500 ms after the request, but the wait gives up after 300 ms. It therefore
    // arrives about 200 ms into the second wait, ahead of the proper answer. In the "same request"
    // case both echoes are equal, so only the bodies "late" and "mine" show which answer was
    // returned.
    server.Add(Reply{Answer(true, 0, c.first, "late"), 0, 500});
    std::string answer;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(socket.SendCommandWait(c.first, answer), CClientSocket::kErrResponseTimeout) << c.name;
    // The limit lies between the 300 ms timeout and the 500 ms answer, so it proves that the
    // timeout ended the wait.
    EXPECT_LT(clock.elapsed(), 450) << c.name;
    EXPECT_TRUE(answer.empty()) << c.name;

    socket.SetResponseTimeout(2000);
    server.Add(Reply{Answer(true, 0, c.second, "mine"), 0, 400});
    EXPECT_EQ(socket.SendCommandWait(c.second, answer), 0) << c.name;
    EXPECT_EQ(answer, Answer(true, 0, c.second, "mine")) << c.name;
  }
}

// The wait ends while part of the answer is still on its way. The remaining pieces have to be
// consumed as the rest of that answer; read as a new header they would put every later answer out
// of step.
TEST_F(ClientSocketTest, TimeoutInTheMiddleOfAnAnswerKeepsTheStreamInStep) {
  socket.SetResponseTimeout(300);
  const std::string big = Answer(true, 0, "PERSON.GETALL ID", std::string(600, 'p'));
  server.Add(Reply{big, 1});  // 632 pieces 1 ms apart: well over 300 ms
  std::string answer;
  EXPECT_EQ(socket.SendCommandWait("PERSON.GETALL ID", answer), CClientSocket::kErrResponseTimeout);
  // The longer timeout leaves room for the rest of the big answer to drain before the new one can
  // be read.
  socket.SetResponseTimeout(3000);
  server.Add(Answer(true, 0, "REQ.STATUS", IntToBytes(2)));
  EXPECT_EQ(socket.SendCommandWait("REQ.STATUS", answer), 0);
  EXPECT_EQ(answer, Answer(true, 0, "REQ.STATUS", IntToBytes(2)));
}

// An answer that cannot be parsed gives the same code as a timeout, but early. The test itself
// never reconnects between the broken answer and the next request, so the socket has to recover on
// its own.
TEST_F(ClientSocketTest, BrokenAnswersEndTheWaitAndLaterAnswersStillArrive) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"bad header", std::string("XX 0000 REQ.STATUS          ") + IntToBytes(0)},
      {"segment length -2", Answer(true, 0, "REQ.STATUS", "", -1) + IntToBytes(-2)},
  };
  for (const Case& c : cases) {
    socket.SetResponseTimeout(2000);
    server.Add(c.bytes);
    std::string answer;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(socket.SendCommandWait("REQ.STATUS", answer), CClientSocket::kErrResponseTimeout) << c.name;
    // Well below the 2000 ms timeout, so the wait must have ended on the broken bytes and not by
    // running out of time.
    EXPECT_LT(clock.elapsed(), 1500) << c.name;
    server.Add(Answer(true, 0, "REQ.VERSION", "4"));
    EXPECT_EQ(socket.SendCommandWait("REQ.VERSION", answer), 0) << c.name;
    EXPECT_EQ(answer, Answer(true, 0, "REQ.VERSION", "4")) << c.name;
  }
}

TEST_F(ClientSocketTest, TheAnswerToARequestSentWithoutWaitingIsDropped) {
  CGeneralRequest general(socket);
  server.Add(Reply{Answer(true, 0, "REQ.TERMINATE 3000"), 0, 100});
  // Returns with its answer still due in 100 ms, so GetVersion below has to skip that answer
  // before it finds its own.
  EXPECT_EQ(general.Terminate(3000), 0);
  server.Add(Reply{Answer(true, 0, "REQ.VERSION", "4.1"), 0, 50});
  std::string version;
  EXPECT_EQ(general.GetVersion(version), 0);
  EXPECT_EQ(version, "4.1");
  EXPECT_EQ(server.frames()[0], Frame("REQ.TERMINATE 3000"));
}

// The wait keeps the event loop running, so timers and other handlers can run inside it and call
// the socket again. Such a nested request is refused with kErrSend and nothing of it reaches the
// server, while the outer request completes normally.
TEST_F(ClientSocketTest, ARequestFromAHandlerDuringAWaitIsRefused) {
  int nested = -1;
  std::string answer;
  server.Add(Reply{Answer(true, 0, "REQ.STATUS", IntToBytes(2)), 0, 200});
  // Fires after 50 ms, inside the 200 ms wait, so the locals captured by reference are still
  // alive. If it never ran, nested would keep its -1 and fail the check.
  QTimer::singleShot(50, [&] {
    std::string inner;
    nested = socket.SendCommandWait("REQ.VERSION", inner);
  });
  EXPECT_EQ(socket.SendCommandWait("REQ.STATUS", answer), 0);
  EXPECT_EQ(nested, CClientSocket::kErrSend);
  EXPECT_EQ(server.frames().size(), 1u);
}

TEST_F(ClientSocketTest, DisonnectClosesWithoutTellingTheOwner) {
  EXPECT_EQ(socket.Disonnect(), 0);
  EXPECT_EQ(socket.GetStatus(), CClientSocket::kNotConnected);
  // Lets pending events run first, so that a close notification delivered late would be counted
  // too.
  clienttest::Pump(50);
  EXPECT_EQ(owner.closed, 0);
  // A second connect reuses the object.
  EXPECT_EQ(socket.Connect(), 0);
  // One connection from SetUp and one from the second Connect.
  EXPECT_EQ(server.connections(), 2);
}

TEST(ClientSocketConnect, RefusedConnectionFailsAtOnce) {
  quint16 freePort = 0;
  {
    // Port 0 lets the system pick a free port. The probe closes at the end of its block, so
    // nothing listens there when the socket tries to connect.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    freePort = probe.serverPort();
  }
  CClientSocket socket;
  socket.SetServer("127.0.0.1", freePort);
  socket.SetConnectTimeout(5000);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(socket.Connect(), CClientSocket::kErrConnectFailed);
  // Far below the 5000 ms connect timeout, which shows that the refusal itself ended the attempt.
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(socket.GetStatus(), CClientSocket::kNotConnected);
  EXPECT_FALSE(socket.GetErrorText().empty());
}

TEST(ClientSocketConnect, EmptyHostDoesNothingAndAbortCancels) {
  CClientSocket socket;
  // Without a host Connect returns 0 but makes no connection, so a result of 0 alone does not mean
  // connected; GetStatus tells.
  EXPECT_EQ(socket.Connect(), 0);
  EXPECT_EQ(socket.GetStatus(), CClientSocket::kNotConnected);

  // 192.0.2.1 (TEST-NET) does not answer: the connect hangs until aborted.
  socket.SetServer("192.0.2.1", 2000);
  socket.SetConnectTimeout(3000);
  // The abort can only run because Connect processes events while it waits.
  QTimer::singleShot(100, [&] { socket.AbortConnect(); });
  QElapsedTimer clock;
  clock.start();
  const int result = socket.Connect();
  // Without a route the connect may also fail at once.
  EXPECT_TRUE(result == CClientSocket::kErrConnectCancelled || result == CClientSocket::kErrConnectFailed) << result;
  EXPECT_LT(clock.elapsed(), 2000);
  EXPECT_EQ(socket.GetStatus(), CClientSocket::kNotConnected);
}

TEST(ClientSocketConnect, NotConnectedRequestsFailWithoutWaiting) {
  CClientSocket socket;
  CGeneralRequest general(socket);
  // Starts at 7 to show that a failed GetStatus resets the value to 0 and does not leave the old
  // one.
  int status = 7;
  EXPECT_EQ(general.GetStatus(status), CClientSocket::kErrSend);
  EXPECT_EQ(status, 0);
  std::string text;
  // kLastResult asks for the text of the request that just failed, which must be the text
  // AppContext has for code 105.
  EXPECT_EQ(general.GetErrorText(text, CRequestBase::kLastResult), AppContext().GetErrorText(105));
}

}  // namespace
