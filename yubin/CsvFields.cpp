#include "CsvFields.h"

void CsvFields::Split(std::string_view line) {
  m_line = line;
  m_count = 0;
  // One pass over the bytes: lines are short, so a plain loop beats a
  // library search per field.
  const char* bytes = line.data();
  const std::size_t size = line.size();
  std::size_t begin = 0;
  std::size_t quotes = 0;
  const auto add = [this](std::size_t b, std::size_t e, std::size_t q) {
    if (m_count == m_spans.size()) m_spans.resize(m_spans.size() * 2 + 16);
    m_spans[m_count++] = Span{b, e, q};
  };
  for (std::size_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == ',') {
      add(begin, i, quotes);
      begin = i + 1;
      quotes = 0;
    } else if (c == '"') {
      ++quotes;
    }
  }
  // A comma at the very end adds no empty field; an empty line has none.
  if (begin < size) add(begin, size, quotes);
  // Sized here, never in operator[], so that views handed out stay valid.
  if (m_unquoted.size() < m_count) m_unquoted.resize(m_count);
}

std::string_view CsvFields::operator[](std::size_t i) const {
  const Span& span = m_spans[i];
  const std::string_view field = m_line.substr(span.begin, span.end - span.begin);
  if (span.quotes == 0) return field;
  if (span.quotes == 2 && field.size() >= 2 && field.front() == '"' && field.back() == '"')
    return field.substr(1, field.size() - 2);
  std::string& out = m_unquoted[i];
  out.clear();
  for (char c : field)
    if (c != '"') out += c;
  return out;
}
