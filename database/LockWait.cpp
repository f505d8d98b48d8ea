#include "LockWait.h"

#include <algorithm>
#include <iterator>
#include <thread>

namespace {
// The pauses between tries, as SQLite's own busy wait makes them: short at
// first, for locks that end at once, then up to 100 ms.
constexpr int kPausesMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
}  // namespace

void CLockWait::BeginStep(bool mayGiveWay, Clock::time_point waitUntil) {
  m_inStep = true;
  m_mayGiveWay = mayGiveWay;
  m_waitUntil = waitUntil;
  m_gaveWay = false;
  m_committed = false;
}

void CLockWait::EndStep() { m_inStep = false; }

bool CLockWait::TryAgain(int count) {
  const auto now = Clock::now();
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
  const int pause = kPausesMs[std::min<std::size_t>(static_cast<std::size_t>(count), std::size(kPausesMs) - 1)];
  std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(pause), until - now));
  return true;
}
