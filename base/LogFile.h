// The file behind a program's trace log: started empty at each program start,
// flushed line by line, closed for good at 2 GiB or on a write failure.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

class CLogFile {
 public:
  static constexpr std::int64_t kMaxSize = 0x80000000LL;

  CLogFile() = default;
  virtual ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  // Creates or truncates the file; false when it cannot be opened or another
  // process already writes it.
  bool Open(const std::string& path);
  // Appends the formatted text (printf-style) as it stands.
  void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Appends a text as it stands; each "\n" is stored as CR LF.
  void WriteText(std::string_view text);
  void Close();

  bool IsOpen() const;
  const std::string& Path() const { return path_; }

 private:
  void closeLocked();

  mutable std::mutex mutex_;
  std::string path_;
  std::FILE* file_ = nullptr;
};
