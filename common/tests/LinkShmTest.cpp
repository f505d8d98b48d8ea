/*
 * Tests the shared block that carries one text at a time from a sending program to a receiving
 * one, paced by two events. The receiver sets ready when it can take a text, the sender writes the
 * block and sets link, and the receiver reads and sets ready again. Sender plays the first side in
 * the test process, while runReceiver plays the other in a forked child and reports what it read
 * line by line. Further tests cover the size limits, a lock holder that is killed and the access
 * rights of the block.
 */
#include "LinkShm.h"
#include "NamedEvent.h"
#include "Shm.h"

#include "Cp932.h"

#include "ForkedChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

using testsupport::msSince;
using Child = testsupport::ForkedChild;

void report(int fd, const std::string& text) {
  const std::string line = text + "\n";
  (void)!::write(fd, line.data(), line.size());
}

// The sender's side of the link as the appointment client runs it.
struct Sender {
  NamedEvent link, ready;
  CLinkShm shm;
  bool Init() {
    return link.Create(CLinkShm::kEventLink) && ready.Create(CLinkShm::kEventReady) && shm.Create();
  }
  // Returns false without touching the block when ready does not come within readyWaitMs. A
  // negative afterWaitMs returns as soon as link is set; otherwise the result tells whether the
  // receiver set ready again in time.
  bool Send(const std::string& text, int readyWaitMs, int afterWaitMs) {
    if (!ready.Wait(readyWaitMs)) return false;
    // Ready is reset before link is set. The other way round, a quick receiver could set ready for
    // this text first and the reset would wipe that out.
    ready.Reset();
    const auto block = CLinkShm::MakeBlock(text);
    if (!shm.Write(block.data())) return false;
    link.Set();
    return afterWaitMs < 0 || ready.Wait(afterWaitMs);
  }
};

// The chart client's side: holds "ready", takes each text, sets ready again.
void runReceiver(int out, int texts) {
  NamedEvent link, ready;
  CLinkShm shm;
  if (!link.Create(CLinkShm::kEventLink) || !ready.Create(CLinkShm::kEventReady) || !shm.Create() ||
      !ready.Hold())
    return;
  ready.Set();
  report(out, "ready");
  for (int i = 0; i < texts; ++i) {
    if (!link.Wait(5000)) return;
    // Link is reset before ready is set again below. The sender waits for ready, so its next link
    // signal cannot fall before this reset and be lost.
    link.Reset();
    char buf[CLinkShm::kLinkSize];
    if (!shm.Read(buf)) return;
    report(out, CLinkShm::BlockText(buf));
    ready.Set();
  }
  ::pause();
}
}  // namespace

TEST(LinkShm, RoundTripBetweenTwoProgramsWithTheReadyHandshake) {
  Sender sender;
  ASSERT_TRUE(sender.Init());
  Child receiver([](int out) { runReceiver(out, 2); });
  ASSERT_TRUE(receiver.Started());
  ASSERT_EQ(receiver.NextLine(), "ready");

  const std::string first = "PSEL,フリガナ=ヤマダ タロウ,日付=2024/05/01";
  ASSERT_TRUE(sender.Send(first, 5000, 5000)) << "the receiver sets ready again after reading";
  EXPECT_EQ(receiver.NextLine(), first);

  // A shorter text after a longer one leaves nothing of the longer behind.
  ASSERT_TRUE(sender.Send("PSEL,ID=00000012", 5000, -1));
  EXPECT_EQ(receiver.NextLine(), "PSEL,ID=00000012");
  // The second send did not wait, so this makes sure the receiver has finished before the block is
  // inspected.
  EXPECT_TRUE(sender.ready.Wait(5000));
  char buf[CLinkShm::kLinkSize];
  ASSERT_TRUE(sender.shm.Read(buf));
  EXPECT_EQ(std::string(buf), "PSEL,ID=00000012");
  // The text is 16 bytes long, so the longer first text would show from index 16 on if the block
  // were not cleared.
  for (std::size_t i = std::strlen("PSEL,ID=00000012"); i < sizeof buf; ++i) ASSERT_EQ(buf[i], 0) << i;

  receiver.Kill();
  EXPECT_FALSE(sender.ready.IsSet()) << "ready falls with the receiver";
}

TEST(LinkShm, SenderTimesOutWithoutReceiverAndWritesNothing) {
  Sender sender;
  ASSERT_TRUE(sender.Init());
  const auto t0 = Clock::now();
  EXPECT_FALSE(sender.Send("PSEL,ID=1", 200, -1));
  // The lower bound shows that Send really waited for ready before giving up.
  EXPECT_GE(msSince(t0), 190);
  EXPECT_LT(msSince(t0), 3000);
  char buf[CLinkShm::kLinkSize];
  // Filled with x so that an empty text below can only come from Read having overwritten the
  // buffer.
  std::memset(buf, 'x', sizeof buf);
  ASSERT_TRUE(sender.shm.Read(buf));
  EXPECT_EQ(CLinkShm::BlockText(buf), "") << "a block nobody wrote reads as an empty text";
  EXPECT_FALSE(sender.link.IsSet());
}

TEST(LinkShm, BlockTextsFitTheBlock) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t bytes;  // code page 932 bytes kept
  };
  // The 260 double-byte characters take 520 bytes; as 499 is odd, the cut keeps 249 characters,
  // 498 bytes. The short text takes 5 + 4 + 1 + 4 = 14 bytes, two for each kanji.
  const Case cases[] = {
      {"499 ASCII bytes fill the block", std::string(499, 'a'), 499},
      {"500 bytes are cut to 499", std::string(500, 'b'), 499},
      {"double-byte text is cut between characters", std::string() + [] {
         std::string s;
         for (int i = 0; i < 260; ++i) s += "あ";
         return s;
       }(), 498},
      {"short text", "PSEL,名前=山田", 14},
  };
  for (const auto& c : cases) {
    const auto block = CLinkShm::MakeBlock(c.text);
    const std::string stored(block.data());
    EXPECT_EQ(stored.size(), c.bytes) << c.name;
    EXPECT_EQ(block[CLinkShm::kLinkSize - 1], 0) << c.name;
    // The block holds code page 932 bytes, so the expected text is cut and then converted;
    // BlockText gives the same cut text back as UTF-8.
    EXPECT_EQ(stored, cp932::fromUtf8(cp932::cutToBytes(c.text, 499))) << c.name;
    EXPECT_EQ(CLinkShm::BlockText(block.data()), cp932::cutToBytes(c.text, 499)) << c.name;
  }

  // 499 bytes and the zero byte go through the shared block whole.
  CLinkShm a, b;
  ASSERT_TRUE(a.Create());
  ASSERT_TRUE(b.Create());
  const auto full = CLinkShm::MakeBlock(std::string(499, 'z'));
  ASSERT_TRUE(a.Write(full.data()));
  char out[CLinkShm::kLinkSize];
  ASSERT_TRUE(b.Read(out));
  EXPECT_EQ(std::memcmp(out, full.data(), sizeof out), 0);

  // A block of 500 non-zero bytes reads as 500 bytes and nothing beyond.
  char solid[CLinkShm::kLinkSize];
  std::memset(solid, 'q', sizeof solid);
  EXPECT_EQ(CLinkShm::BlockText(solid), std::string(500, 'q'));
}

TEST(LinkShm, ReceiverKilledWhileHoldingTheMutex) {
  CLinkShm reader;
  ASSERT_TRUE(reader.Create());
  const auto text = CLinkShm::MakeBlock("PSEL,ID=00000007");
  ASSERT_TRUE(reader.Write(text.data()));

  // The child opens the same block by name, takes its lock and sleeps, so the kill lands while the
  // mutex is held.
  Child holder([](int out) {
    CShm shm;
    if (!shm.Create(CLinkShm::kLinkName, CLinkShm::kLinkSize) || !shm.Lock()) return;
    report(out, "locked");
    ::pause();
  });
  ASSERT_TRUE(holder.Started());
  // Without waiting for this line the kill could come before the lock was taken.
  ASSERT_EQ(holder.NextLine(), "locked");
  holder.Kill();

  char buf[CLinkShm::kLinkSize];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_FALSE(reader.Read(buf)) << "the abandoned mutex is reported once";
  EXPECT_EQ(buf[0], 'x') << "the buffer stays untouched";
  ASSERT_TRUE(reader.Read(buf)) << "the next call takes the mutex afresh";
  EXPECT_EQ(CLinkShm::BlockText(buf), "PSEL,ID=00000007");
}

TEST(LinkShm, BlockIsPrivateToTheUser) {
  CShm shm;
  ASSERT_TRUE(shm.Create("Shm_Mode_Check", 10));
  const std::string sys = SharedSegment::SystemName("Shm_Mode_Check_shm");
  struct stat st {};
  // Linux shows shared memory objects under /dev/shm. The system name is joined on directly, so it
  // has to begin with a slash.
  ASSERT_EQ(::stat(("/dev/shm" + sys).c_str(), &st), 0) << sys;
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_uid, ::geteuid());

  CShm tooLong;
  // The longest accepted name has 56 characters. A refused Create leaves the object usable, as the
  // same one succeeds on the next line.
  EXPECT_FALSE(tooLong.Create(std::string(57, 'n'), 10));
  EXPECT_TRUE(tooLong.Create(std::string(56, 'n'), 10));
}
