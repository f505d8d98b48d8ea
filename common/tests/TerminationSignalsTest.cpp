#include "TerminationSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <vector>

namespace {
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}
}  // namespace

TEST(TerminationSignals, SignalsArriveOnTheEventLoopAndHandlersAreRestored) {
  struct sigaction before {};
  ::sigaction(SIGTERM, nullptr, &before);
  std::vector<int> seen;
  {
    CTerminationSignals handler([&](int signo) { seen.push_back(signo); });
    ASSERT_TRUE(handler.IsInstalled());
    CTerminationSignals second([](int) {});
    EXPECT_FALSE(second.IsInstalled()) << "only one object handles the signals";

    ::raise(SIGTERM);
    ::raise(SIGHUP);
    ASSERT_TRUE(PumpUntil([&] { return seen.size() == 2; }, std::chrono::milliseconds(3000)));
    EXPECT_EQ(seen, (std::vector<int>{SIGTERM, SIGHUP}));
  }
  struct sigaction after {};
  ::sigaction(SIGTERM, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  CTerminationSignals again([](int) {});
  EXPECT_TRUE(again.IsInstalled()) << "a later object may take the signals again";
}
