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
};

std::vector<ProcessInfo> ListProcesses();
// True when a process whose name (comm, or the file name of its exe, or the
// file name of its first argument) equals name, compared without regard to
// ASCII letter case, is running.
bool IsProcessRunning(std::string_view name);
// The same, counting only processes of the given user.
bool IsProcessRunning(std::string_view name, uid_t owner);
// The file name part of a path.
std::string BaseName(std::string_view path);
