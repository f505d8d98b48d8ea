// The running processes, read from /proc.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct ProcessInfo {
  pid_t pid = 0;
  uid_t uid = 0;  // the real user
  std::string name;  // /proc/<pid>/comm (at most 15 bytes)
  std::string exe;   // target of /proc/<pid>/exe, "" when not readable
  std::string arg0;  // the first argument, "" when not readable
};

// The processes: those of the thread's snapshot while one lives (below),
// else read from /proc now.
std::vector<ProcessInfo> ListProcesses();
// The processes as /proc has them now.
std::vector<ProcessInfo> ReadProcesses();

// While one lives, the process lists and checks of its thread answer from
// the one reading of /proc it made: several checks in a row (which screen
// reader runs) read the processes once, not once each.
class ProcessSnapshot {
 public:
  ProcessSnapshot();
  ~ProcessSnapshot();
  ProcessSnapshot(const ProcessSnapshot&) = delete;
  ProcessSnapshot& operator=(const ProcessSnapshot&) = delete;

  const std::vector<ProcessInfo>& Processes() const { return m_processes; }

 private:
  std::vector<ProcessInfo> m_processes;
  const ProcessSnapshot* m_previous;
};
// True when a process whose name (comm, or the file name of its exe, or the
// file name of its first argument) equals name, compared without regard to
// ASCII letter case, is running.
bool IsProcessRunning(std::string_view name);
// The same, counting only processes of the given user.
bool IsProcessRunning(std::string_view name, uid_t owner);
// Whether the process belongs to this session: of this user, and working in
// this process's runtime folder (its XDG_RUNTIME_DIR read as RuntimeFolder()
// reads it), where the session's shared segments, program marks and locks
// live. A process whose environment cannot be read does not.
bool IsInThisSession(const ProcessInfo& p);
// The file name part of a path.
std::string BaseName(std::string_view path);
