// Writes the CSV files of a database export as the text driver wrote them:
// comma-separated, texts in double quotes with inner quotes doubled, numbers
// and dates bare, NULL as nothing, lines ended by CR LF. The file is in code
// page 932 when every character comes back unchanged from it, else in UTF-8
// behind a byte-order mark: nothing is lost either way.
#pragma once

#include <string>
#include <string_view>

// Whether code page 932 holds the UTF-8 text so that it reads back the same
// (a wave dash, for one, comes back as a full-width tilde).
bool HoldsInCp932(std::string_view utf8);
// The "CharacterSet" value of "Schema.ini" for each encoding.
inline constexpr const char* kCharacterSetCp932 = "932";
inline constexpr const char* kCharacterSetUtf8 = "65001";

class CCsvWriter {
 public:
  void AddNull() { Separate(); }
  void AddText(std::string_view text);
  // A value written as it is (numbers, dates).
  void AddRaw(std::string_view text);
  void EndRow();

  const std::string& Utf8() const { return m_text; }
  // Writes what was added to the file, replacing it. False when the file
  // cannot be written; *utf8 tells whether it was written in UTF-8.
  bool WriteFile(const std::string& path, bool* utf8 = nullptr) const;

 private:
  void Separate();
  std::string m_text;
  bool m_rowStarted = false;
};
