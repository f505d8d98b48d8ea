#include "Cp932.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(Cp932, RoundTripsJapaneseAndWindowsMappings) {
  struct Case { const char* utf8; const char* cp932; };
  const Case cases[] = {
      {"abc", "abc"},
      {"ソ", "\x83\x5C"},
      {"表", "\x95\x5C"},
      {"十", "\x8F\x5C"},
      {"ｱ", "\xB1"},
      {"～", "\x81\x60"},   // full-width tilde, as Windows maps it
      {"－", "\x81\x7C"},   // full-width hyphen-minus
      {"　", "\x81\x40"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp932::fromUtf8(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(cp932::toUtf8(c.cp932), c.utf8) << c.utf8;
  }
}

TEST(Cp932, UnmappableCharactersAreReplaced) {
  bool ok = true;
  EXPECT_EQ(cp932::fromUtf8("a\xF0\x9F\x98\x80z", &ok), "a?z");
  EXPECT_FALSE(ok);
  EXPECT_EQ(cp932::toUtf8("a\xFD" "z", &ok), "a\xEF\xBF\xBDz");
  EXPECT_FALSE(ok);
}

TEST(Cp932, ByteLengthAndCuts) {
  struct Case { const char* text; std::size_t bytes; };
  const Case lengths[] = {{"", 0}, {"abc", 3}, {"山田", 4}, {"ｶﾞ", 2}, {"ソa", 3}, {"\xF0\x9F\x98\x80", 1}};
  for (const auto& c : lengths) EXPECT_EQ(cp932::byteLength(c.text), c.bytes) << c.text;

  struct Cut { const char* text; std::size_t max; const char* expect; };
  const Cut cuts[] = {
      {"山田太郎", 3, "山"},      // never half a character
      {"山田太郎", 4, "山田"},
      {"a山", 2, "a"},
      {"abc", 10, "abc"},
      {"ｱｲｳ", 2, "ｱｲ"},
      {"", 0, ""},
  };
  for (const auto& c : cuts) EXPECT_EQ(cp932::cutToBytes(c.text, c.max), c.expect) << c.text << " " << c.max;
  EXPECT_EQ(cp932::charCount("aソ表ｶ"), 4u);
}

TEST(Cp932, OrderIsCharacterCodeOrder) {
  // Half-width katakana (single byte) sorts before every double-byte
  // character, although its byte value is above a kanji's lead byte.
  EXPECT_LT(cp932::compare("ｱ", "亜"), 0);
  EXPECT_LT(cp932::compare("Z", "ｱ"), 0);
  EXPECT_LT(cp932::compare("ア", "亜"), 0);  // katakana 0x8341 before kanji 0x889F
  EXPECT_LT(cp932::compare("あ", "ア"), 0);  // hiragana 0x82A0 before katakana
  EXPECT_LT(cp932::compare("ID", "ID2"), 0);
  EXPECT_EQ(cp932::compare("表", "表"), 0);
  EXPECT_GT(cp932::compare("b", "a"), 0);
  EXPECT_EQ(cp932::compareNoCase("Setup", "SETUP"), 0);

  std::vector<std::string> names = {"名前", "ID", "ﾌﾘｶﾞﾅ", "住所", "フリガナ", "Age"};
  std::sort(names.begin(), names.end(), cp932::Less());
  const std::vector<std::string> expected = {"Age", "ID", "ﾌﾘｶﾞﾅ", "フリガナ", "住所", "名前"};
  EXPECT_EQ(names, expected);
}

// The order of every character of the basic plane is the order of its code
// page 932 code (characters without one after all others, by code point),
// whatever table the comparison reads the codes from.
TEST(Cp932, OrderFollowsTheCodeOfEveryCharacter) {
  struct Char {
    std::string utf8;
    unsigned key;
  };
  std::vector<Char> chars;
  for (char32_t cp = 0x20; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string utf8;
    cp932::appendUtf8(utf8, cp);
    bool ok = true;
    const std::string code = cp932::fromUtf8(utf8, &ok);
    unsigned key = 0x10000u + static_cast<unsigned>(cp);
    if (ok && code.size() == 1) key = static_cast<unsigned char>(code[0]);
    if (ok && code.size() == 2)
      key = static_cast<unsigned char>(code[0]) << 8 | static_cast<unsigned char>(code[1]);
    chars.push_back({utf8, key});
  }
  std::stable_sort(chars.begin(), chars.end(), [](const Char& a, const Char& b) { return a.key < b.key; });
  int wrong = 0;
  for (std::size_t i = 1; i < chars.size() && wrong < 5; ++i) {
    const int expected = chars[i - 1].key < chars[i].key ? -1 : 0;
    const int got = cp932::compare(chars[i - 1].utf8, chars[i].utf8);
    if ((got < 0 ? -1 : got > 0 ? 1 : 0) != expected) {
      ++wrong;
      ADD_FAILURE() << chars[i - 1].utf8 << " against " << chars[i].utf8 << ": " << got;
    }
  }

  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"電話番号", "電話番号２", -1},           // a text before the longer one it begins
      {"電話番号２", "電話番号１", 1},
      {"住所１", "住所１", 0},
      {"\x80", "\xE3\x81\x82", 1},            // a stray byte after every character
      {"\xF0\x9F\x98\x80", "\x80", 1},       // outside the plane: by code point, after a stray byte
      {"\xEF\xBD\x9E", "\xE3\x80\x9C", 0},  // ～ and 〜 have the same code (0x8160)
      {"a\xE3", "a\xE3\x81\x82", 1},          // a cut character is a stray byte
  };
  for (const Case& c : cases) {
    const int got = cp932::compare(c.a, c.b);
    EXPECT_EQ(c.sign, got < 0 ? -1 : got > 0 ? 1 : 0) << c.a << " against " << c.b;
  }
}

TEST(Cp932, CaseOfAsciiLettersOnly) {
  struct Case { const char* what; std::string text, upper, lower; };
  const Case cases[] = {
      {"ASCII", "Desc 9_z", "DESC 9_Z", "desc 9_z"},
      {"full-width letters stay", "ａＢ", "ａＢ", "ａＢ"},
      {"Latin-1 letters in UTF-8 stay", "é ß", "é ß", "é ß"},
      {"Japanese stays", "ア名前", "ア名前", "ア名前"},
      {"empty", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp932::upperAscii(c.text), c.upper) << c.what;
    EXPECT_EQ(cp932::lowerAscii(c.text), c.lower) << c.what;
    EXPECT_TRUE(cp932::equalsNoCase(c.upper, c.lower)) << c.what;
  }
  struct Pair { const char* a; const char* b; bool equal; };
  const Pair pairs[] = {{"Schema.ini", "SCHEMA.INI", true}, {"名前", "名前", true}, {"ａ", "Ａ", false},
                        {"ab", "abc", false}, {"a[", "A{", false}};
  for (const Pair& p : pairs) EXPECT_EQ(cp932::equalsNoCase(p.a, p.b), p.equal) << p.a << " / " << p.b;
}

TEST(Cp932, SearchSkipsTrailBytes) {
  const std::string bytes = cp932::fromUtf8("ソ表十\\x");
  // ソ, 表 and 十 end in 0x5C, which is a backslash only as a lead position.
  EXPECT_EQ(cp932::findAnyOf(bytes, "\\"), 6u);
  EXPECT_EQ(cp932::find(bytes, "\\"), 6u);
  EXPECT_EQ(cp932::findAnyOf(cp932::fromUtf8("ソ"), "\\"), std::string::npos);
  EXPECT_EQ(cp932::find(bytes, "x"), 7u);
  EXPECT_EQ(cp932::charLengthAt(bytes, 0), 2u);
}

// Only well-formed UTF-8 makes a character: an ill-formed sequence is stray
// bytes, never the character its bits would spell, so that two different
// texts never sort or match as one.
TEST(Cp932, IllFormedUtf8IsStrayBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t length;
  } cases[] = {
      {"two bytes", "é", 2},
      {"three bytes", "号", 3},
      {"four bytes", "\xF0\x9F\x98\x80", 4},
      {"lead F5 with the tail of 号", "\xF5\x8F\xB7", 1},
      {"lead FF", "\xFF\x80\x80", 1},
      {"overlong A in three bytes", "\xE0\x81\x81", 1},
      {"overlong in four bytes", "\xF0\x80\x80\x80", 1},
      {"surrogate", "\xED\xA0\x80", 1},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 1},
      {"cut short", "\xE5\x8F", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp932::utf8CharLengthAt(c.bytes, 0), c.length) << c.name;
    EXPECT_EQ(cp932::isValidUtf8(c.bytes), c.length == c.bytes.size()) << c.name;
  }
  EXPECT_NE(cp932::compare("電話番\xF5\x8F\xB7", "電話番号"), 0);
  EXPECT_NE(cp932::compare("\xE0\x81\x81", "A"), 0);
}

TEST(Cp932, FileTextIsUtf8OrElseCodePage932) {
  EXPECT_EQ(cp932::fileTextToUtf8("日本"), "日本");
  EXPECT_EQ(cp932::fileTextToUtf8(cp932::fromUtf8("日本")), "日本");
  // A byte-order mark is no part of the text.
  EXPECT_EQ(cp932::fileTextToUtf8("\xEF\xBB\xBF日本\n"), "日本\n");
  EXPECT_TRUE(cp932::isValidUtf8("aソ"));
  EXPECT_FALSE(cp932::isValidUtf8("\x83\x5C"));
}

TEST(Cp932, FirstInvalidFindsTheFirstByteThatIsNoCharacter) {
  const std::string so = cp932::fromUtf8("ソ");  // trail byte 0x5C
  const std::string kana = cp932::fromUtf8("ｱ");
  struct Case { const char* name; std::string bytes; std::size_t expect; };
  const Case cases[] = {
      {"empty", "", std::string::npos},
      {"ascii, tab and half-width katakana", "a\tb" + kana, std::string::npos},
      {"double-byte with a 0x5C trail", "x" + so + "y", std::string::npos},
      {"NEC row 13 and IBM extension", cp932::fromUtf8("①纊"), std::string::npos},
      {"lead byte at the end", "ab\x82", 2},
      {"lead byte before a comma", "a\x82,b", 1},
      {"lead byte before a control byte", so + "\x81\x0D", 2},
      {"unused single bytes", "ok\x80", 2},
      {"0xA0", "\xA0", 0},
      {"0xFD", "a\xFD", 1},
      {"lead with a trail no code stands at", "\x85\x40", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(cp932::firstInvalid(c.bytes), c.expect) << c.name;
}
