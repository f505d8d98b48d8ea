// Reads the CSV files of a database export: comma-separated fields, texts in
// double quotes (inner quotes doubled, line breaks allowed inside), lines
// ended by CR LF, LF or CR; code page 932 or UTF-8 as the file's byte-order
// mark or its "Schema.ini" says (either is accepted when neither says).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CsvField {
  bool quoted = false;
  std::string text;  // UTF-8
  // A bare empty field stands for NULL; a quoted empty one for an empty text.
  bool IsNull() const { return !quoted && text.empty(); }
};

using CsvRow = std::vector<CsvField>;

class CCsvReader {
 public:
  // Reads and parses the file. characterSet: the "CharacterSet" of its
  // "Schema.ini" section ("932", "65001"; "" when none). False when the file
  // cannot be read.
  bool Load(const std::string& path, const std::string& characterSet = std::string());
  // Parses UTF-8 text. Empty lines give no row.
  void Parse(std::string_view text);
  const std::vector<CsvRow>& Rows() const { return m_rows; }

 private:
  std::vector<CsvRow> m_rows;
};
