/*
 * Keeps a manual-reset flag in a shared segment, with one word for the flag and one that says
 * whether the event is tied to a holder. Set, Reset, IsSet, Wait and Hold return false until
 * Create has succeeded, and they touch the words only under the segment's mutex. Once the event is
 * tied, the flag counts only while some object has a shared flock on the holder file.
 */
#include "NamedEvent.h"

#include "KnownFolders.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr int kSignalled = 0;
constexpr int kHeldMode = 1;
// While the event depends on a holder, waits look at the holder this often,
// since a holder's death wakes nobody.
constexpr long kHolderPollMs = 50;

std::string segmentName(std::string_view name) { return "event-" + std::string(name); }

timespec monotonicAfter(long ms) {
  timespec t {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  t.tv_sec += ms / 1000;
  t.tv_nsec += (ms % 1000) * 1000000L;
  // 1500 ms after 10.7 s is first 11 s plus 1,200,000,000 ns; the carry makes it 12.2 s, as a
  // timed wait refuses nanoseconds of a full second.
  if (t.tv_nsec >= 1000000000L) {
    t.tv_sec += 1;
    t.tv_nsec -= 1000000000L;
  }
  return t;
}

long msUntil(const timespec& deadline) {
  timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (deadline.tv_sec - now.tv_sec) * 1000L + (deadline.tv_nsec - now.tv_nsec) / 1000000L;
}
}  // namespace

NamedEvent::~NamedEvent() { Close(); }

bool NamedEvent::Create(std::string_view name, bool* existed) {
  Close();
  bool created = false;
  if (!segment_.Create(segmentName(name), 0, &created)) return false;
  const std::string sys = SharedSegment::SystemName(segmentName(name));
  holderPath_ = RuntimeFolder() + "/.orlo" + sys.substr(5) + ".holder";
  // Close leaves this file in place: if it were removed, old and new openers would lock different
  // files and not see each other.
  holderFd_ = ::open(holderPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (holderFd_ < 0) {
    segment_.Close();
    return false;
  }
  if (existed) *existed = !created;
  return true;
}

void NamedEvent::Close() {
  Release();
  if (holderFd_ >= 0) ::close(holderFd_);
  holderFd_ = -1;
  segment_.Close();
}

bool NamedEvent::lock() {
  const auto s = segment_.Lock();
  return s == SharedSegment::LockStatus::Locked || s == SharedSegment::LockStatus::OwnerDied;
}

// holding_ must be tested first: probing through our own descriptor would turn our shared lock
// into an exclusive one and then drop it.
bool NamedEvent::holderAlive() {
  if (holding_) return true;
  if (::flock(holderFd_, LOCK_EX | LOCK_NB) == 0) {
    ::flock(holderFd_, LOCK_UN);
    return false;
  }
  return errno == EWOULDBLOCK;
}

bool NamedEvent::effectiveLocked() {
  if (!segment_.Word(kSignalled)) return false;
  return !segment_.Word(kHeldMode) || holderAlive();
}

bool NamedEvent::Set() {
  if (!IsOpen() || !lock()) return false;
  segment_.Word(kSignalled) = 1;
  pthread_cond_broadcast(segment_.Condition());
  segment_.Unlock();
  return true;
}

bool NamedEvent::Reset() {
  if (!IsOpen() || !lock()) return false;
  segment_.Word(kSignalled) = 0;
  segment_.Unlock();
  return true;
}

bool NamedEvent::IsSet() {
  if (!IsOpen() || !lock()) return false;
  const bool set = effectiveLocked();
  segment_.Unlock();
  return set;
}

bool NamedEvent::Wait(int timeoutMs) {
  if (!IsOpen() || !lock()) return false;
  const timespec deadline = monotonicAfter(timeoutMs < 0 ? 0 : timeoutMs);
  bool set = false;
  for (;;) {
    set = effectiveLocked();
    if (set) break;
    long slice = -1;
    if (timeoutMs >= 0) {
      slice = msUntil(deadline);
      if (slice <= 0) break;
    }
    // In held mode a 120 ms wait sleeps about 50, 50 and 20 ms, and looks at the holder in
    // between.
    if (segment_.Word(kHeldMode) && (slice < 0 || slice > kHolderPollMs)) slice = kHolderPollMs;
    int rc;
    if (slice < 0) {
      rc = pthread_cond_wait(segment_.Condition(), segment_.Mutex());
    } else {
      const timespec until = monotonicAfter(slice);
      rc = pthread_cond_timedwait(segment_.Condition(), segment_.Mutex(), &until);
    }
    // A waker that died holding the mutex leaves it to us, consistent again.
    if (rc == EOWNERDEAD) pthread_mutex_consistent(segment_.Mutex());
    else if (rc != 0 && rc != ETIMEDOUT) break;
  }
  segment_.Unlock();
  return set;
}

bool NamedEvent::Hold() {
  if (holding_) return true;
  if (!IsOpen() || !lock()) return false;
  // The first holder starts from reset: a "set" left by a holder that died
  // must not count for the new one.
  if (!holderAlive()) segment_.Word(kSignalled) = 0;
  int rc;
  do {
    rc = ::flock(holderFd_, LOCK_SH);
  } while (rc == -1 && errno == EINTR);
  if (rc == 0) {
    holding_ = true;
    // Release does not clear this word or the flag, so after the last holder has gone
    // effectiveLocked still reads the event as reset.
    segment_.Word(kHeldMode) = 1;
  }
  segment_.Unlock();
  return holding_;
}

void NamedEvent::Release() {
  if (!holding_) return;
  ::flock(holderFd_, LOCK_UN);
  holding_ = false;
}
