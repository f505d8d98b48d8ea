// Writes the CSV files of a database export as the text driver wrote them:
// comma-separated, texts in double quotes with inner quotes doubled, numbers
// and dates bare, NULL as nothing, lines ended by CR LF, code page 932.
#pragma once

#include <string>
#include <string_view>

class CCsvWriter {
 public:
  void AddNull() { Separate(); }
  void AddText(std::string_view text);
  // A value written as it is (numbers, dates).
  void AddRaw(std::string_view text);
  void EndRow();

  const std::string& Utf8() const { return m_text; }
  // Writes what was added to the file in code page 932, replacing it. False
  // when the file cannot be written; *lossless is cleared when a character
  // has no code page 932 form (it is written as "?").
  bool WriteFile(const std::string& path, bool* lossless = nullptr) const;

 private:
  void Separate();
  std::string m_text;
  bool m_rowStarted = false;
};
