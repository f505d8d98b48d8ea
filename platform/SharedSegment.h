// A named block of memory that the programs of one user's session share:
// POSIX shared memory (mode 0600) under a name that holds the user's id and
// the session's runtime folder, with a process-shared robust mutex and a
// condition variable in front of the payload.
//
// The segment lives while a process holds it: every holder keeps a shared
// flock on it, and the last one to close removes it. A segment that nobody
// holds any more (its holders crashed) is made afresh, zero-filled, by the
// next Create, as a mapping of the platform would be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <pthread.h>
#include <string>
#include <string_view>

class SharedSegment {
 public:
  enum class LockStatus {
    Locked,     // the mutex is held
    OwnerDied,  // the mutex is held, but its last owner died holding it
    TimedOut,   // not held
    Failed,     // not held
  };

  SharedSegment() = default;
  ~SharedSegment();
  SharedSegment(const SharedSegment&) = delete;
  SharedSegment& operator=(const SharedSegment&) = delete;

  // Attaches to the segment, making it with `payload` zero bytes when nobody
  // holds it. An existing segment must offer at least `payload` bytes. When
  // given, *created tells whether this call made it.
  bool Create(std::string_view name, std::size_t payload, bool* created = nullptr);
  // Attaches only to a segment that another holder keeps.
  bool Open(std::string_view name);
  void Close();
  bool IsOpen() const { return header_ != nullptr; }

  std::size_t PayloadSize() const;
  unsigned char* Payload() const;

  // Waits for the mutex; timeoutMs < 0 waits without a limit. On OwnerDied
  // the mutex has already been made consistent and is held by the caller.
  LockStatus Lock(int timeoutMs = -1);
  void Unlock();

  // For the event built on the segment: a process-shared condition variable
  // (monotonic clock) used with the mutex, and two words guarded by it.
  pthread_cond_t* Condition() const;
  pthread_mutex_t* Mutex() const;
  std::uint32_t& Word(int index) const;

  // The system name of a segment ("/orlo-<uid>-<session>-<name>"); "" when
  // the name is empty, too long or holds a "/".
  static std::string SystemName(std::string_view name);

  struct Header;

 private:
  bool attach(std::string_view name, std::size_t payload, bool create, bool* created);

  Header* header_ = nullptr;
  std::size_t mappedBytes_ = 0;
  int fd_ = -1;
  std::string sysName_;
  std::string lockPath_;
};
