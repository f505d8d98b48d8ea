// The fields of one line of the postal-code list or of its address index.
// Split as the suite splits CSV lines: at every comma, every double quote
// removed, nothing trimmed, no empty field after a final comma. The bytes
// are code page 932 as the file holds them: a comma or a double quote is
// never the trail byte of a double-byte character, so the split needs no
// conversion. One object reused line after line allocates nothing once warm,
// which keeps the lookups that scan thousands of lines cheap.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CsvFields {
 public:
  // Splits a line, which must outlive the fields; the views of the
  // previous line die.
  void Split(std::string_view line);
  std::size_t Count() const { return m_count; }
  // Field i (0 <= i < Count()) without its double quotes.
  std::string_view operator[](std::size_t i) const;

 private:
  struct Span {
    std::size_t begin;
    std::size_t end;
    std::size_t quotes;  // double quotes in the field
  };
  std::string_view m_line;
  std::vector<Span> m_spans;
  std::size_t m_count = 0;
  // Fields with a double quote anywhere but at both ends, quotes removed.
  mutable std::vector<std::string> m_unquoted;
};
