/*
 * Keeps a program to one instance per user with a file lock and a local socket. Check or
 * CheckMutexName tries the lock first; the owner calls Mark once it can be raised, while a start
 * that was told true calls ActivatePrevious. Both sides must use the same names, since the lock
 * file and the socket are derived from them.
 */
#include "ZvSingleProccess.h"

#include "ProgramStart.h"

#include "ProcessList.h"
#include "Trace.h"

#include <QLocalServer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kRetryPauseMs = 100;

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

CZvSingleProccess::CZvSingleProccess() = default;

CZvSingleProccess::~CZvSingleProccess() {
  // Listening ends before the lock is released, so a start that obtains the lock does not reach
  // this instance any more.
  if (m_server) m_server->close();
  CloseMutex();
}

std::string CZvSingleProccess::LockFilePath() const { return RuntimeFileFor("lock", m_strMutexName, ".lock"); }
// The same socket a starting program waits for, so that marking a window also
// tells a starter that this program is ready.
std::string CZvSingleProccess::SocketPath() const { return ProgramMarkSocketPath(MarkName()); }

bool CZvSingleProccess::Check(const std::string& appName, const std::string& exeName, const std::string& extra) {
  m_strAppName = appName;
  m_strExeName = exeName;
  m_strExtra = extra;
  m_strMutexName = "_MUTEX_" + appName + "_" + exeName + "_" + extra;
  return takeLock();
}

bool CZvSingleProccess::CheckMutexName(const std::string& name) {
  m_strAppName = name;
  m_strMutexName = name;
  return takeLock();
}

bool CZvSingleProccess::takeLock() {
  // Drops a lock from an earlier check, so that repeated calls leak no descriptor.
  CloseMutex();
  const std::string path = LockFilePath();
  if (path.empty()) return false;
  // O_CLOEXEC matters because a flock lasts as long as any copy of the descriptor: a program
  // started from here would otherwise hold the lock after this one ended. O_NOFOLLOW refuses a
  // symbolic link in place of the file.
  m_lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (m_lockFd < 0) return false;
  if (::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
    m_bOwner = true;
    return false;
  }
  // The descriptor stays open without the lock, so that ActivatePrevious can try again on it.
  if (errno == EWOULDBLOCK) return true;
  CloseMutex();
  return false;
}

void CZvSingleProccess::CloseMutex() {
  // Closing gives up the lock; the file itself stays for the next start.
  if (m_lockFd >= 0) ::close(m_lockFd);
  m_lockFd = -1;
  m_bOwner = false;
}

bool CZvSingleProccess::Mark(RaiseHandler raise, int value) {
  // Stored before listening starts, so the first request already finds its handler.
  m_raise = std::move(raise);
  m_nMark = value;
  m_server = SayProgramReady(MarkName(), [this] {
    if (m_raise) m_raise();
  });
  if (!m_server) WriteTrace("[CZvSingleProccess::Mark] cannot listen on %s", SocketPath().c_str());
  return m_server != nullptr;
}

bool CZvSingleProccess::ActivatePrevious() {
  if (m_bOwner) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(m_nWaitMs);
  for (;;) {
    // The lock dies with its holder: when we get it, nobody else runs.
    if (m_lockFd >= 0 && ::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0) {
      m_bOwner = true;
      WriteTrace("[CZvSingleProccess::ActivatePrevious] previous instance gone, lock taken over");
      return false;
    }
    // Asked at least once, even with a wait limit of 0, since the deadline is checked afterwards.
    if (AskProgramToRaise(MarkName())) return true;
    if (msLeft(deadline) == 0) break;
    // Never sleeps past the deadline: with 30 ms left it pauses 30 ms, not 100.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(kRetryPauseMs, msLeft(deadline))));
  }
  // Alive but not answering (still starting, or hanging): it is left alone
  // and this start ends, rather than ending a program that may hold data.
  WriteTrace("[CZvSingleProccess::ActivatePrevious] previous instance does not answer");
  return true;
}

bool CZvSingleProccess::KillOtherProcess(const std::string& exeName) {
  std::string target = exeName;
  if (target.size() > 4 && target.compare(target.size() - 4, 4, ".exe") == 0) target.resize(target.size() - 4);
  const pid_t self = ::getpid();
  const uid_t uid = ::getuid();
  for (const ProcessInfo& p : ListProcesses()) {
    if (p.pid == self || p.uid != uid) continue;
    // Falls back to the process name when the path of the executable is not known.
    const std::string name = p.exe.empty() ? p.name : BaseName(p.exe);
    if (name != target) continue;
    // Success means the signal was sent, not that the process has ended. When sending fails, the
    // search goes on to the next match.
    if (::kill(p.pid, SIGTERM) == 0) return true;
  }
  return false;
}
