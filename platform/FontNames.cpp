#include "FontNames.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace fontnames {
namespace {

// Full-width letters and space to ASCII and ASCII letters to lower case, so
// "ＭＳ　明朝", "ＭＳ 明朝" and "ms mincho" compare alike.
std::string Normalise(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    // U+FF01..U+FF5E is EF BC 81..EF BD 9E; U+3000 is E3 80 80.
    if (c == 0xEF && i + 2 < name.size()) {
      const auto b1 = static_cast<unsigned char>(name[i + 1]);
      const auto b2 = static_cast<unsigned char>(name[i + 2]);
      int code = -1;
      if (b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF) code = 0xFF00 + (b2 - 0x80);
      if (b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E) code = 0xFF40 + (b2 - 0x80);
      if (code >= 0) {
        out += static_cast<char>(std::tolower(code - 0xFF00 + 0x20));
        i += 3;
        continue;
      }
    }
    if (c == 0xE3 && name.compare(i, 3, "\xE3\x80\x80") == 0) {
      i += 3;  // spaces do not tell faces apart
      continue;
    }
    if (c == ' ') {
      ++i;
      continue;
    }
    out += static_cast<char>(c < 0x80 ? std::tolower(c) : c);
    ++i;
  }
  return out;
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

std::string MapFontName(const std::string& windowsName) {
  const std::string n = Normalise(windowsName);
  if (n.empty()) return kSans;
  if (Contains(n, "明朝") || Contains(n, "mincho")) return kSerif;
  static constexpr std::string_view kSansFaces[] = {"ゴシック", "gothic", "meiryo", "メイリオ", "msshelldlg",
                                                    "yugothic", "游ゴシック"};
  if (std::any_of(std::begin(kSansFaces), std::end(kSansFaces), [&](std::string_view f) { return Contains(n, f); }))
    return kSans;
  return windowsName;
}

}  // namespace fontnames
