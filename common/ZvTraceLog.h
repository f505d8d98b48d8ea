// A plain log with the date and time on every line. The file is opened,
// appended to and closed for each line, so nothing is lost when the program
// ends abnormally and the file can be read at any time.
#pragma once

#include <cstdarg>
#include <string>

// Appends text to the file, opening and closing it, shut to other writers
// meanwhile: a line that meets another writer is dropped rather than mixed
// into its line. With create the file is made when missing. False when the
// line was not written.
bool AppendLogText(const std::string& path, const std::string& text, bool create);
// A printf-style text cut to at most maxBytes code page 932 bytes between
// characters.
std::string FormatLogText(std::size_t maxBytes, const char* format, va_list args);

class CZvTraceLog {
 public:
  static constexpr std::size_t kMaxText = 998;  // bytes of one formatted text

  CZvTraceLog() = default;
  virtual ~CZvTraceLog();

  // Creates or empties the file. An empty path leaves logging off (true);
  // false when the file cannot be made.
  bool SetFile(const std::string& path);
  // printf-style; one line "YYYY/MM/DD HH:MM:SS text". Failures are silent.
  void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));

  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};
