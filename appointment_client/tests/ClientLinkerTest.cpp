// The link sender against a stand-in receiver in the test: the text lands in
// the block cut between characters, the events move as the receiver expects,
// and the waits keep the event loop running.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "AppTestSupport.h"
#include "ClientLinker.h"
#include "Cp932.h"
#include "LinkShm.h"
#include "NamedEvent.h"

namespace {

// The chart client's end: holds "ready" while it lives.
struct Receiver {
  NamedEvent link, ready;
  CLinkShm shm;
  bool Init() { return link.Create(CLinkShm::kEventLink) && ready.Create(CLinkShm::kEventReady) && ready.Hold() && shm.Create(); }
  std::string Block() {
    CLinkShm::Block block{};
    shm.Read(block.data());
    return std::string(block.data(), block.size());
  }
};

class ClientLinkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appttest::UseWidgetApplication();
    ASSERT_TRUE(receiver.Init());
    ASSERT_TRUE(sender.Initialize("Dovra"));
    sender.SetReadyWait(3000);
  }
  Receiver receiver;
  CClientLinker sender;
};

TEST_F(ClientLinkerTest, ATextLandsWholeOrCutBetweenCharacters) {
  const std::string kana300 = [] {
    std::string s;
    for (int i = 0; i < 300; ++i) s += "あ";  // 600 bytes in code page 932
    return s;
  }();
  struct Case {
    const char* name;
    std::string text;
    std::size_t bytes;  // in the block before its zero
  } cases[] = {
      {"499 bytes", "PSEL,ID=" + std::string(491, '1'), 499},
      {"500 bytes", std::string(500, 'x'), 499},
      {"double-byte characters past the end", "P" + kana300, 1 + 2 * 249},
  };
  for (const Case& c : cases) {
    receiver.ready.Set();
    ASSERT_TRUE(sender.SendCommand(c.text, CClientLinker::kNoWait)) << c.name;
    EXPECT_FALSE(receiver.ready.IsSet()) << c.name << ": ready is reset before the write";
    EXPECT_TRUE(receiver.link.IsSet()) << c.name;
    receiver.link.Reset();
    const std::string block = receiver.Block();
    const std::size_t end = block.find('\0');
    EXPECT_EQ(end, c.bytes) << c.name;
    EXPECT_EQ(block.find_first_not_of('\0', end), std::string::npos) << c.name << ": the rest is zero";
    const std::string text = CLinkShm::BlockText(block.data());
    EXPECT_EQ(text, c.text.substr(0, text.size())) << c.name << ": a character was cut";
  }
}

TEST_F(ClientLinkerTest, WaitsRunTheEventLoopAndEndWithTheirLimit) {
  // Not ready: the receiver becomes ready from a timer, which can only fire
  // while the wait runs the event loop.
  int ticks = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start(20);
  QTimer::singleShot(300, [&] { receiver.ready.Set(); });
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(sender.SendCommand("PSEL,ID=00000001", CClientLinker::kNoWait));
  EXPECT_GE(clock.elapsed(), 250);
  EXPECT_GE(ticks, 5) << "the window would have stood still";

  // With a wait: true as soon as the receiver is ready again.
  receiver.ready.Set();
  QTimer::singleShot(200, [&] { receiver.ready.Set(); });
  clock.restart();
  EXPECT_TRUE(sender.SendCommand("PSEL,ID=00000002", 2000));
  EXPECT_LT(clock.elapsed(), 1500);

  // A receiver that never becomes ready: false after the ready wait, and
  // nothing written.
  receiver.ready.Reset();
  receiver.link.Reset();
  sender.SetReadyWait(300);
  clock.restart();
  EXPECT_FALSE(sender.SendCommand("PSEL,ID=00000003", CClientLinker::kNoWait));
  EXPECT_GE(clock.elapsed(), 280);
  EXPECT_FALSE(receiver.link.IsSet());
  EXPECT_EQ(CLinkShm::BlockText(receiver.Block().data()), "PSEL,ID=00000002");

  // A send begun from a handler during a wait is refused at once.
  bool inner = true;
  QTimer::singleShot(50, [&] { inner = sender.SendCommand("PSEL,ID=00000004", CClientLinker::kNoWait); });
  sender.SetReadyWait(400);
  EXPECT_FALSE(sender.SendCommand("PSEL,ID=00000005", CClientLinker::kNoWait));
  EXPECT_FALSE(inner);
}

}  // namespace
