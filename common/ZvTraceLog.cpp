/*
 * Appends time-stamped lines to a text log without keeping a descriptor open between calls.
 * SetFile stores the path and empties the file; a later Write formats its text, puts the local
 * time in front and passes the line to AppendLogText, which opens, locks, writes and closes. The
 * stored path is the only state, and an empty one turns Write off.
 */
#include "ZvTraceLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

#include "Cp932.h"
#include "OleDate.h"
#include "TextHelpers.h"

bool AppendLogText(const std::string& path, const std::string& text, bool create) {
  if (path.empty()) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
  if (fd < 0) return false;
  bool ok = false;
  // LOCK_NB makes flock fail at once when the lock is held elsewhere, so a logging program is not
  // held up.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from done.
    while (done < text.size()) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ok = done == text.size();
    ::flock(fd, LOCK_UN);
  }
  ::close(fd);
  return ok;
}

std::string FormatLogText(std::size_t maxBytes, const char* format, va_list args) {
  if (!format) return std::string();
  return cp932::cutToBytes(FormatStdStringV(format, args), maxBytes);
}

CZvTraceLog::~CZvTraceLog() = default;

bool CZvTraceLog::SetFile(const std::string& path) {
  // The path is kept even when the open below fails, so later Write calls still try to create the
  // file.
  m_path = path;
  if (path.empty()) return true;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void CZvTraceLog::Write(const char* format, ...) {
  if (m_path.empty()) return;
  va_list args;
  va_start(args, format);
  const std::string text = FormatLogText(kMaxText, format, args);
  va_end(args);
  const LocalTimeMs t = GetLocalTimeMs();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d ", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  AppendLogText(m_path, stamp + text + "\r\n", true);
}
