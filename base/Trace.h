// The trace front end every program uses: one line per event, with the local
// time to the millisecond in front, into the program's trace log while that
// log is open.
#pragma once

#include <string>
#include <string_view>

// printf-style; the formatted text is written as data (a "%" inside a traced
// value stays as it is).
void WriteTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Traces a finished text.
void WriteTraceText(std::string_view text);
// The line as the log stores it: "%02u:%02u:%02u.%03u %s".
std::string FormatTraceLine(unsigned hour, unsigned minute, unsigned second, unsigned millisecond,
                            std::string_view text);
