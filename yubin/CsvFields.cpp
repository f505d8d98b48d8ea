#include "CsvFields.h"

#include <cstring>

void CsvFields::Split(std::string_view line) {
  m_line = line;
  m_count = 0;
  if (line.empty()) return;
  std::size_t begin = 0;
  for (;;) {
    const void* hit = std::memchr(line.data() + begin, ',', line.size() - begin);
    const std::size_t end = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - line.data()) : line.size();
    if (m_count == m_spans.size()) m_spans.push_back({});
    m_spans[m_count++] = {begin, end};
    if (!hit) break;
    begin = end + 1;
    // A comma at the very end adds no empty field.
    if (begin == line.size()) break;
  }
  // Sized here, never in operator[], so that views handed out stay valid.
  if (m_unquoted.size() < m_count) m_unquoted.resize(m_count);
}

std::string_view CsvFields::operator[](std::size_t i) const {
  const Span span = m_spans[i];
  std::string_view field = m_line.substr(span.begin, span.end - span.begin);
  if (field.find('"') == std::string_view::npos) return field;
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    std::string_view inner = field.substr(1, field.size() - 2);
    if (inner.find('"') == std::string_view::npos) return inner;
  }
  std::string& out = m_unquoted[i];
  out.clear();
  for (char c : field)
    if (c != '"') out += c;
  return out;
}
