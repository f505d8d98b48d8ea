// Turns the signals with which the system ends a program (SIGTERM at shut-down
// or log-out, SIGHUP, SIGINT) into a call on the program's event loop, so that
// the program closes its clients and files as on a normal exit instead of
// being cut off.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

class CTerminationSignals {
 public:
  // Installs the handlers; onSignal runs on the thread that owns this object,
  // once per signal received. Only one object may exist at a time.
  explicit CTerminationSignals(std::function<void(int)> onSignal);
  ~CTerminationSignals();
  CTerminationSignals(const CTerminationSignals&) = delete;
  CTerminationSignals& operator=(const CTerminationSignals&) = delete;

  bool IsInstalled() const { return m_installed; }

 private:
  void OnReadable();

  std::function<void(int)> m_onSignal;
  std::unique_ptr<QSocketNotifier> m_notifier;
  bool m_installed = false;
};
