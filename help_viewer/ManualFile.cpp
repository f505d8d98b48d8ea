/*
 * Reads a manual into UTF-8 lines without their line ends. On failure it returns false with the
 * list empty; an empty file gives true and no lines.
 */
#include "ManualFile.h"

#include "Cp932.h"

#include <filesystem>
#include <fstream>
#include <iterator>

bool ReadManualLines(const std::string& path, std::vector<std::string>& lines) {
  lines.clear();
  // Only a plain file: a pipe or device named on the command line would
  // never end.
  std::error_code ec;
  // With the error code passed in, a failed lookup gives false instead of an exception.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  std::string text = cp932::fileTextToUtf8(bytes);
  static constexpr char kBom[] = "\xEF\xBB\xBF";
  if (text.compare(0, 3, kBom) == 0) text.erase(0, 3);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::size_t cut = end;
    // "a\r\n\r\nb\n" gives "a", "" and "b": no empty line follows the final newline. A '\r' at the
    // very end, with no '\n' after it, stays in the text.
    if (!last && cut > start && text[cut - 1] == '\r') --cut;
    lines.push_back(text.substr(start, cut - start));
    start = end + 1;
  }
  return true;
}
