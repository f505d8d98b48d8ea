/*
 * Decides, each time a statement finds the file busy, whether to sleep and try again or give up,
 * using the policy set by BeginStep and the commits seen since.
 */
#include "LockWait.h"

#include <algorithm>
#include <iterator>
#include <thread>

namespace {
// As SQLite's own busy wait makes them.
constexpr int kPausesMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
}  // namespace

int CLockWait::PauseMs(int count) {
  return kPausesMs[std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), std::size(kPausesMs) - 1)];
}

void CLockWait::BeginStep(bool mayGiveWay, Clock::time_point waitUntil) {
  m_inStep = true;
  m_mayGiveWay = mayGiveWay;
  m_waitUntil = waitUntil;
  m_gaveWay = false;
  m_committed = false;
}

// The gave-way and committed flags stay readable until the next BeginStep.
void CLockWait::EndStep() { m_inStep = false; }

bool CLockWait::TryAgain(int count) {
  const auto now = Clock::now();
  // A count of 0 means a newly met lock, so its timeout starts here.
  if (count == 0) m_busySince = now;
  Clock::time_point until = m_busySince + std::chrono::milliseconds(kBusyTimeoutMs);
  if (m_inStep && !m_committed) {
    if (m_mayGiveWay) {
      m_gaveWay = true;
      return false;
    }
    until = m_waitUntil;
  }
  if (now >= until) return false;
  // The pause is cut at the deadline: with 30 ms left, 100 becomes 30.
  std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(PauseMs(count)), until - now));
  return true;
}
