#include "SpeechEngine.h"

#include <libspeechd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unistd.h>

// The entry points of a speech library carry no handle, so its state is the
// library's own, kept here for the time it is loaded.
namespace speechengine {
namespace {

using Clock = std::chrono::steady_clock;

// Do not ask for speech-dispatcher again sooner than this after a failure.
constexpr auto kRetryAfter = std::chrono::seconds(10);
// Without speech-dispatcher a text counts as under way this long, so that a
// caller waiting for speech to begin sees it begin.
constexpr auto kSilentSpeech = std::chrono::milliseconds(50);

struct State {
  std::mutex lock;
  SPDConnection* connection = nullptr;
  Clock::time_point nextTry{};
  Clock::time_point busyUntil{};
  std::atomic<std::size_t> lastMessage{0};
  std::atomic<bool> dispatcherBusy{false};

  ~State() {
    if (connection) spd_close(connection);
  }
};

State& state() {
  static State s;
  return s;
}

void onSpeechEnd(std::size_t msgId, std::size_t /*clientId*/, SPDNotificationType /*type*/) {
  State& s = state();
  if (msgId >= s.lastMessage.load()) s.dispatcherBusy = false;
}

// Connects on first use; never starts the daemon itself.
SPDConnection* connection(State& s) {
  if (s.connection) return s.connection;
  const auto now = Clock::now();
  if (now < s.nextTry) return nullptr;
  s.nextTry = now + kRetryAfter;
  // The speech library writes to its socket without MSG_NOSIGNAL: a daemon
  // that has gone (a restart of speech-dispatcher) must cost a failed send,
  // not the program. A program that set its own handler keeps it.
  struct sigaction current {};
  if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGPIPE, SIG_IGN);
  char* error = nullptr;
  SPDConnection* c = spd_open2("orlo", "speech", nullptr, SPD_MODE_THREADED, nullptr, 0, &error);
  std::free(error);
  if (!c) return nullptr;
  c->callback_end = onSpeechEnd;
  c->callback_cancel = onSpeechEnd;
  spd_set_notification_on(c, SPD_END);
  spd_set_notification_on(c, SPD_CANCEL);
  spd_set_language(c, "ja");
  s.connection = c;
  return c;
}

// Milliseconds from ORLO_SPEECH_BUSY_MS, or -1 when it is not set.
long busyMsFromEnvironment() {
  const char* v = std::getenv("ORLO_SPEECH_BUSY_MS");
  if (!v || !*v) return -1;
  char* end = nullptr;
  const long ms = std::strtol(v, &end, 10);
  return end && *end == '\0' && ms >= 0 ? ms : -1;
}

void record(const std::string& line) {
  const char* path = std::getenv("ORLO_SPEECH_LOG");
  if (!path || !*path) return;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string out = line + "\n";
  // One write per line keeps lines of several writers whole.
  [[maybe_unused]] const ssize_t n = ::write(fd, out.data(), out.size());
  ::close(fd);
}

// Test hook: fail inside the library as a broken speech engine would.
void crashOnDemand() {
  const char* v = std::getenv("ORLO_SPEECH_CRASH");
  if (!v) return;
  if (std::strcmp(v, "1") == 0) std::raise(SIGSEGV);
  if (std::strcmp(v, "throw") == 0) throw std::runtime_error("speech engine failure");
}

}  // namespace

void Speak(const char* text, Priority priority) {
  crashOnDemand();
  if (!text) return;
  record(text);
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  const auto now = Clock::now();
  const long busyMs = busyMsFromEnvironment();
  if (busyMs >= 0) {
    // Queued behind what is still under way.
    s.busyUntil = std::max(s.busyUntil, now) + std::chrono::milliseconds(busyMs);
    return;
  }
  if (SPDConnection* c = connection(s)) {
    s.dispatcherBusy = true;
    const SPDPriority rank = priority == Priority::Message ? SPD_MESSAGE : SPD_TEXT;
    int id = spd_say(c, rank, text);
    if (id <= 0) {
      // The daemon went away (a screen reader restarted it, say): a new
      // connection once, so speech comes back with the daemon.
      spd_close(c);
      s.connection = nullptr;
      s.nextTry = Clock::time_point{};
      if ((c = connection(s))) id = spd_say(c, rank, text);
    }
    if (id > 0)
      s.lastMessage = static_cast<std::size_t>(id);
    else
      s.dispatcherBusy = false;
    return;
  }
  s.busyUntil = std::max(s.busyUntil, now) + kSilentSpeech;
}

void Stop() {
  record("[STOP]");
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.busyUntil = Clock::time_point{};
  if (s.connection) spd_cancel(s.connection);
  s.dispatcherBusy = false;
}

void SetPaused(bool paused) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.connection) return;
  if (paused)
    spd_pause(s.connection);
  else
    spd_resume(s.connection);
}

bool IsBusy() {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.dispatcherBusy || Clock::now() < s.busyUntil;
}

}  // namespace speechengine
