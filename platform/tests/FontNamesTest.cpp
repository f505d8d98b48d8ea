/*
 * Checks that Windows Gothic and Mincho face names, in full-width, half-width or lower-case
 * spelling, map to the Noto sans and serif families, that an empty name gives the sans family and
 * that an unlisted face passes through.
 */
#include "FontNames.h"

#include <gtest/gtest.h>

TEST(FontNamesTest, WindowsFacesMapToTheNotoFamilies) {
  struct Case { const char* name; const char* expected; };
  const Case cases[] = {
      {"MS UI Gothic", "Noto Sans CJK JP"},
      {"ＭＳ ゴシック", "Noto Sans CJK JP"},
      {"ＭＳ　Ｐゴシック", "Noto Sans CJK JP"},
      {"MS Gothic", "Noto Sans CJK JP"},
      {"ＭＳ 明朝", "Noto Serif CJK JP"},
      {"ＭＳ Ｐ明朝", "Noto Serif CJK JP"},
      {"MS Mincho", "Noto Serif CJK JP"},
      {"ms pmincho", "Noto Serif CJK JP"},
      {"", "Noto Sans CJK JP"},
      {"DejaVu Sans Mono", "DejaVu Sans Mono"},
  };
  for (const auto& c : cases) EXPECT_EQ(fontnames::MapFontName(c.name), c.expected) << c.name;
}
