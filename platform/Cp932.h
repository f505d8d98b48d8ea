// Code page 932 (Shift_JIS as Windows has it) next to the UTF-8 the programs
// hold. Byte limits, byte cuts and sort orders of Japanese text are counted
// in code page 932 so that they stay what the Windows suite had.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cp932 {

// UTF-8 to code page 932. A character that code page 932 cannot hold becomes
// "?" and clears *ok when given.
std::string fromUtf8(std::string_view utf8, bool* ok = nullptr);
// Code page 932 to UTF-8. A byte sequence that is not code page 932 becomes
// U+FFFD and clears *ok when given.
std::string toUtf8(std::string_view bytes, bool* ok = nullptr);

// Strict UTF-8: no stray or missing continuation bytes, no overlong forms,
// no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);
// For text files the suite reads: UTF-8 as it stands (without a byte-order
// mark), anything else is taken to be code page 932.
std::string fileTextToUtf8(std::string_view bytes);

// Lead byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
inline bool isLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
// Position of the first byte that does not start a code page 932 character
// (a lone or unknown lead byte, a byte code page 932 leaves unused); npos when
// every character is one.
std::size_t firstInvalid(std::string_view bytes);
// Length in bytes of the code page 932 character that starts at pos (1 or 2;
// a lead byte at the very end counts as 1).
std::size_t charLengthAt(std::string_view bytes, std::size_t pos);

// Length in code page 932 bytes of a UTF-8 text.
std::size_t byteLength(std::string_view utf8);
// The longest leading part of a UTF-8 text that holds at most maxBytes code
// page 932 bytes; never cuts inside a character.
std::string cutToBytes(std::string_view utf8, std::size_t maxBytes);
// Number of characters of a UTF-8 text (a double-byte character counts once).
std::size_t charCount(std::string_view utf8);
// Length in bytes of the UTF-8 character that starts at pos (1 for a stray
// byte, and for each byte of a sequence that strict UTF-8 does not allow).
std::size_t utf8CharLengthAt(std::string_view utf8, std::size_t pos);
// The code point of the UTF-8 character at pos, and its length in len (a stray
// byte gives its own value and length 1).
char32_t decodeUtf8At(std::string_view utf8, std::size_t pos, std::size_t& len);
// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t cp);

// Compares two UTF-8 texts in code page 932 character order, character by
// character as _mbscmp does: a single-byte character (half-width katakana
// included) sorts before every double-byte one. <0, 0, >0.
int compare(std::string_view a, std::string_view b);
// Case-insensitive for ASCII letters only, otherwise as compare().
int compareNoCase(std::string_view a, std::string_view b);
// ASCII letters of a UTF-8 text to upper or lower case; every other
// character stays as it is, whatever the locale. (Not for code page 932
// bytes, whose trail bytes can be ASCII letters.)
std::string upperAscii(std::string_view text);
std::string lowerAscii(std::string_view text);
// Equal but for the case of ASCII letters.
bool equalsNoCase(std::string_view a, std::string_view b);

// Ordering object for maps keyed by UTF-8 text in code page 932 order.
struct Less {
  bool operator()(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }
  using is_transparent = void;
};

// Searches code page 932 bytes for the first character that is one of the
// single-byte characters in set, starting at pos; trail bytes of double-byte
// characters never match. npos when none.
std::size_t findAnyOf(std::string_view bytes, std::string_view set, std::size_t pos = 0);
// Searches code page 932 bytes for needle, only at character starts.
std::size_t find(std::string_view bytes, std::string_view needle, std::size_t pos = 0);

}  // namespace cp932
