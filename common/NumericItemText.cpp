#include "NumericItemText.h"

#include "TextHelpers.h"

bool IsNumericItemText(const std::string& text) {
  std::string trimmed = TrimFullWidthSpaces(text);
  // The box takes Enter as a line break; line breaks around the number are
  // no part of it.
  while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed = TrimFullWidthSpaces(trimmed.substr(0, trimmed.size() - 1));
  while (!trimmed.empty() && (trimmed.front() == '\n' || trimmed.front() == '\r')) trimmed = TrimFullWidthSpaces(trimmed.substr(1));
  if (trimmed.empty()) return true;
  std::size_t i = 0, digits = 0;
  bool point = false;
  if (trimmed[i] == '+' || trimmed[i] == '-') ++i;
  for (; i < trimmed.size(); ++i) {
    const char c = trimmed[i];
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.' && !point) point = true;
    else return false;
  }
  return digits > 0;
}

std::string NumericItemMessage(const std::string& itemName) { return itemName + "には数値を入力してください。"; }
