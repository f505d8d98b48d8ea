/*
 * Turns a CSV file into rows of UTF-8 fields. Load reads the whole file as bytes, picks the
 * decoding and hands the text to Parse, which walks it once from front to back. Two local helpers
 * end a field and a line, sharing the row and field being built.
 */
#include "CsvReader.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Cp932.h"
#include "CsvWriter.h"

bool CCsvReader::Load(const std::string& path, const std::string& characterSet) {
  // Cleared first, so a failed load leaves no rows of an earlier file.
  m_rows.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  // A byte-order mark settles it; else the section's word; else the bytes.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 || characterSet == kCharacterSetUtf8)
    Parse(bytes);
  else if (characterSet == kCharacterSetCp932)
    Parse(cp932::toUtf8(bytes));
  else
    Parse(cp932::fileTextToUtf8(bytes));
  return true;
}

void CCsvReader::Parse(std::string_view s) {
  m_rows.clear();
  if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);  // a byte-order mark is no part of the header
  CsvRow row;
  CsvField field;
  bool lineHasContent = false;
  std::size_t i = 0;
  auto endField = [&]() {
    row.push_back(std::move(field));
    field = CsvField();
  };
  auto endLine = [&]() {
    // A line ending in a comma still gets its last field: a, gives "a" and a NULL.
    if (lineHasContent || !row.empty()) {
      endField();
      m_rows.push_back(std::move(row));
    }
    row.clear();
    field = CsvField();
    lineHasContent = false;
  };
  while (i < s.size()) {
    const char c = s[i];
    // A quote opens a quoted field only at the field's start; in a"b it stays a plain character.
    if (c == '"' && field.text.empty() && !field.quoted) {
      // A quoted field: up to the closing quote; "" stands for one quote.
      field.quoted = true;
      lineHasContent = true;
      ++i;
      while (i < s.size()) {
        if (s[i] == '"') {
          if (i + 1 < s.size() && s[i + 1] == '"') {
            field.text += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field.text += s[i++];
      }
      continue;
    }
    if (c == ',') {
      lineHasContent = true;
      endField();
      ++i;
    } else if (c == '\r' || c == '\n') {
      endLine();
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      ++i;
    } else {
      lineHasContent = true;
      field.text += c;
      ++i;
    }
  }
  // Ends a last line that has no line break; after a break nothing is pending and no row is added.
  endLine();
}
