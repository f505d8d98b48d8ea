// A named manual-reset event shared by the programs of one user's session: a
// flag and a condition variable in a shared segment of its own.
//
// An event can be tied to the life of the program that sets it: once some
// object has called Hold(), the event reads as reset whenever no holder lives
// any more, so a program that dies while "ready" never leaves a stale "ready"
// behind (the holder keeps a flock on a lock file of the event; the kernel
// drops it with the process).
#pragma once

#include "SharedSegment.h"

#include <string>
#include <string_view>

class NamedEvent {
 public:
  NamedEvent() = default;
  ~NamedEvent();
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  // Creates the event not signalled, or opens it when it exists; *existed
  // tells which.
  bool Create(std::string_view name, bool* existed = nullptr);
  void Close();
  bool IsOpen() const { return segment_.IsOpen(); }

  bool Set();
  bool Reset();
  // The state now, without waiting.
  bool IsSet();
  // Waits until the event is set; timeoutMs < 0 waits without a limit.
  // True when it is set.
  bool Wait(int timeoutMs);

  // Ties the event to this object: while it is held, Set counts; when no
  // holder is left, the event reads as reset. The first holder starts from
  // reset. Released by Release, Close, the destructor or the process's end.
  bool Hold();
  void Release();
  bool IsHolding() const { return holding_; }

 private:
  bool effectiveLocked();  // the state, with the segment's mutex held
  bool holderAlive();
  bool lock();

  SharedSegment segment_;
  std::string holderPath_;
  int holderFd_ = -1;
  bool holding_ = false;
};
