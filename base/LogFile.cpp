#include "LogFile.h"

#include <cstdarg>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "StringFormat.h"

CLogFile::~CLogFile() { Close(); }

bool CLogFile::Open(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  closeLocked();
  path_ = path;
  // Open without truncating first, so that a log that another process holds
  // is left alone; the lock stands in for "deny write to others". A trace
  // holds names from the records: only the user reads it.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return false;
  }
  file_ = ::fdopen(fd, "w");
  if (!file_) {
    ::close(fd);
    return false;
  }
  return true;
}

bool CLogFile::IsOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return file_ != nullptr;
}

void CLogFile::Write(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatStdStringV(format, args);
  va_end(args);
  WriteText(text);
}

void CLogFile::WriteText(std::string_view text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!file_) return;
  struct stat st {};
  if (::fstat(::fileno(file_), &st) != 0) {
    closeLocked();
    return;
  }
  // Every line is flushed, so the file's size on disk is its whole length.
  if (static_cast<std::int64_t>(st.st_size) >= kMaxSize) {
    closeLocked();
    return;
  }
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  const bool ok = std::fwrite(out.data(), 1, out.size(), file_) == out.size();
  if (std::fflush(file_) != 0 || !ok) closeLocked();
}

void CLogFile::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  closeLocked();
}

void CLogFile::closeLocked() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
}
