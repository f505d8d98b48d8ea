/*
 * Builds the CSV text in memory, value by value, and writes it out in one go. Each value passes
 * through Separate first, and EndRow must close a row before the next one starts.
 */
#include "CsvWriter.h"

#include <fstream>

#include "Cp932.h"
#include "TextFileBytes.h"

namespace {
// The code page 932 bytes of the text when they read back as the same text.
bool ToCp932(std::string_view utf8, std::string& bytes) {
  bool ok = true;
  bytes = cp932::fromUtf8(utf8, &ok);
  return ok && cp932::toUtf8(bytes) == utf8;
}
}  // namespace

bool HoldsInCp932(std::string_view utf8) {
  std::string bytes;
  return ToCp932(utf8, bytes);
}

void CCsvWriter::Separate() {
  // The comma precedes each value but the row's first, so a trailing NULL still shows as a comma.
  if (m_rowStarted) m_text += ',';
  m_rowStarted = true;
}

void CCsvWriter::AddText(std::string_view text) {
  Separate();
  m_text += '"';
  for (char c : text) {
    if (c == '"') m_text += '"';
    m_text += c;
  }
  m_text += '"';
}

void CCsvWriter::AddRaw(std::string_view text) {
  Separate();
  m_text += text;
}

void CCsvWriter::EndRow() {
  m_text += "\r\n";
  m_rowStarted = false;
}

bool CCsvWriter::WriteFile(const std::string& path, bool* utf8) const {
  const std::string bytes = TextFileBytes(m_text, utf8);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error still reaches the result.
  out.close();
  return static_cast<bool>(out);
}
