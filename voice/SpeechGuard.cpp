#include "SpeechGuard.h"

#include <csetjmp>
#include <csignal>
#include <cstring>
#include <exception>
#include <mutex>

namespace speechguard {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Where a crash inside a guarded call on this thread jumps back to.
thread_local sigjmp_buf* t_jump = nullptr;

// The handlers are installed while at least one guarded call runs (on any
// thread) and the ones found before are put back after the last.
std::mutex g_installLock;
int g_installCount = 0;
struct sigaction g_previous[kSignalCount];

int indexOf(int sig) {
  for (int i = 0; i < kSignalCount; ++i)
    if (kSignals[i] == sig) return i;
  return -1;
}

void onCrashSignal(int sig, siginfo_t* info, void* uctx) {
  if (t_jump) siglongjmp(*t_jump, sig);
  // A crash outside a guarded call (another thread) belongs to whoever
  // handled the signal before us.
  const int i = indexOf(sig);
  const struct sigaction& prev = g_previous[i < 0 ? 0 : i];
  if ((prev.sa_flags & SA_SIGINFO) && prev.sa_sigaction) {
    prev.sa_sigaction(sig, info, uctx);
    return;
  }
  if (prev.sa_handler == SIG_IGN) return;
  if (prev.sa_handler != SIG_DFL && prev.sa_handler) {
    prev.sa_handler(sig);
    return;
  }
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);
}

class HandlerScope {
 public:
  HandlerScope() {
    std::lock_guard<std::mutex> lock(g_installLock);
    if (g_installCount++ > 0) return;
    struct sigaction sa {};
    sa.sa_sigaction = &onCrashSignal;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &sa, &g_previous[i]);
  }
  ~HandlerScope() {
    std::lock_guard<std::mutex> lock(g_installLock);
    if (--g_installCount > 0) return;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
};

}  // namespace

bool Call(void (*fn)(void*), void* context, ScrFault& fault) noexcept {
  HandlerScope handlers;
  sigjmp_buf here;
  sigjmp_buf* const outer = t_jump;
  // The signal mask is saved, so a jump out of the handler unblocks the signal.
  const int sig = sigsetjmp(here, 1);
  if (sig != 0) {
    t_jump = outer;
    fault.signal = sig;
    fault.what = std::string("signal ") + strsignal(sig);
    return false;
  }
  t_jump = &here;
  bool ok = true;
  try {
    fn(context);
  } catch (const std::exception& e) {
    ok = false;
    fault.signal = 0;
    fault.what = e.what();
  } catch (...) {
    ok = false;
    fault.signal = 0;
    fault.what = "exception";
  }
  t_jump = outer;
  return ok;
}

}  // namespace speechguard
