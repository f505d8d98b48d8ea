// How the connections of one server wait when another program holds a
// database file locked.
//
// Outside a step of a request, and within a step once something of it has
// been committed, a statement waits for the lock up to kBusyTimeoutMs, as
// SQLite's own busy wait does. A step that may give way and has committed
// nothing does not wait at all: the statement reports the file busy at
// once, the step is marked as having given way, and no later commit of the
// step is let through (it becomes a rollback). The server then runs the
// step again later, answering other clients meanwhile; since nothing of it
// was committed, running it again stores nothing twice.
#pragma once

#include <chrono>

class CLockWait {
 public:
  using Clock = std::chrono::steady_clock;

  // How long one statement waits for a lock when it waits at all.
  static constexpr int kBusyTimeoutMs = 5000;

  // A step of a request begins. mayGiveWay: the step may be run again
  // later; otherwise a statement waits until waitUntil while nothing of the
  // step is committed (the wait the request has already had counts).
  void BeginStep(bool mayGiveWay, Clock::time_point waitUntil);
  void EndStep();
  // Within the step just run: whether a statement gave way to a lock.
  bool GaveWay() const { return m_gaveWay; }
  // Whether something of the step was committed.
  bool Committed() const { return m_committed; }

  // The pause before the count-th try (from 0) of something that met a
  // lock: short at first, for locks that end at once, then up to 100 ms.
  static int PauseMs(int count);

  // For the connections. A busy statement asks, each time, whether to try
  // again; count is SQLite's count of earlier tries for this lock. It
  // sleeps a little before saying yes.
  bool TryAgain(int count);
  // A transaction (or a single writing statement) was committed.
  void OnCommit() {
    if (m_inStep) m_committed = true;
  }
  // Whether a commit about to happen must be turned into a rollback: the
  // step has given way, so it will run again whole.
  bool RefusesCommit() const { return m_inStep && m_gaveWay; }

 private:
  bool m_inStep = false;
  bool m_mayGiveWay = false;
  bool m_gaveWay = false;
  bool m_committed = false;
  Clock::time_point m_waitUntil{};
  // When the current lock was first met.
  Clock::time_point m_busySince{};
};
