// The process that holds a lock file (flock), found in /proc/locks: what a
// start of the viewer with Ctrl held needs to end the viewer of the same
// manual and none other.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// The process holding a lock on the file; 0 when none does or the file is
// not there. Processes only waiting for the lock are not holders.
pid_t FindLockHolder(const std::string& lockFile);
// Ends (SIGTERM) the holder of the lock file when it is a process of this
// user running the program file `program`; true when one was signalled.
bool EndLockHolder(const std::string& lockFile, const std::string& program);
// The holder of a file with that device and inode in a /proc/locks text.
pid_t FindLockHolderIn(std::string_view locks, unsigned major, unsigned minor, unsigned long inode);
