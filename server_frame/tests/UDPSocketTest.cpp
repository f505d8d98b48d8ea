// The same-server check: which datagrams mean another server, and the check
// itself between two sockets on loopback with the addresses set by the test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QUdpSocket>
#include <QTimer>

#include "UDPSocket.h"

namespace {
// Uses the application object if one exists and otherwise makes one, once, that lives until the
// process ends. QCoreApplication keeps referring to argc and argv, so they are static too.
QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "server_frame_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
  return *QCoreApplication::instance();
}
}  // namespace

TEST(SameServerCheck, OnlyAnOkFromAnotherAddressIsAnotherServer) {
  struct Case {
    const char* name;
    const char* text;
    const char* sender;
    bool own;
    UDPSocket::Verdict verdict;
  } cases[] = {
      {"answer of another server", "OK 192.168.1.9", "192.168.1.9", false, UDPSocket::kOtherServer},
      {"own broadcast", "GETID", "192.168.1.5", true, UDPSocket::kIgnore},
      {"check of another starting server", "GETID", "192.168.1.9", false, UDPSocket::kIgnore},
      {"stray datagram", "HELLO", "192.168.1.9", false, UDPSocket::kIgnore},
      {"bare OK", "OK", "192.168.1.9", false, UDPSocket::kIgnore},
      {"OK from this computer", "OK 192.168.1.5", "127.0.0.1", true, UDPSocket::kIgnore},
      {"OK with no address", "OK not-an-address", "192.168.1.9", false, UDPSocket::kIgnore},
      {"OK with an address out of range", "OK 192.168.1.999", "192.168.1.9", false, UDPSocket::kIgnore},
      {"OK with three parts of an address", "OK 192.168.1", "192.168.1.9", false, UDPSocket::kIgnore},
      {"OK with an address and more", "OK 192.168.1.9 x", "192.168.1.9", false, UDPSocket::kIgnore},
  };
  for (const Case& c : cases) EXPECT_EQ(UDPSocket::Judge(c.text, c.sender, c.own), c.verdict) << c.name;
}

// Two sockets in one thread: "running" stands for a server already at work, "starting" for one
// that checks before it starts. Both take ports chosen by the system, so a test has to set the
// target port before it sends.
class UdpPair : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // Loopback stands for "another computer" here.
    running.SetOwnAddressTest([](const std::string&) { return false; });
    // The address that the answer names. It differs from the real sender's, so the test can
    // recognise it in the text.
    running.SetAdvertisedAddress("10.9.9.9");
    ASSERT_TRUE(running.Create(0));
    starting.SetOwnAddressTest([](const std::string&) { return false; });
    ASSERT_TRUE(starting.Create(0));
    // Keeps the check on this computer instead of sending it to the network.
    starting.SetBroadcastAddress("127.0.0.1");
  }
  UDPSocket running;
  UDPSocket starting;
};

TEST_F(UdpPair, RunningServerAnswersAndTheStartingOneSeesIt) {
  starting.SetTargetPort(running.Port());
  std::string answer;
  // The running socket can answer only while events are processed, which therefore has to happen
  // inside this wait.
  EXPECT_EQ(starting.SendCommandWait(answer, UDPSocket::kCommand, 3000), UDPSocket::kAnswered);
  EXPECT_EQ(answer, "OK 10.9.9.9");
}

TEST_F(UdpPair, StrayDatagramsDoNotCountAndTheCheckTimesOut) {
  // The check goes to its own port, so its own "GETID" comes back; a stray
  // datagram from another address arrives during the wait.
  starting.SetOwnAddressTest([](const std::string& a) { return a == "127.0.0.1"; });
  starting.SetTargetPort(starting.Port());
  QUdpSocket stray;
  ASSERT_TRUE(stray.bind(QHostAddress("127.0.0.2"), 0));
  // Fires once the wait below processes events, at 100 of its 600 ms, so the datagram arrives well
  // before the time is up.
  QTimer::singleShot(100, [&] {
    stray.writeDatagram("HELLO", QHostAddress::LocalHost, static_cast<quint16>(starting.Port()));
  });
  std::string answer;
  EXPECT_EQ(starting.SendCommandWait(answer, UDPSocket::kCommand, 600), UDPSocket::kTimeout);
  EXPECT_TRUE(answer.empty());
}

// No address test is set here, so the sockets use their own rule. The same socket sends both
// checks, first to the other socket's port and then to its own, which has to end in a timeout.
TEST(SameServerCheckHere, AServerOnThisComputerAnswersAnotherStartingHereButNotItself) {
  App();
  // Both on this computer (loopback): only the check's own port tells them apart.
  UDPSocket running;
  ASSERT_TRUE(running.Create(0));
  running.SetAdvertisedAddress("10.9.9.9");
  UDPSocket starting;
  ASSERT_TRUE(starting.Create(0));
  starting.SetBroadcastAddress("127.0.0.1");
  struct Case {
    const char* name;
    int target;
    int result;
    const char* answer;
  } cases[] = {
      {"another server here answers", running.Port(), UDPSocket::kAnswered, "OK 10.9.9.9"},
      {"the own check comes back unanswered", starting.Port(), UDPSocket::kTimeout, ""},
  };
  for (const Case& c : cases) {
    starting.SetTargetPort(c.target);
    // New for each case, so the empty text in the second shows that nothing was taken as an
    // answer.
    std::string answer;
    EXPECT_EQ(starting.SendCommandWait(answer, UDPSocket::kCommand, 600), c.result) << c.name;
    EXPECT_EQ(answer, c.answer) << c.name;
  }
}

// An abort ends the current wait as a timeout and also holds for later ones: the second call
// returns without a new wait. Either call running its full 10 seconds would break the 5-second
// bound.
TEST(SameServerCheckHere, AnEndedWaitDoesNotWaitAgain) {
  App();
  UDPSocket starting;
  ASSERT_TRUE(starting.Create(0));
  starting.SetBroadcastAddress("127.0.0.1");
  starting.SetTargetPort(starting.Port());
  // Fires during the first wait, which processes the events; nothing aborts the second one.
  QTimer::singleShot(50, [&] { starting.AbortWait(); });
  std::string answer;
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(starting.SendCommandWait(answer, UDPSocket::kCommand, 10000), UDPSocket::kTimeout);
  EXPECT_EQ(starting.SendCommandWait(answer, UDPSocket::kCommand, 10000), UDPSocket::kTimeout);
  EXPECT_LT(clock.elapsed(), 5000);
}
