/*
 * Shares a named block of memory between processes of one session, with a mutex, a condition and
 * two words in a header before the payload. Create and Open both go through attach, which holds a
 * lock file while it makes or joins the segment. Each attached object then keeps a shared flock on
 * the segment's descriptor, and that flock is the only record of who uses it. Because the kernel
 * drops it when a process ends, a crashed program does not count as a holder. Close tries to turn
 * its flock exclusive, and success means it was the last one.
 */
#include "SharedSegment.h"

#include "KnownFolders.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// This layout is read by every attached process, so a change to it, or to payloadOffset, needs a
// new kLayout; attach refuses a segment whose number differs.
struct SharedSegment::Header {
  std::uint32_t magic;
  std::uint32_t layout;
  std::uint64_t payload;
  pthread_mutex_t mutex;
  pthread_cond_t cond;
  std::uint32_t words[2];
};

namespace {
constexpr std::uint32_t kMagic = 0x4F524C4F;  // "ORLO"
constexpr std::uint32_t kLayout = 1;
constexpr std::size_t kMaxNameBytes = 200;

constexpr std::size_t payloadOffset() {
  // Rounds up to a multiple of 64, so that the payload starts on a 64-byte boundary of the
  // page-aligned mapping: a 130-byte header would give 193 / 64 * 64 = 192.
  return (sizeof(SharedSegment::Header) + 63) / 64 * 64;
}

// An fd closed on scope exit.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

int flockRetry(int fd, int op) {
  int rc;
  do {
    rc = ::flock(fd, op);
  } while (rc == -1 && errno == EINTR);
  return rc;
}

// Serialises making, attaching and removing one segment between processes.
int openInitLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  if (flockRetry(fd, LOCK_EX) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string hex32(std::uint32_t v) {
  static const char digits[] = "0123456789abcdef";
  std::string s(8, '0');
  for (int i = 7; i >= 0; --i) {
    s[static_cast<std::size_t>(i)] = digits[v & 0xF];
    v >>= 4;
  }
  return s;
}

bool initSync(SharedSegment::Header* h) {
  pthread_mutexattr_t ma;
  if (pthread_mutexattr_init(&ma) != 0) return false;
  pthread_mutexattr_setpshared(&ma, PTHREAD_PROCESS_SHARED);
  // A robust mutex reports a holder that died instead of blocking the others forever; Lock handles
  // that result.
  pthread_mutexattr_setrobust(&ma, PTHREAD_MUTEX_ROBUST);
  const int m = pthread_mutex_init(&h->mutex, &ma);
  pthread_mutexattr_destroy(&ma);
  if (m != 0) return false;
  pthread_condattr_t ca;
  if (pthread_condattr_init(&ca) != 0) return false;
  pthread_condattr_setpshared(&ca, PTHREAD_PROCESS_SHARED);
  // Timed waits on this condition need deadlines taken from CLOCK_MONOTONIC, not wall-clock time.
  pthread_condattr_setclock(&ca, CLOCK_MONOTONIC);
  const int c = pthread_cond_init(&h->cond, &ca);
  pthread_condattr_destroy(&ca);
  return c == 0;
}
}  // namespace

SharedSegment::~SharedSegment() { Close(); }

std::string SharedSegment::SystemName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return std::string();
  // The session is told apart by its runtime folder, so two sessions of one
  // user (and every test run) keep their own segments.
  std::uint32_t h = 2166136261u;
  for (const char c : RuntimeFolder()) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  // User 1000 and the name "x" give "/orlo-1000-", eight hex digits and "-x". The part before the
  // name is at most 26 bytes, so a 200-byte name still fits in a 255-byte file name.
  return "/orlo-" + std::to_string(::geteuid()) + "-" + hex32(h) + "-" + std::string(name);
}

bool SharedSegment::Create(std::string_view name, std::size_t payload, bool* created) {
  return attach(name, payload, true, created);
}

bool SharedSegment::Open(std::string_view name) { return attach(name, 0, false, nullptr); }

bool SharedSegment::attach(std::string_view name, std::size_t payload, bool create, bool* created) {
  Close();
  if (created) *created = false;
  const std::string sys = SystemName(name);
  const std::string dir = RuntimeFolder();
  if (sys.empty() || dir.empty()) return false;
  // substr(5) drops "/orlo", so the lock file is named ".orlo-1000-", the digits, "-x.lock".
  const std::string lockPath = dir + "/.orlo" + sys.substr(5) + ".lock";

  // Declared before fd so that it is released last: on a failed return the segment's descriptor
  // closes while other processes are still kept out.
  Fd lock(openInitLock(lockPath));
  if (lock.fd < 0) return false;

  Fd fd(::shm_open(sys.c_str(), O_RDWR | (create ? O_CREAT : 0), 0600));
  if (fd.fd < 0) return false;
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0 || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & 077) != 0 && ::fchmod(fd.fd, 0600) != 0) return false;

  // Nobody else holds it: what is there is left over from ended programs.
  const bool fresh = flockRetry(fd.fd, LOCK_EX | LOCK_NB) == 0;
  // Open only joins a segment in use; a leftover one is removed, not attached.
  if (fresh && !create) {
    ::shm_unlink(sys.c_str());
    return false;
  }

  std::size_t bytes = 0;
  void* map = MAP_FAILED;
  if (fresh) {
    bytes = payloadOffset() + payload;
    // Cutting to zero first discards the old pages, so the payload starts as zeros even when a
    // leftover segment is reused.
    if (::ftruncate(fd.fd, 0) != 0 || ::ftruncate(fd.fd, static_cast<off_t>(bytes)) != 0) {
      ::shm_unlink(sys.c_str());
      return false;
    }
    map = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd.fd, 0);
    if (map == MAP_FAILED) {
      ::shm_unlink(sys.c_str());
      return false;
    }
    auto* h = new (map) Header{};
    if (!initSync(h)) {
      ::munmap(map, bytes);
      ::shm_unlink(sys.c_str());
      return false;
    }
    h->payload = payload;
    h->layout = kLayout;
    h->magic = kMagic;
    // Changing a flock from exclusive to shared is not atomic; the lock file keeps others from
    // slipping in between.
    if (flockRetry(fd.fd, LOCK_SH) != 0) {
      ::munmap(map, bytes);
      ::shm_unlink(sys.c_str());
      return false;
    }
  } else {
    if (flockRetry(fd.fd, LOCK_SH) != 0 || ::fstat(fd.fd, &st) != 0) return false;
    bytes = static_cast<std::size_t>(st.st_size);
    if (bytes < payloadOffset()) return false;
    map = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd.fd, 0);
    if (map == MAP_FAILED) return false;
    auto* h = static_cast<Header*>(map);
    // The size check above keeps this subtraction from wrapping. A larger existing payload is
    // accepted: asking for 1024 bytes where 4096 exist attaches, and PayloadSize gives 4096, while
    // asking for 8192 fails.
    if (h->magic != kMagic || h->layout != kLayout || h->payload > bytes - payloadOffset() ||
        (create && h->payload < payload)) {
      ::munmap(map, bytes);
      return false;
    }
  }

  header_ = static_cast<Header*>(map);
  mappedBytes_ = bytes;
  fd_ = fd.fd;
  // The member now owns the descriptor; closing it here would drop the shared flock.
  fd.fd = -1;
  sysName_ = sys;
  lockPath_ = lockPath;
  if (created) *created = fresh;
  return true;
}

void SharedSegment::Close() {
  if (!header_) return;
  ::munmap(header_, mappedBytes_);
  header_ = nullptr;
  mappedBytes_ = 0;
  // Held to the end of the function, so no process can attach between the last-holder test and the
  // removal of the name. If it cannot be taken the name stays, and a later Create resets the
  // leftover.
  Fd lock(openInitLock(lockPath_));
  // The last holder removes the name, so the next program starts from zero.
  if (lock.fd >= 0 && flockRetry(fd_, LOCK_EX | LOCK_NB) == 0) ::shm_unlink(sysName_.c_str());
  ::close(fd_);
  fd_ = -1;
}

std::size_t SharedSegment::PayloadSize() const {
  return header_ ? static_cast<std::size_t>(header_->payload) : 0;
}

unsigned char* SharedSegment::Payload() const {
  return header_ ? reinterpret_cast<unsigned char*>(header_) + payloadOffset() : nullptr;
}

SharedSegment::LockStatus SharedSegment::Lock(int timeoutMs) {
  if (!header_) return LockStatus::Failed;
  int rc;
  if (timeoutMs < 0) {
    rc = pthread_mutex_lock(&header_->mutex);
  } else {
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    t.tv_sec += timeoutMs / 1000;
    t.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    // Carries into seconds, as tv_nsec must stay below one billion: 1500 ms added to 700,000,000
    // ns gives 1,200,000,000, which becomes one more second and 200,000,000 ns.
    if (t.tv_nsec >= 1000000000L) {
      t.tv_sec += 1;
      t.tv_nsec -= 1000000000L;
    }
    rc = pthread_mutex_clocklock(&header_->mutex, CLOCK_MONOTONIC, &t);
  }
  switch (rc) {
    case 0:
      return LockStatus::Locked;
    case EOWNERDEAD:
      // The caller holds the mutex here and must unlock it, as after Locked, but the payload may
      // be half-updated. Without this call, the unlock would leave the mutex unusable for good.
      pthread_mutex_consistent(&header_->mutex);
      return LockStatus::OwnerDied;
    case ETIMEDOUT:
      return LockStatus::TimedOut;
    default:
      return LockStatus::Failed;
  }
}

void SharedSegment::Unlock() {
  if (header_) pthread_mutex_unlock(&header_->mutex);
}

pthread_cond_t* SharedSegment::Condition() const { return header_ ? &header_->cond : nullptr; }

pthread_mutex_t* SharedSegment::Mutex() const { return header_ ? &header_->mutex : nullptr; }

// Needs an attached segment. Only the lowest bit of index counts, so 2 selects word 0 again.
std::uint32_t& SharedSegment::Word(int index) const { return header_->words[index & 1]; }
