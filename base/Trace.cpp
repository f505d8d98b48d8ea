/*
 * Puts the local time in front of a text and hands the line to the context's trace log, if there
 * is one. The printf-style entry formats first and passes the result on as plain text, so both
 * entries share one path.
 */
#include "Trace.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "AppContext.h"
#include "LogFile.h"
#include "StringFormat.h"

std::string FormatTraceLine(unsigned hour, unsigned minute, unsigned second, unsigned millisecond,
                            std::string_view text) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02u:%02u:%02u.%03u ", hour, minute, second, millisecond);
  std::string line(stamp);
  line.append(text);
  return line;
}

void WriteTraceText(std::string_view text) {
  CLogFile* log = AppContext().TraceLog();
  if (!log) return;
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  // The remainder is the part within the second, which std::tm has no field for.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&t, &local);
  log->WriteText(FormatTraceLine(static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
                                 static_cast<unsigned>(local.tm_sec), static_cast<unsigned>(ms), text));
}

void WriteTrace(const char* format, ...) {
  // Spares the formatting when no log would take the line.
  if (!AppContext().TraceLog()) return;
  va_list args;
  va_start(args, format);
  const std::string text = FormatStdStringV(format, args);
  va_end(args);
  WriteTraceText(text);
}
