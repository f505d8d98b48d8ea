// The Windows font names the suite's dialogs, views and print formats name,
// mapped to the Japanese fonts installed here.
#pragma once

#include <string>

namespace fontnames {

constexpr const char* kSans = "Noto Sans CJK JP";
constexpr const char* kSerif = "Noto Serif CJK JP";

// Mincho faces ("ＭＳ 明朝", "MS Mincho", "ＭＳ Ｐ明朝" ...) give the serif
// family, the Gothic and UI faces ("MS UI Gothic", "ＭＳ ゴシック", "Meiryo"
// ...) and an empty name the sans family; any other name is kept as it is.
std::string MapFontName(const std::string& windowsName);

}  // namespace fontnames
