// At most one running instance of a program per user. The first instance
// holds a lock on a file in the runtime folder (the lock dies with its
// holder, so a crashed instance leaves nothing that blocks the next start)
// and, once its main window exists, listens on a local socket named after
// its mark. A later start asks it over that socket to raise its window and
// then ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QLocalServer;

class CZvSingleProccess {
 public:
  using RaiseHandler = std::function<void()>;
  static constexpr int kDefaultWaitMs = 10000;

  CZvSingleProccess();
  virtual ~CZvSingleProccess();
  CZvSingleProccess(const CZvSingleProccess&) = delete;
  CZvSingleProccess& operator=(const CZvSingleProccess&) = delete;

  // Takes the lock named "_MUTEX_" + application + "_" + executable + "_" +
  // extra; true when another live instance holds it. False also when no lock
  // can be made (the program then starts as the only instance).
  bool Check(const std::string& appName, const std::string& exeName, const std::string& extra = std::string());
  // The same with the lock name given whole (stored as the application name).
  bool CheckMutexName(const std::string& name);
  // Marks this instance as ready: later starts reach it and raise is called
  // on this thread's event loop when one asks. Needs a Qt application object.
  // False when another live program already holds the mark; a socket left by
  // a dead one is cleared.
  bool Mark(RaiseHandler raise, int value = 1);
  // The value given to Mark; 0 while unmarked.
  int GetMark() const { return m_nMark; }
  // After Check returned true: asks the running instance to raise its window
  // and returns true (this start should end). An instance that is still
  // starting is given time to mark itself; it is never ended. When the
  // holder has gone meanwhile, this start takes the lock over and false is
  // returned (the start goes on).
  bool ActivatePrevious();
  // Ends (SIGTERM) the first other process of this user whose executable
  // file name equals exeName (a trailing ".exe" is ignored), compared
  // exactly; true when one was signalled.
  bool KillOtherProcess(const std::string& exeName);
  // Releases the lock; the destructor calls it.
  void CloseMutex();

  void SetWaitLimit(int milliseconds) { m_nWaitMs = milliseconds; }
  const std::string& MutexName() const { return m_strMutexName; }
  // The mark: application name + "_" + extra.
  std::string MarkName() const { return m_strAppName + "_" + m_strExtra; }
  // Files standing for the lock and the mark in the runtime folder; "" when
  // there is no usable runtime folder.
  std::string LockFilePath() const;
  std::string SocketPath() const;

 private:
  bool takeLock();

  std::string m_strAppName;
  std::string m_strExeName;
  std::string m_strExtra;
  std::string m_strMutexName;
  int m_lockFd = -1;
  bool m_bOwner = false;
  int m_nMark = 0;
  int m_nWaitMs = kDefaultWaitMs;
  RaiseHandler m_raise;
  std::unique_ptr<QLocalServer> m_server;
};
