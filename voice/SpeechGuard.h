// Runs one call into a screen reader's speech library so that a fault inside
// it cannot take the program down: a C++ exception, or a crash signal
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL) raised while the call runs on this thread,
// ends the call and is reported as a fault instead.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

// What went wrong inside a guarded call.
struct ScrFault {
  int signal = 0;     // the crash signal; 0 for a C++ exception
  std::string what;   // a short description
};

namespace speechguard {

// Calls fn(context). True when it returned normally; false when it faulted,
// with fault filled in. Only code of the speech library may run inside: the
// frames that a crash jumps over are not unwound.
bool Call(void (*fn)(void*), void* context, ScrFault& fault) noexcept;

// Convenience form for a callable with no non-trivial locals of its own.
template <typename F>
bool Guarded(F&& f, ScrFault& fault) noexcept {
  auto trampoline = [](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); };
  return Call(trampoline, static_cast<void*>(&f), fault);
}

}  // namespace speechguard
