#include "TextFileBytes.h"

#include "Cp932.h"

std::string TextFileBytes(std::string_view utf8, bool* utf8Used) {
  bool ok = true;
  const std::string bytes = cp932::fromUtf8(utf8, &ok);
  // A reader takes a file that is valid UTF-8 as UTF-8, so code page 932
  // bytes that happen to be valid UTF-8 too ("蛟倶ｺｺ" is "個人" then) go out
  // in UTF-8 instead.
  const bool fits = ok && cp932::toUtf8(bytes) == utf8 && cp932::fileTextToUtf8(bytes) == utf8;
  if (utf8Used) *utf8Used = !fits;
  return fits ? bytes : "\xEF\xBB\xBF" + std::string(utf8);
}
