// Client connections served on their own descriptors, the server running on
// a thread of its own as it runs in its program: a long answer to a client
// that reads slowly, clients that go away in the middle of an answer, and
// what the server's thread spends while it has nothing to do.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <chrono>
#include <ctime>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ByteImage.h"
#include "QtTestApplication.h"
#include "RawClient.h"
#include "ServerDataManager.h"

using testsupport::RawClient;
using testsupport::RequestFrame;

namespace {
[[maybe_unused]] auto* const g_app =
    ::testing::AddGlobalTestEnvironment(new testsupport::QtTestApplication<QCoreApplication>("server_frame_tests"));

// Far more than the system buffers of a loopback connection hold on both
// sides together, so that most of the answer waits in the server.
constexpr std::size_t kHugeBody = 24u * 1024 * 1024;
constexpr std::size_t kAnswerHead = 32;

// Every byte depends on its place: a lost, doubled or moved piece shows.
const std::string& HugeBody() {
  static const std::string body = [] {
    std::string b(kHugeBody, '\0');
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
    return b;
  }();
  return body;
}

long long ThreadCpuMicroseconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// A request of many steps: each takes ms of the server's thread and adds
// its number to the answer, the last one first.
void Steps(CVerbContext& ctx, int left, int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  ctx.SetResult(0, ctx.body + std::to_string(left) + ",");
  if (left > 1) ctx.Then([left, ms](CVerbContext& next) { Steps(next, left - 1, ms); });
}

std::string StepsAnswer(int steps) {
  std::string body;
  for (int i = steps; i >= 1; --i) body += std::to_string(i) + ",";
  return body;
}

// A data manager listening on a free port, served by an event loop on a
// thread of its own. Its verbs:
//   HUGE  answers kHugeBody patterned bytes;
//   STEPS n ms  runs n steps of ms each (Steps);
//   LOG   answers with no body;
//   COUNT answers the number of connected clients;
//   CPU   answers the CPU time the server's thread has used, in microseconds.
class ServerThread {
 public:
  ServerThread() {
    // The patterned body is made here, before any timing: made on the
    // server's thread by its first HUGE, it takes a busy machine long enough
    // to fall into a pause that measures the idle server.
    HugeBody();
    // Shared: the thread may outlive a constructor that stopped waiting.
    auto listening = std::make_shared<std::promise<int>>();
    std::future<int> port = listening->get_future();
    m_thread.reset(QThread::create([this, listening] {
      ServerFrameConfig config;
      config.tcpPort = 0;
      CServerDataManager manager(config);
      manager.Verbs().Add("HUGE", [](CVerbContext& ctx) { ctx.SetResult(0, HugeBody()); });
      manager.Verbs().Add("LOG", [](CVerbContext&) {});
      manager.Verbs().Add("STEPS", [](CVerbContext& ctx) { Steps(ctx, ctx.IntArg(1), ctx.IntArg(2)); });
      manager.Verbs().Add("COUNT", [&manager](CVerbContext& ctx) {
        ctx.SetResult(0, std::to_string(manager.Clients().size()));
      });
      manager.Verbs().Add("CPU", [](CVerbContext& ctx) { ctx.SetResult(0, std::to_string(ThreadCpuMicroseconds())); });
      QEventLoop loop;
      m_loop = &loop;
      const bool ok = manager.ListenStart(16);
      listening->set_value(ok ? manager.ListeningPort() : 0);
      if (ok) loop.exec();
      manager.Terminate();
    }));
    m_thread->start();
    if (port.wait_for(std::chrono::seconds(10)) == std::future_status::ready) m_port = port.get();
  }
  ~ServerThread() {
    if (m_port != 0) QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
    m_thread->wait(10000);
  }
  int Port() const { return m_port; }

 private:
  std::unique_ptr<QThread> m_thread;
  QEventLoop* m_loop = nullptr;
  int m_port = 0;
};

// The body of an answer to a short request; "" when none came in time.
std::string Ask(RawClient& client, const std::string& text, int ms = 2000) {
  if (!client.Send(RequestFrame(text), ms)) return std::string();
  const std::string answer = client.ReadAnswer(ms);
  if (answer.size() < kAnswerHead || answer.compare(0, 7, "OK 0000") != 0) return std::string();
  return answer.substr(kAnswerHead);
}

long long AskNumber(RawClient& client, const std::string& text) {
  const std::string body = Ask(client, text);
  return body.empty() ? -1 : std::stoll(body);
}

// The CPU the server's thread uses over a pause in which nobody asks it for
// anything.
long long IdleCpuMicroseconds(RawClient& client, int ms) {
  const long long before = AskNumber(client, "CPU");
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  const long long after = AskNumber(client, "CPU");
  return before < 0 || after < 0 ? -1 : after - before;
}

constexpr int kIdleMs = 500;
// A notifier that fires for nothing keeps the thread busy through the pause.
constexpr long long kIdleCpuLimitUs = 100 * 1000;

}  // namespace

TEST(ServerClientSocket, ALongAnswerToASlowReaderArrivesWholeWhileOthersAreServed) {
  ServerThread server;
  ASSERT_NE(server.Port(), 0);
  RawClient slow(server.Port());
  RawClient other(server.Port());
  ASSERT_TRUE(slow.Connected() && other.Connected());
  ASSERT_TRUE(slow.Send(RequestFrame("HUGE")));
  const std::size_t whole = kAnswerHead + kHugeBody;
  std::string received;
  int exchanges = 0;
  while (received.size() < whole) {
    const std::string piece = slow.Read(std::min<std::size_t>(128 * 1024, whole - received.size()), 5000);
    ASSERT_FALSE(piece.empty()) << "the answer stopped after " << received.size() << " bytes";
    received += piece;
    // Now and then the slow client pauses: the other client is answered
    // meanwhile, not after the long answer.
    if (received.size() >= static_cast<std::size_t>(exchanges) * 2 * 1024 * 1024) {
      ++exchanges;
      if (received.size() < whole) {
        ASSERT_EQ(Ask(other, "COUNT"), "2") << "no answer while " << whole - received.size() << " bytes waited";
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  ASSERT_EQ(received.size(), whole);
  EXPECT_EQ(received.substr(0, 12), "OK 0000 HUGE");
  EXPECT_EQ(BytesToInt(received, 28), static_cast<int>(kHugeBody));
  EXPECT_TRUE(received.compare(kAnswerHead, kHugeBody, HugeBody()) == 0) << "the answer's bytes differ";
  // Both clients stay connected and nothing waits: the server is idle.
  const long long idle = IdleCpuMicroseconds(other, kIdleMs);
  ASSERT_GE(idle, 0);
  EXPECT_LT(idle, kIdleCpuLimitUs) << "the server kept working after the answer went out";
  EXPECT_EQ(Ask(slow, "COUNT"), "2");
}

// A request that works long in many steps lets the other clients in between
// its steps: a client that connects and asks meanwhile is answered long
// before the long request, which still gets its whole answer.
TEST(ServerClientSocket, ARequestOfManyStepsLetsOtherClientsInBetween) {
  constexpr int kSteps = 60;
  constexpr int kStepMs = 20;
  ServerThread server;
  ASSERT_NE(server.Port(), 0);
  RawClient busy(server.Port());
  ASSERT_TRUE(busy.Connected());
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  ASSERT_TRUE(busy.Send(RequestFrame("STEPS " + std::to_string(kSteps) + " " + std::to_string(kStepMs))));
  // The long request is under way when the other client comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(3 * kStepMs));
  const auto asked = Clock::now();
  RawClient other(server.Port());
  ASSERT_TRUE(other.Connected());
  ASSERT_EQ(Ask(other, "COUNT", 10000), "2");
  const auto otherMs = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
  const std::string answer = busy.ReadAnswer(20000);
  const auto busyMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  ASSERT_GE(answer.size(), kAnswerHead) << "the long request was not answered";
  EXPECT_EQ(answer.substr(0, 13), "OK 0000 STEPS");
  EXPECT_EQ(answer.substr(kAnswerHead), StepsAnswer(kSteps));
  // Measured against the long request's own time, so that a slow machine
  // slows both: held behind it, the other client would wait nearly all of it.
  EXPECT_LT(otherMs, busyMs / 3) << "the other client waited " << otherMs << " ms of the long request's " << busyMs;
}

TEST(ServerClientSocket, AClientThatGoesInTheMiddleOfAnAnswerIsDroppedAndLeavesTheServerIdle) {
  struct Case {
    const char* name;
    int requests;
    std::size_t readBeforeClose;
  } cases[] = {
      {"closes before reading any of the answer", 1, 0},
      {"closes after part of the answer", 1, 1024 * 1024},
      {"closes with more answers still to be made", 4, 1024 * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerThread server;
    ASSERT_NE(server.Port(), 0);
    RawClient watcher(server.Port());
    {
      RawClient leaving(server.Port());
      ASSERT_TRUE(leaving.Connected());
      std::string burst;
      for (int i = 0; i < c.requests; ++i) burst += RequestFrame("HUGE");
      ASSERT_TRUE(leaving.Send(burst));
      if (c.readBeforeClose > 0) {
        ASSERT_EQ(leaving.Read(c.readBeforeClose).size(), c.readBeforeClose);
      }
      // The server fills the connection and queues the rest.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string count;
    while ((count = Ask(watcher, "COUNT")) != "1" && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(count, "1") << "the closed client was not dropped";
    const long long idle = IdleCpuMicroseconds(watcher, kIdleMs);
    ASSERT_GE(idle, 0);
    EXPECT_LT(idle, kIdleCpuLimitUs) << "the server kept working for the closed client";
    // Still accepting and answering.
    RawClient next(server.Port());
    EXPECT_EQ(Ask(next, "COUNT"), "2");
  }
}

// A client that says it sends nothing more (half-close) still gets every
// answer to what it sent, however long, before the server closes the
// connection.
TEST(ServerClientSocket, AClientThatSendsNoMoreStillGetsEveryAnswer) {
  struct Case {
    const char* name;
    std::vector<std::string> verbs;
  } cases[] = {
      {"one long answer", {"HUGE"}},
      {"several requests in one go", {"COUNT", "LOG", "HUGE", "COUNT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerThread server;
    ASSERT_NE(server.Port(), 0);
    RawClient client(server.Port());
    ASSERT_TRUE(client.Connected());
    std::string burst;
    for (const std::string& verb : c.verbs) burst += RequestFrame(verb);
    ASSERT_TRUE(client.Send(burst));
    client.ShutdownWrite();
    for (const std::string& verb : c.verbs) {
      const std::string answer = client.ReadAnswer(10000);
      ASSERT_GE(answer.size(), kAnswerHead) << verb << " was not answered";
      EXPECT_EQ(answer.substr(0, 8 + verb.size()), "OK 0000 " + verb);
      if (verb == "HUGE") {
        ASSERT_EQ(answer.size(), kAnswerHead + kHugeBody);
        EXPECT_TRUE(answer.compare(kAnswerHead, kHugeBody, HugeBody()) == 0) << "the answer's bytes differ";
      }
    }
    // Then the server closes its side and drops the client.
    EXPECT_TRUE(client.WaitClosed(5000)) << "the connection stayed open after the last answer";
    RawClient watcher(server.Port());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string count;
    while ((count = Ask(watcher, "COUNT")) != "1" && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(count, "1") << "the client that sent no more was kept";
  }
}
