#include "CsvWriter.h"

#include <fstream>

#include "Cp932.h"

void CCsvWriter::Separate() {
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

bool CCsvWriter::WriteFile(const std::string& path, bool* lossless) const {
  bool ok = true;
  const std::string bytes = cp932::fromUtf8(m_text, &ok);
  if (lossless) *lossless = ok;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}
