// The connection manager with real clients on loopback, in the test's own
// thread: what SendResponse reports, turns between clients, clients that do
// not read their answers, the room for request bytes, the number of clients,
// and the limits on a command text.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QtTestApplication.h"
#include "RawClient.h"
#include "SVRClientSocket.h"
#include "ServerDataManager.h"

using testsupport::RawClient;
using testsupport::RequestFrame;

namespace {
// The initializer runs before main, so the environment is registered before the first test starts.
// googletest owns the object from then on, so nothing here deletes it.
[[maybe_unused]] auto* const g_app =
    ::testing::AddGlobalTestEnvironment(new testsupport::QtTestApplication<QCoreApplication>("server_frame_tests"));

// Manager and clients share this thread, so the manager accepts, reads and answers while events
// are processed here. One call handles what is pending, for about 5 ms at most.
void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

// The condition is tested before the clock, so one that already holds gives true without pumping,
// and one that comes true in the last Pump still counts.
bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump();
  }
  return true;
}

// The condition never holds, so WaitFor runs out its full time; its false result is expected and
// dropped.
void PumpFor(int ms) {
  WaitFor([] { return false; }, ms);
}

// A hundred of these make 50 MiB of answers, the load that the test of the client that does not
// read relies on.
constexpr std::size_t kBigBody = 512 * 1024;
}  // namespace

class ServerConnections : public ::testing::Test {
 protected:
  // A fatal failure in here skips the test body, but TearDown still runs.
  void SetUp() override {
    ServerFrameConfig config;
    // Port 0 lets the system choose a free port; ListeningPort tells which one once the manager
    // listens.
    config.tcpPort = 0;
    manager = std::make_unique<CServerDataManager>(config);
    // Counts answers as they are made, not as they are read, so a test can see how far the manager
    // runs ahead of its client.
    manager->Verbs().Add("BIG", [this](CVerbContext& ctx) {
      ++bigServed;
      ctx.SetResult(0, std::string(kBigBody, 'x'));
    });
    // Records the order in which requests are carried out, across all clients. It sets no result;
    // the tests expect "OK 0000" for it.
    manager->Verbs().Add("LOG", [this](CVerbContext& ctx) { served.push_back(ctx.Arg(1)); });
    ASSERT_TRUE(manager->ListenStart(64));
    port = manager->ListeningPort();
    ASSERT_NE(port, 0);
  }
  // The clients go first, then the manager, whose verb handlers hold this fixture's address. The
  // last Pump handles events still pending after that.
  void TearDown() override {
    clients.clear();
    if (manager) manager->Terminate();
    manager.reset();
    Pump();
  }
  // A connected client that the manager has accepted.
  RawClient& Connect() {
    // The system completes a connection before the manager has taken it, so a connected client is
    // not enough: the manager's own list has to grow past this size.
    const std::size_t before = manager->Clients().size();
    clients.push_back(std::make_unique<RawClient>(port, Pump));
    EXPECT_TRUE(clients.back()->Connected());
    EXPECT_TRUE(WaitFor([&] { return manager->Clients().size() > before; }, 5000)) << "not accepted";
    // The reference stays valid when later calls enlarge the vector, because the vector holds
    // pointers and the clients themselves do not move.
    return *clients.back();
  }

  std::unique_ptr<CServerDataManager> manager;
  int port = 0;
  int bigServed = 0;
  std::vector<std::string> served;
  std::vector<std::unique_ptr<RawClient>> clients;
};

TEST_F(ServerConnections, SendResponseSaysWhetherTheAnswerIsWrittenOrStillWaits) {
  struct Case {
    const char* name;
    std::size_t size;
    bool closedFirst;
    CSVRClientSocket::SendResult expected;
  } cases[] = {
      {"a short answer", 100, false, CSVRClientSocket::kWritten},
      {"an answer larger than the connection holds, the client not reading", 32u * 1024 * 1024, false,
       CSVRClientSocket::kQueued},
      {"an answer on a closed connection", 100, true, CSVRClientSocket::kFailed},
  };
  for (const Case& c : cases) {
    Connect();
    // Connect has just waited for this connection, so it is the last in the manager's list. A new
    // one for each case keeps an earlier case's waiting bytes out of the result.
    CSVRClientSocket& socket = *manager->Clients().back();
    if (c.closedFirst) socket.DoShutDown();
    EXPECT_EQ(socket.SendResponse(std::string(c.size, 'a')), c.expected) << c.name;
    if (c.expected == CSVRClientSocket::kQueued) {
      EXPECT_GT(socket.BytesWaitingToBeSent(), 0) << c.name;
    }
  }
}

TEST_F(ServerConnections, PipelinedRequestsOfOneClientTakeTurnsWithTheOthers) {
  RawClient& busy = Connect();
  RawClient& other = Connect();
  std::string burst;
  // All 20 requests go out in one piece, so the manager can have many complete requests of one
  // client at hand when the other client's single request arrives.
  for (int i = 0; i < 20; ++i) burst += RequestFrame("LOG busy");
  ASSERT_TRUE(busy.Send(burst));
  ASSERT_TRUE(other.Send(RequestFrame("LOG other")));
  ASSERT_TRUE(WaitFor([&] { return served.size() == 21; })) << served.size();
  // The index equals the number of requests carried out before the other client's. Up to two may
  // precede it; serving the burst first would give 20.
  const auto at = std::find(served.begin(), served.end(), "other") - served.begin();
  EXPECT_LE(at, 2) << "the other client waited for the whole burst";
  for (int i = 0; i < 20; ++i) EXPECT_EQ(busy.ReadAnswer().substr(0, 12), "OK 0000 LOG ") << i;
  EXPECT_EQ(other.ReadAnswer().substr(0, 12), "OK 0000 LOG ");
}

TEST_F(ServerConnections, RequestsSentBeforeTheClientClosesAreStillCarriedOut) {
  RawClient& client = Connect();
  std::string burst;
  for (int i = 0; i < 5; ++i) burst += RequestFrame("LOG " + std::to_string(i));
  ASSERT_TRUE(client.Send(burst));
  client.Close();
  // Once the list is empty the disconnect has been handled, so a request dropped along with the
  // connection would be missing from the comparison below.
  ASSERT_TRUE(WaitFor([&] { return manager->Clients().empty(); }));
  EXPECT_EQ(served, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST_F(ServerConnections, AClientThatDoesNotReadIsNotAnsweredWithoutLimit) {
  RawClient& idle = Connect();
  RawClient& other = Connect();
  // The idle client connected first, so it is at the front of the list.
  CSVRClientSocket& idleSocket = *manager->Clients().front();
  constexpr int kRequests = 100;
  std::string burst;
  for (int i = 0; i < kRequests; ++i) burst += RequestFrame("BIG");
  ASSERT_TRUE(idle.Send(burst));
  // Gives the manager time to make as many answers as it is willing to. Nothing is read from the
  // idle client meanwhile.
  PumpFor(500);
  ASSERT_TRUE(other.Send(RequestFrame("LOG other")));
  const std::string answer = other.ReadAnswer();
  EXPECT_EQ(answer.substr(0, 12), "OK 0000 LOG ");
  // What the system's buffers take, plus the limit, plus one answer.
  EXPECT_LT(bigServed, kRequests / 2) << "answers were made for a client that does not read them";
  EXPECT_LE(idleSocket.BytesWaitingToBeSent(), CSVRClientSocket::kMaxWaitingAnswerBytes + kBigBody);
  // Once the client reads, every request is answered.
  for (int i = 0; i < kRequests; ++i) {
    const std::string big = idle.ReadAnswer();
    // An answer is a 32-byte head followed by the body.
    ASSERT_EQ(big.size(), 32 + kBigBody) << "answer " << i;
    EXPECT_EQ(big.substr(0, 12), "OK 0000 BIG ") << i;
  }
  // Exactly 100: holding back has neither dropped a request nor carried one out twice.
  EXPECT_EQ(bigServed, kRequests);
}

TEST_F(ServerConnections, LargeFramesShareTheRoomAndOrdinaryRequestsStillPass) {
  constexpr int kLarge = 6;
  constexpr std::size_t kFrameSize = 15u * 1024 * 1024;
  std::vector<RawClient*> large;
  std::vector<std::string> frames;
  std::vector<std::size_t> sent;
  for (int i = 0; i < kLarge; ++i) {
    large.push_back(&Connect());
    // The body is 20 bytes short to leave room for the rest of the frame, which keeps the whole at
    // about 15 MiB.
    frames.push_back(RequestFrame("LOG large" + std::to_string(i), std::string(kFrameSize - 20, 'b')));
    // Most of the frame, not the end: the frames stay incomplete.
    sent.push_back(large.back()->SendSome(frames.back().substr(0, kFrameSize - 1024 * 1024), 300));
  }
  PumpFor(500);
  std::size_t held = 0;
  for (const auto& client : manager->Clients()) held += client->RequestBytesHeld();
  EXPECT_LE(manager->RequestBytesCharged(), CServerDataManager::kRequestBudget);
  // The bytes held may exceed the bytes charged: each client has a free allowance outside the
  // shared budget, hence six allowances on top.
  EXPECT_LE(held, CServerDataManager::kRequestBudget + kLarge * CServerDataManager::kFreeRequestBytes);
  RawClient& small = Connect();
  ASSERT_TRUE(small.Send(RequestFrame("LOG small")));
  EXPECT_EQ(small.ReadAnswer().substr(0, 12), "OK 0000 LOG ") << "an ordinary request waited for room";
  // The large frames are completed; each is answered as room frees up.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int answered = 0;
  // Here "answered" counts the frames sent whole, afresh in each round; the answers are read after
  // the loop. Every client gets a short turn per round, since a frame may be unable to move until
  // another one has given up its room.
  while (answered < kLarge && std::chrono::steady_clock::now() < end) {
    answered = 0;
    for (int i = 0; i < kLarge; ++i) {
      if (sent[i] < frames[i].size()) sent[i] += large[i]->SendSome(frames[i].substr(sent[i]), 20);
      if (sent[i] == frames[i].size()) ++answered;
    }
    Pump();
  }
  ASSERT_EQ(answered, kLarge) << "the large frames could not be sent whole";
  for (int i = 0; i < kLarge; ++i) EXPECT_EQ(large[i]->ReadAnswer(20000).substr(0, 12), "OK 0000 LOG ") << i;
  // Every charge has to be given back, or the room for later requests would shrink for good.
  EXPECT_EQ(manager->RequestBytesCharged(), 0u);
}

TEST_F(ServerConnections, ClientsBeyondTheLimitAreRefusedAtAccept) {
  manager->SetMaxClients(3);
  for (int i = 0; i < 3; ++i) Connect();
  std::vector<std::unique_ptr<RawClient>> refused;
  for (int i = 0; i < 2; ++i) {
    // Made directly, not through Connect, which would wait for an acceptance that must not come.
    // The refusal shows as a close, since the system may complete the connection first.
    refused.push_back(std::make_unique<RawClient>(port, Pump));
    EXPECT_TRUE(refused.back()->WaitClosed()) << "connection " << i << " beyond the limit stays open";
  }
  EXPECT_EQ(manager->Clients().size(), 3u);
  // A place that frees up is taken again.
  clients.front()->Close();
  // The manager has to notice the close first: Connect waits for the list to grow, so a count of 3
  // taken too early would make it wait for a fourth client.
  ASSERT_TRUE(WaitFor([&] { return manager->Clients().size() == 2; }));
  RawClient& next = Connect();
  ASSERT_TRUE(next.Send(RequestFrame("LOG next")));
  EXPECT_EQ(next.ReadAnswer().substr(0, 12), "OK 0000 LOG ");
}

TEST_F(ServerConnections, APeerOnThisComputerIsKnownByItsPlainAddressAndMayAdminister) {
  Connect();
  const CSVRClientSocket& socket = *manager->Clients().back();
  // The listening socket takes IPv6 too: an IPv4 peer is named as IPv4.
  EXPECT_EQ(socket.IPAddress(), "127.0.0.1");
  EXPECT_TRUE(socket.IsAdminClient());
}

TEST(ServerLimits, ClientsStayWellBelowTheDescriptorLimit) {
  struct Case {
    long long limit;
    // The expected values fit half the descriptor limit, capped at 500: 256 gives 128, while 1024
    // would give 512 and is held to 500.
    int clients;
  } cases[] = {{1024, 500}, {1048576, 500}, {4096, 500}, {256, 128}, {100, 50}};
  for (const Case& c : cases)
    EXPECT_EQ(CServerDataManager::MaxClientsForDescriptors(c.limit), c.clients) << c.limit;
}

TEST(ServerLimits, OverlongCommandTextsAreRefusedWithoutCuttingThem) {
  // This manager never listens; BuildResponse is called directly, without a client.
  CServerDataManager manager(ServerFrameConfig{});
  std::string ids;
  for (int id = 10000; id < 15000; ++id) ids += std::to_string(id) + ",";
  std::string manyTokens = "FOO";
  // With "FOO" itself this makes kMaxCommandTokens + 1 tokens.
  for (std::size_t i = 0; i < kMaxCommandTokens; ++i) manyTokens += " 1";
  struct Case {
    const char* name;
    std::string text;
    const char* head;
  } cases[] = {
      {"20 MB of blanks", std::string(20u * 1024 * 1024, ' '), "NG 0001"},
      {"one byte over the limit", "FOO " + std::string(kMaxCommandText - 3, 'x'), "NG 0001"},
      {"one token too many", manyTokens, "NG 0001"},
      {"the longest text allowed", "FOO " + std::string(kMaxCommandText - 4, 'x'), "OK 0000"},
      {"the IDs of 5,000 charts", "FOO " + ids + " 診療日 DESC", "OK 0000"},
  };
  // "FOO " is 4 bytes, so kMaxCommandText - 4 more reach the limit exactly and one more exceeds
  // it. The 5,000 IDs with their commas take 30,000 bytes and must pass. No verb FOO is added
  // here, so the head tells whether the text passed the limits. Each answer is a bare 32-byte
  // head.
  for (const Case& c : cases) {
    bool normal = true;
    const std::string answer = manager.BuildResponse(nullptr, false, c.text, nullptr, &normal);
    EXPECT_EQ(answer.substr(0, 7), c.head) << c.name;
    EXPECT_EQ(answer.size(), 32u) << c.name;
  }
}
