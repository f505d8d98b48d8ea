// printf-style formatting into a std::string, below the trace and the text
// helpers, which both format with it.
#pragma once

#include <cstdarg>
#include <string>

std::string FormatStdString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with a va_list the caller started.
std::string FormatStdStringV(const char* format, va_list args);
