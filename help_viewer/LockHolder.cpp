/*
 * Finds which process holds a lock on a file and can ask it to end. FindLockHolder identifies the
 * file by device and inode and looks these up in the text of /proc/locks; EndLockHolder then
 * checks the process before it signals it.
 */
#include "LockHolder.h"

#include "ProcessList.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <fstream>
#include <sstream>

pid_t FindLockHolderIn(std::string_view locks, unsigned major, unsigned minor, unsigned long inode) {
  std::istringstream in{std::string(locks)};
  for (std::string line; std::getline(in, line);) {
    // "1: FLOCK  ADVISORY  WRITE 1234 00:2a:5678 0 EOF"; a waiter has "->"
    // after the number.
    std::istringstream fields(line);
    std::string number, type, mode, access, file;
    long pid = 0;
    if (!(fields >> number >> type) || type == "->") continue;
    // Locks without an owning process are listed with a pid of -1 and are skipped.
    if (!(fields >> mode >> access >> pid >> file) || pid <= 0) continue;
    unsigned fileMajor = 0, fileMinor = 0;
    unsigned long fileInode = 0;
    // Device numbers are hexadecimal and the inode decimal: "00:2a:5678" is major 0, minor 42,
    // inode 5678.
    if (std::sscanf(file.c_str(), "%x:%x:%lu", &fileMajor, &fileMinor, &fileInode) != 3) continue;
    if (fileMajor == major && fileMinor == minor && fileInode == inode) return static_cast<pid_t>(pid);
  }
  return 0;
}

pid_t FindLockHolder(const std::string& lockFile) {
  struct stat st {};
  if (lockFile.empty() || ::stat(lockFile.c_str(), &st) != 0) return 0;
  std::ifstream in("/proc/locks");
  if (!in) return 0;
  std::ostringstream text;
  text << in.rdbuf();
  return FindLockHolderIn(text.str(), major(st.st_dev), minor(st.st_dev), static_cast<unsigned long>(st.st_ino));
}

bool EndLockHolder(const std::string& lockFile, const std::string& program) {
  const pid_t holder = FindLockHolder(lockFile);
  // Zero must not reach kill, which would signal the caller's whole process group.
  if (holder <= 0 || holder == ::getpid()) return false;
  for (const ProcessInfo& p : ListProcesses()) {
    if (p.pid != holder) continue;
    // The name is used only when the program's path is empty.
    if (p.uid != ::getuid() || BaseName(p.exe.empty() ? p.name : p.exe) != program) return false;
    // True means the signal was sent; the process may still be running when this returns.
    return ::kill(holder, SIGTERM) == 0;
  }
  return false;
}
