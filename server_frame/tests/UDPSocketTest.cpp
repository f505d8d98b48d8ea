// The same-server check: which datagrams mean another server, and the check
// itself between two sockets on loopback with the addresses set by the test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QUdpSocket>
#include <QTimer>

#include "UDPSocket.h"

namespace {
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
  };
  for (const Case& c : cases) EXPECT_EQ(UDPSocket::Judge(c.text, c.sender, c.own), c.verdict) << c.name;
}

class UdpPair : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // Loopback stands for "another computer" here.
    running.SetOwnAddressTest([](const std::string&) { return false; });
    running.SetAdvertisedAddress("10.9.9.9");
    ASSERT_TRUE(running.Create(0));
    starting.SetOwnAddressTest([](const std::string&) { return false; });
    ASSERT_TRUE(starting.Create(0));
    starting.SetBroadcastAddress("127.0.0.1");
  }
  UDPSocket running;
  UDPSocket starting;
};

TEST_F(UdpPair, RunningServerAnswersAndTheStartingOneSeesIt) {
  starting.SetTargetPort(running.Port());
  std::string answer;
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
  QTimer::singleShot(100, [&] {
    stray.writeDatagram("HELLO", QHostAddress::LocalHost, static_cast<quint16>(starting.Port()));
  });
  std::string answer;
  EXPECT_EQ(starting.SendCommandWait(answer, UDPSocket::kCommand, 600), UDPSocket::kTimeout);
  EXPECT_TRUE(answer.empty());
}
