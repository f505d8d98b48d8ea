/*
 * Reads a data file in one go, turns its text into UTF-8 and then cuts it into lines, so the
 * cutting deals with one encoding.
 */
#include "DataFileLines.h"

#include "Cp932.h"

#include <filesystem>
#include <fstream>
#include <sstream>

bool ReadDataFileLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = cp932::fileTextToUtf8(bytes.str());
  lines.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!last && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // After a final LF start equals the size, and the loop ends without an extra empty line:
    // "a\nb\n" gives "a" and "b".
    start = end + 1;
  }
  return true;
}

bool DataFileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}
