/*
 * Exercises events and memory segments shared by name, between two objects in one process and
 * between this process and a forked child. The child reports through a pipe with one letter once
 * it holds the event or lock, so the parent acts on a known state and can then kill it to see how
 * a holder's death is noticed. Names last while some object has them open, so each test uses its
 * own.
 */
#include "NamedEvent.h"
#include "SharedSegment.h"

#include "ForkedChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

using testsupport::msSince;
using Child = testsupport::ForkedChild;

// The negation uses the result, since GCC still warns about an ignored write result when it is
// merely cast to void.
void say(int fd, char c) { (void)!::write(fd, &c, 1); }
}  // namespace

TEST(NamedEvent, ManualResetSharedByName) {
  NamedEvent a, b;
  // Starts as the opposite of the expected answer, so a Create that leaves the flag untouched
  // fails the test.
  bool existed = true;
  ASSERT_TRUE(a.Create("ev-basic", &existed));
  EXPECT_FALSE(existed);
  ASSERT_TRUE(b.Create("ev-basic", &existed));
  EXPECT_TRUE(existed);

  EXPECT_FALSE(b.IsSet()) << "a new event starts reset";
  ASSERT_TRUE(a.Set());
  EXPECT_TRUE(b.IsSet());
  EXPECT_TRUE(b.Wait(0));
  EXPECT_TRUE(b.IsSet()) << "manual reset: a wait leaves it set";
  ASSERT_TRUE(b.Reset());
  EXPECT_FALSE(a.IsSet());
}

TEST(NamedEvent, WaitIsBoundedAndWokenBySet) {
  NamedEvent waiter, setter;
  ASSERT_TRUE(waiter.Create("ev-wait"));
  ASSERT_TRUE(setter.Create("ev-wait"));

  auto t0 = Clock::now();
  EXPECT_FALSE(waiter.Wait(150));
  // Ten milliseconds of slack allow for rounding in the wait and in the clock.
  EXPECT_GE(msSince(t0), 140);
  EXPECT_LT(msSince(t0), 3000);

  std::thread t([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    setter.Set();
  });
  t0 = Clock::now();
  EXPECT_TRUE(waiter.Wait(5000));
  // Well below the 5000 ms limit, so the wait must have ended through Set and not by running out.
  EXPECT_LT(msSince(t0), 3000);
  t.join();
}

TEST(NamedEvent, LastCloseForgetsTheState) {
  {
    NamedEvent e;
    ASSERT_TRUE(e.Create("ev-gone"));
    e.Set();
  }
  NamedEvent again;
  bool existed = true;
  ASSERT_TRUE(again.Create("ev-gone", &existed));
  EXPECT_FALSE(existed);
  EXPECT_FALSE(again.IsSet());
}

TEST(NamedEvent, HeldEventFallsWhenItsHolderDies) {
  NamedEvent watcher;
  ASSERT_TRUE(watcher.Create("ev-held"));
  Child child([](int out) {
    NamedEvent ready;
    // The letter goes out after Hold and Set have both succeeded; on a failure the child returns
    // without sending it and the parent's check for 'R' fails.
    if (!ready.Create("ev-held") || !ready.Hold() || !ready.Set()) return;
    say(out, 'R');
    ::pause();
  });
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.Next(), 'R');
  EXPECT_TRUE(watcher.IsSet());

  child.Kill();
  EXPECT_FALSE(watcher.IsSet()) << "a dead holder's set must not count";
  const auto t0 = Clock::now();
  EXPECT_FALSE(watcher.Wait(200));
  EXPECT_LT(msSince(t0), 3000);

  // A new holder starts from reset even though the flag was left set.
  NamedEvent holder;
  ASSERT_TRUE(holder.Create("ev-held"));
  ASSERT_TRUE(holder.Hold());
  EXPECT_FALSE(watcher.IsSet());
  holder.Set();
  EXPECT_TRUE(watcher.IsSet());
  holder.Release();
  EXPECT_FALSE(watcher.IsSet());
}

TEST(SharedSegment, OwnerDeathIsReportedOnceThenTheMutexWorks) {
  SharedSegment seg;
  bool created = false;
  ASSERT_TRUE(seg.Create("seg-robust", 16, &created));
  EXPECT_TRUE(created);
  Child child([](int out) {
    SharedSegment s;
    if (!s.Create("seg-robust", 16) || s.Lock() != SharedSegment::LockStatus::Locked) return;
    say(out, 'L');
    ::pause();
  });
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(child.Next(), 'L');
  EXPECT_EQ(seg.Lock(100), SharedSegment::LockStatus::TimedOut);
  child.Kill();
  // OwnerDied also hands over the lock, so it needs an Unlock like Locked does. The report comes
  // once: the next Lock is an ordinary one.
  EXPECT_EQ(seg.Lock(2000), SharedSegment::LockStatus::OwnerDied);
  seg.Unlock();
  EXPECT_EQ(seg.Lock(2000), SharedSegment::LockStatus::Locked);
  seg.Unlock();
}

TEST(SharedSegment, NamesArePerUserAndChecked) {
  const std::string sys = SharedSegment::SystemName("abc");
  EXPECT_EQ(sys.rfind("/orlo-" + std::to_string(::geteuid()) + "-", 0), 0u) << sys;
  EXPECT_EQ(SharedSegment::SystemName("a/b"), "");
  EXPECT_EQ(SharedSegment::SystemName(""), "");

  SharedSegment none;
  EXPECT_FALSE(none.Open("seg-nobody")) << "open attaches only to a held segment";
  SharedSegment small, big;
  ASSERT_TRUE(small.Create("seg-size", 8));
  // small still has the segment open, so its 8 bytes cannot serve a caller that needs 64.
  EXPECT_FALSE(big.Create("seg-size", 64)) << "a held segment too small for the caller";
}
