/*
 * Formats in two passes, the first to measure and the second to write into a string of that size.
 */
#include "StringFormat.h"

#include <cstdio>

std::string FormatStdStringV(const char* format, va_list args) {
  // Measuring uses up a va_list, so it gets a copy and args stays fresh for the second pass.
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return std::string();
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::string FormatStdString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatStdStringV(format, args);
  va_end(args);
  return text;
}
