// Manual files for the help viewer's tests: lines joined with CR LF (or LF)
// and written as UTF-8 or code page 932.
#pragma once

#include "Cp932.h"
#include "TestSupport.h"

#include <string>
#include <vector>

namespace helptest {

using Lines = std::vector<std::string>;

enum class Encoding { Utf8, Cp932 };

inline std::string Joined(const Lines& lines, const char* end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Writes the lines to a new file in a folder of its own; its path.
inline std::string WriteManual(const Lines& lines, Encoding encoding = Encoding::Utf8, const char* end = "\r\n",
                               const std::string& name = "Test_Manual.txt") {
  const std::string path = testsupport::makeTempDir("manual") + "/" + name;
  const std::string text = Joined(lines, end);
  testsupport::writeFile(path, encoding == Encoding::Cp932 ? cp932::fromUtf8(text) : text);
  return path;
}

// The manual of the tree examples: a title, headings １：Ａ with １－１：Ｂ and
// １－２：Ｃ under it, and ２：Ｄ, each with a body line.
inline Lines TreeManual() {
  return {"テスト説明書　第一版", "", "目次ここから", "１：Ａ", "１－１：Ｂ", "１－２：Ｃ", "２：Ｄ", "目次ここまで",
          "はじめに", "１：Ａ", "Ａの本文", "１－１：Ｂ", "Ｂの本文", "Ｂの二行目", "１－２：Ｃ", "Ｃの本文", "２：Ｄ",
          "Ｄの本文"};
}

}  // namespace helptest
