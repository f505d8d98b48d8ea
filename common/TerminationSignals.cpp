/*
 * Carries a signal from the handler to the event loop through a pipe: OnSignal writes the signal
 * number as one byte, the notifier wakes the loop, and OnReadable passes the number to the
 * callback. The pipe and the saved handlers are globals, so g_inUse admits one object at a time.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The self-pipe: a signal handler may only write a byte; the event loop reads it.
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_inUse{false};
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
struct sigaction g_previous[3];

void OnSignal(int signo) {
  const int saved = errno;
  const unsigned char b = static_cast<unsigned char>(signo);
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &b, 1);
  errno = saved;
}
}  // namespace

CTerminationSignals::CTerminationSignals(std::function<void(int)> onSignal) : m_onSignal(std::move(onSignal)) {
  // A second object leaves here with m_installed false, so its destructor does not touch the first
  // one's pipe or handlers.
  if (g_inUse.exchange(true)) return;
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_inUse = false;
    return;
  }
  m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
  QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &sa, &g_previous[i]);
  m_installed = true;
}

CTerminationSignals::~CTerminationSignals() {
  if (!m_installed) return;
  // The old handlers come back before the pipe closes; otherwise a late signal would write to a
  // closed descriptor.
  for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
  m_notifier.reset();
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
  g_inUse = false;
}

void CTerminationSignals::OnReadable() {
  unsigned char b = 0;
  while (::read(g_pipe[0], &b, 1) == 1) {
    if (m_onSignal) m_onSignal(static_cast<int>(b));
  }
}
