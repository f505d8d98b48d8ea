/*
 * Cuts, converts, maps and formats short UTF-8 texts with free functions that keep no state
 * between calls. The functions that take a separator set build on cutAll or findSeparator, which
 * step by whole characters, and differ in what they do with the pieces afterwards. The width
 * functions share the table kHalfToFull, indexed to widen and searched by value to narrow, so a
 * change to it affects both directions. The number readers are lenient and give 0 for a text
 * without a number, while the age functions and MulDiv report failure as -1.
 */
#include "TextHelpers.h"

#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Cp932.h"
#include "Trace.h"
#include "ZvDate.h"

namespace {

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isBlank(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && isBlank(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// The first character of text at or after pos that is one of the characters
// of set (both UTF-8, compared as whole characters). Returns the position and
// sets len to the separator's byte length; npos when none.
std::size_t findSeparator(std::string_view text, std::string_view set, std::size_t pos, std::size_t& len) {
  for (std::size_t i = pos; i < text.size();) {
    const std::size_t n = cp932::utf8CharLengthAt(text, i);
    const std::string_view ch = text.substr(i, n);
    for (std::size_t j = 0; j < set.size();) {
      const std::size_t m = cp932::utf8CharLengthAt(set, j);
      if (set.substr(j, m) == ch) {
        len = n;
        return i;
      }
      j += m;
    }
    i += n;
  }
  return std::string_view::npos;
}

// Raw pieces: the text cut at every separator; with finalEmpty a text that
// ends right after a separator (or is empty) gets a last empty piece.
std::vector<std::string> cutAll(std::string_view separators, std::string_view text, bool finalEmpty) {
  std::vector<std::string> pieces;
  if (text.empty()) {
    if (finalEmpty) pieces.emplace_back();
    return pieces;
  }
  // For "a,,b," the separators are found at 1, 2 and 4, so pos moves to 2, 3 and 5. At 5 the text
  // is used up, and only finalEmpty decides whether one more empty piece follows.
  std::size_t pos = 0;
  for (;;) {
    std::size_t len = 0;
    const std::size_t at = findSeparator(text, separators, pos, len);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(pos));
      break;
    }
    pieces.emplace_back(text.substr(pos, at - pos));
    pos = at + len;
    if (pos >= text.size()) {
      if (finalEmpty) pieces.emplace_back();
      break;
    }
  }
  return pieces;
}

// UTF-8 code point helpers for the width and kana tables.
char32_t decodeAt(std::string_view s, std::size_t pos, std::size_t& len) { return cp932::decodeUtf8At(s, pos, len); }
void append(std::string& out, char32_t cp) { cp932::appendUtf8(out, cp); }

constexpr char32_t kHalfFirst = 0xFF61;  // ｡
constexpr char32_t kHalfLast = 0xFF9F;   // ﾟ
constexpr char32_t kHalfVoiced = 0xFF9E;      // ﾞ
constexpr char32_t kHalfSemiVoiced = 0xFF9F;  // ﾟ
constexpr char32_t kIdeographicSpace = 0x3000;

// Full-width form of each half-width character from ｡ to ﾟ.
constexpr char32_t kHalfToFull[kHalfLast - kHalfFirst + 1] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,  // ｡｢｣､･ｦｧｨｩｪｫ
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC,                                                  // ｬｭｮｯｰ
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA,                                                  // ｱｲｳｴｵ
    0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,                                                  // ｶｷｸｹｺ
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD,                                                  // ｻｼｽｾｿ
    0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,                                                  // ﾀﾁﾂﾃﾄ
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE,                                                  // ﾅﾆﾇﾈﾉ
    0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB,                                                  // ﾊﾋﾌﾍﾎ
    0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2,                                                  // ﾏﾐﾑﾒﾓ
    0x30E4, 0x30E6, 0x30E8,                                                                  // ﾔﾕﾖ
    0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED,                                                  // ﾗﾘﾙﾚﾛ
    0x30EF, 0x30F3, 0x309B, 0x309C,                                                          // ﾜﾝﾞﾟ
};

// Expects a plain kana from kHalfToFull. The ranges also cover code points that are already
// voiced, such as ガ, but the table holds none of these, so they need no test here.
bool takesVoicedMark(char32_t full) {
  return (full >= 0x30AB && full <= 0x30C8 && full != 0x30C3) ||  // カ..ト (not ッ)
         (full >= 0x30CF && full <= 0x30DB) ||                   // ハ..ホ
         full == 0x30A6;                                          // ウ (ヴ)
}
// In this row each plain kana is followed by its voiced and its semi-voiced form, hence the step
// of 3: ヒ is 0x30D2, 3 after ハ, and ピ is 0x30D2 + 2.
bool isHaHiFuHeHo(char32_t full) { return full >= 0x30CF && full <= 0x30DB && (full - 0x30CF) % 3 == 0; }
// The voiced form normally follows the plain one directly, but ウ + 1 is the small ェ, so ヴ needs
// its own case.
char32_t voicedOf(char32_t full) { return full == 0x30A6 ? 0x30F4 : full + 1; }

// Full-width character to its half-width form(s); 0 in first when none.
void fullToHalf(char32_t cp, char32_t& first, char32_t& second) {
  first = second = 0;
  if (cp == kIdeographicSpace) {
    first = ' ';
    return;
  }
  // The full-width forms of ASCII lie at a fixed distance of 0xFEE0: Ａ is 0xFF21 and gives 0x41,
  // "A".
  if (cp >= 0xFF01 && cp <= 0xFF5E) {
    first = cp - 0xFEE0;
    return;
  }
  if (cp == 0x30F4) {  // ヴ
    first = 0xFF73;
    second = kHalfVoiced;
    return;
  }
  for (char32_t h = kHalfFirst; h <= kHalfLast; ++h) {
    const char32_t f = kHalfToFull[h - kHalfFirst];
    if (f == cp) {
      first = h;
      return;
    }
    // The table lists only plain kana, so voiced ones are recognised by their distance from the
    // plain one. ガ (0x30AC) is カ (0x30AB) + 1 and gives ｶ and ﾞ; パ is ハ + 2 and gives ﾊ and ﾟ. ウ
    // is left out because ヴ was handled above.
    if (f >= 0x30A1 && f <= 0x30FA && takesVoicedMark(f) && f != 0x30A6) {
      if (cp == f + 1) {
        first = h;
        second = kHalfVoiced;
        return;
      }
      if (isHaHiFuHeHo(f) && cp == f + 2) {
        first = h;
        second = kHalfSemiVoiced;
        return;
      }
    }
  }
}

}  // namespace

std::string TrimBlanks(std::string_view text) { return trimmed(text); }

// --- Splitting ---

void SplitString(const std::string& separators, const std::string& text, std::vector<std::string>& out) {
  // out is emptied before text is read, so text must not be one of its elements. The same holds
  // for the other functions here that fill a vector.
  out.clear();
  for (auto& piece : cutAll(separators, text, true)) out.push_back(trimmed(piece));
}

void SplitToArray(const std::string& separators, const std::string& text, std::vector<std::string>& out) {
  out.clear();
  for (auto& piece : cutAll(separators, text, false)) out.push_back(trimmed(piece));
}

// first is assigned before the second part is read from text, so text and first must be different
// strings.
void SplitPair(const std::string& separators, const std::string& text, std::string& first, std::string& second) {
  std::size_t len = 0;
  const std::size_t at = findSeparator(text, separators, 0, len);
  if (at == std::string::npos) {
    first = trimmed(text);
    second.clear();
    return;
  }
  first = trimmed(std::string_view(text).substr(0, at));
  second = trimmed(std::string_view(text).substr(at + len));
}

void SplitLines(const std::string& text, std::vector<std::string>& out) {
  std::string tabbed;
  tabbed.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Line ends become tabs and SplitString does the cutting: "a\r\nb\nc\r" turns into "a\tbc\t"
    // and gives "a", "bc" and "". A text with only LF line ends therefore stays one piece.
    if (c == '\r') {
      tabbed += '\t';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c != '\n') {
      tabbed += c;
    }
  }
  SplitString("\t", tabbed, out);
}

void SplitCsvLine(const std::string& separators, const std::string& text, std::vector<std::string>& out) {
  out.clear();
  // The cut comes before the quotes are dropped, so quotes do not protect a separator: with "," as
  // separator, "a,b" in quotes gives the two fields a and b. SplitCsvQuoted is the one that
  // respects quotes.
  for (auto& piece : cutAll(separators, text, false)) {
    std::string field;
    for (char c : piece)
      if (c != '"') field += c;
    out.push_back(std::move(field));
  }
}

void SplitCsvQuoted(const std::string& text, int maxFields, std::vector<std::string>& out) {
  out.clear();
  auto finish = [&out](std::string field) {
    // Only a field whose very first and last characters are quotes is unwrapped; with a blank
    // before the opening quote it keeps its quotes.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
      field = field.substr(1, field.size() - 2);
      std::string single;
      for (std::size_t i = 0; i < field.size(); ++i) {
        single += field[i];
        if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
      }
      field = std::move(single);
    }
    out.push_back(std::move(field));
  };
  std::string current;
  bool inQuotes = false;
  for (char c : text) {
    if (c == '"') {
      // Quotes stay in current so that finish can recognise a quoted field. A doubled quote flips
      // the state twice and leaves it unchanged, so the field "a,""b""" is not cut at its comma
      // and finish turns it into a,"b".
      inQuotes = !inQuotes;
      current += c;
    } else if (c == ',' && !inQuotes && static_cast<int>(out.size()) + 1 != maxFields) {
      finish(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  // A last field written as "" does get added, as an empty string, because its two quotes make
  // current non-empty; after a trailing comma current is empty and nothing is added.
  if (!current.empty()) finish(std::move(current));
  // With maxFields 3, the text a,b,// note, more keeps its last comma, and the third field becomes
  // "note, more".
  if (maxFields > 0 && static_cast<int>(out.size()) == maxFields && out.back().rfind("//", 0) == 0) {
    std::size_t i = 2;
    while (i < out.back().size() && isBlank(static_cast<unsigned char>(out.back()[i]))) ++i;
    out.back().erase(0, i);
  }
}

// key is assigned before the value is read from text, so text must not be the same string as key.
// Later "=" signs stay in the value: "a=b=c" gives "a" and "b=c".
bool SplitKeyValue(const std::string& text, std::string& key, std::string& value) {
  const std::size_t at = text.find('=');
  if (at == std::string::npos) {
    key.clear();
    value.clear();
    return false;
  }
  key = trimmed(std::string_view(text).substr(0, at));
  value = trimmed(std::string_view(text).substr(at + 1));
  return true;
}

void SplitStdString(const std::string& bytes, const std::string& separator, std::vector<std::string>& out) {
  out.clear();
  if (separator.empty()) {
    out.push_back(bytes);
    return;
  }
  std::size_t pos = 0;
  // Matching goes on after the whole separator, so matches do not overlap: "a--b--" cut at "--"
  // gives "a", "b" and, from the line below, "".
  for (std::size_t at; (at = bytes.find(separator, pos)) != std::string::npos; pos = at + separator.size())
    out.push_back(bytes.substr(pos, at - pos));
  out.push_back(bytes.substr(pos));
}

// --- Numbers ---

std::string IntToStr(int value) { return std::to_string(value); }

// The sign counts towards the eight places: -5 gives "-0000005".
std::string IntToStr08(int value) { return FormatStdString("%08d", value); }

std::string FormatInt(const char* format, int value) {
  // The first call only measures. The buffer then gets one byte more for the terminator that
  // snprintf writes, and the resize takes that byte off again. An error or an empty result gives
  // an empty string.
  const int n = std::snprintf(nullptr, 0, format, value);
  if (n <= 0) return std::string();
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, value);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// Commas are dropped wherever they stand, without checking the grouping, and reading stops at the
// first character that is not part of the number.
int CommaTextToInt(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  return std::atoi(digits.c_str());
}

int LeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    // Capping inside the loop keeps v * 10 from overflowing however many digits follow. The cap is
    // one above INT_MAX because INT_MIN has that magnitude: "-3000000000" is capped at 2147483648
    // and gives INT_MIN, while the same digits without the sign are brought down to INT_MAX below.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(static_cast<unsigned char>(text[i]))) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // The exponent is taken only if a digit follows it, so "1.5e" and "1.5e+" both read as 1.5; i
    // stays before the "e" until that is known.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      i = j;
    }
  }
  std::string_view num = text.substr(start, i - start);
  bool negative = false;
  // from_chars does not accept a leading "+", so the sign is taken off here and applied at the
  // end. It also ignores the locale, so the decimal point is always ".".
  if (!num.empty() && (num[0] == '+' || num[0] == '-')) {
    negative = num[0] == '-';
    num.remove_prefix(1);
  }
  double v = 0.0;
  std::from_chars(num.data(), num.data() + num.size(), v);  // out of range leaves 0
  return negative ? -v : v;
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  // The product of two ints always fits 64 bits, so only the final quotient needs a range check.
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  const bool negative = (p < 0) != (c < 0);
  // Magnitudes as unsigned, so the most negative values have one too.
  const std::uint64_t ap = p < 0 ? 0 - static_cast<std::uint64_t>(p) : static_cast<std::uint64_t>(p);
  const std::int64_t wide = c;
  const std::uint64_t ac = wide < 0 ? static_cast<std::uint64_t>(-wide) : static_cast<std::uint64_t>(wide);
  // Adding half the divisor to the magnitude rounds halves away from zero: 7 / 2 becomes (7 + 1) /
  // 2 = 4, and -7 / 2 becomes -4 once the sign is put back.
  const std::uint64_t q = (ap + ac / 2) / ac;
  // The limit depends on the sign, because an int reaches down to -2^31 but up only to 2^31 - 1.
  if (q > (negative ? std::uint64_t{1} << 31 : std::uint64_t{INT32_MAX})) return -1;
  return negative ? static_cast<int>(-static_cast<std::int64_t>(q)) : static_cast<int>(q);
}

int CountChars(const std::string& text) { return static_cast<int>(cp932::charCount(text)); }

int HexToInt(const char* text) {
  if (!text) return 0;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  // Read as unsigned so that all 32 bits can be given; "FFFFFFFF" comes out as -1.
  unsigned int value = 0;
  if (std::sscanf(text, "%X", &value) != 1) return 0;
  return static_cast<int>(value);
}

int HexToInt(const std::string& text) { return HexToInt(text.c_str()); }

std::string FormatWithCommas64(std::int64_t value) {
  // The magnitude as unsigned so the most negative value has one too.
  const std::uint64_t magnitude =
      value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the number of digits still to come is a multiple of 3: in "1234567"
    // that is at i = 1 (6 left) and i = 4 (3 left). The test for i > 0 keeps "123" from starting
    // with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

std::string FormatWithCommas(int value) { return FormatWithCommas64(value); }

int CompareDottedVersion(const std::string& a, const std::string& b) {
  std::vector<std::string> pa, pb;
  SplitString(".", a, pa);
  SplitString(".", b, pb);
  // The number of parts outweighs their values: "1.0.0" ranks above "2.0". With equal counts the
  // parts compare as numbers, so "1.10" is above "1.9". Only the sign of the result gives the
  // order.
  if (pa.size() != pb.size()) return static_cast<int>(pa.size()) - static_cast<int>(pb.size());
  for (std::size_t i = 0; i < pa.size(); ++i) {
    const int x = std::atoi(pa[i].c_str());
    const int y = std::atoi(pb[i].c_str());
    if (x != y) return x - y;
  }
  return 0;
}

// --- Width and kana ---

std::string ToFullWidth(const std::string& text) {
  std::string out;
  // An ASCII byte grows to three bytes in UTF-8, which is the largest growth here.
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    const char32_t cp = decodeAt(text, i, len);
    i += len;
    if (cp == ' ') {
      append(out, kIdeographicSpace);
    } else if (cp >= 0x21 && cp <= 0x7E) {
      append(out, cp + 0xFEE0);
    } else if (cp >= kHalfFirst && cp <= kHalfLast) {
      char32_t full = kHalfToFull[cp - kHalfFirst];
      // A kana and the voicing mark after it are one character.
      if (i < text.size()) {
        // For ｶﾞ, full is カ, the mark makes it ガ, and i moves past the mark so it is not converted
        // again. After a kana that cannot take it, as in ｱﾞ, the mark stays for the next round and
        // becomes a full-width mark of its own.
        std::size_t markLen = 0;
        const char32_t mark = decodeAt(text, i, markLen);
        if (mark == kHalfVoiced && takesVoicedMark(full)) {
          full = voicedOf(full);
          i += markLen;
        } else if (mark == kHalfSemiVoiced && isHaHiFuHeHo(full)) {
          full += 2;
          i += markLen;
        }
      }
      append(out, full);
    } else {
      out.append(text, i - len, len);
    }
  }
  return out;
}

std::string ToHalfWidth(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    const char32_t cp = decodeAt(text, i, len);
    char32_t first = 0, second = 0;
    // ASCII has no narrower form and is copied below, as is any other character for which
    // fullToHalf leaves first at 0, such as a kanji.
    if (cp >= 0x80) fullToHalf(cp, first, second);
    if (first) {
      append(out, first);
      if (second) append(out, second);
    } else {
      out.append(text, i, len);
    }
    i += len;
  }
  return out;
}

// The two kana blocks run in parallel 0x60 apart: あ is 0x3042 and gives ア, 0x30A2. Everything
// else, half-width kana included, is copied as it is.
std::string ToKatakana(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    const char32_t cp = decodeAt(text, i, len);
    if ((cp >= 0x3041 && cp <= 0x3096) || cp == 0x309D || cp == 0x309E)  // ぁ..ゖ, ゝ, ゞ
      append(out, cp + 0x60);
    else
      out.append(text, i, len);
    i += len;
  }
  return out;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty from would match at every position and the loop would not end properly. Searching on
  // after the inserted text also lets "a" be replaced by "aa" without looping for ever.
  if (from.empty()) return;
  for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

std::string TrimFullWidthSpaces(const std::string& text) {
  static constexpr std::string_view kFullSpace = "\xE3\x80\x80";  // "　"
  std::string_view s = text;
  // t owns the characters that s views from here on, so it must live until the return. The two
  // trims run once each: an ASCII blank that lies behind a full-width space stays in the result.
  std::string t = trimmed(s);
  s = t;
  while (s.substr(0, kFullSpace.size()) == kFullSpace) s.remove_prefix(kFullSpace.size());
  while (s.size() >= kFullSpace.size() && s.substr(s.size() - kFullSpace.size()) == kFullSpace)
    s.remove_suffix(kFullSpace.size());
  return std::string(s);
}

// Borrows findSeparator with the symbols as the separator set, so a full-width symbol counts only
// as a whole character, not when one of its bytes turns up in a kanji.
bool HasSymbolChars(const std::string& text) {
  static constexpr std::string_view kSymbols =
      "!'\"\\#$%&~{}[]<>*=?"
      "！’”￥＃＄％＆｛｝「」＜＞＊＝？";
  std::size_t len = 0;
  return findSeparator(text, kSymbols, 0, len) != std::string_view::npos;
}

bool HasControlChars(std::string_view text) {
  for (const char ch : text) {
    // The cast matters: where char is signed, the bytes of a multi-byte character are negative and
    // would count as below 0x20. As unsigned they are 0x80 or more, so kana and kanji pass.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// --- Records ---

std::string GetSexName(int code) {
  if (code == 1) return "男性";
  if (code == 2) return "女性";
  return std::string();
}

int CalcAge(const OleDateTime& birth, const OleDateTime& today) {
  if (!birth.IsValid() || !today.IsValid()) return -1;
  int years = today.GetYear() - birth.GetYear();
  // A birth in the current year stops here with 0, so a birthday still to come does not turn it
  // into -1.
  if (years <= 0) return years;
  // The birthday itself already counts: born 10 May 2000, the age is 23 on 9 May 2024 and 24 the
  // day after. Someone born on 29 February gets older on 1 March in a common year.
  if (today.GetMonth() < birth.GetMonth() ||
      (today.GetMonth() == birth.GetMonth() && today.GetDay() < birth.GetDay()))
    --years;
  return years;
}

int CalcAge(const OleDateTime& birth) { return CalcAge(birth, GetToday()); }

int CalcAgeFromText(const std::string& text, const OleDateTime& today) {
  OleDateTime birth;
  if (text.empty() || !birth.ParseDateTime(text)) return -1;
  return CalcAge(birth, today);
}

int CalcAgeFromText(const std::string& text) { return CalcAgeFromText(text, GetToday()); }

std::string EraYearToYear(const std::string& era, const std::string& yearText) {
  struct Era {
    const char* name;
    int offset;
  };
  static constexpr Era kEras[] = {
      {"明治", 1867}, {"大正", 1911}, {"昭和", 1925}, {"平成", 1988}, {"令和", 2018},
  };
  // Each offset is the Western year before the era's year 1, so 昭和 64 gives 1925 + 64 = 1989 and
  // 平成 1 gives 1988 + 1, the same year. The year is not checked against the length of the era.
  for (const Era& e : kEras)
    if (era == e.name) return IntToStr(std::atoi(yearText.c_str()) + e.offset);
  return yearText;
}

// --- SQL text ---

std::string UnbracketSqlName(std::string_view name) {
  if (name.size() < 2 || name.front() != '[' || name.back() != ']') return std::string(name);
  const std::string_view body = name.substr(1, name.size() - 2);
  std::string out;
  // Of a doubled "]" the first is copied and the second skipped: [a]]b] gives a]b.
  for (std::size_t i = 0; i < body.size(); ++i) {
    out += body[i];
    if (body[i] == ']' && i + 1 < body.size() && body[i + 1] == ']') ++i;
  }
  return out;
}

std::string QuoteSqlIdent(std::string_view name) {
  std::string out = "\"";
  // The brackets come off before the quotes are doubled, so a bracketed name and the same plain
  // name give the same identifier.
  for (char c : UnbracketSqlName(name)) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Adds no outer quotes; the caller supplies them, or uses QuoteSqlLiteral. A text passed through
// twice would have its quotes doubled twice.
std::string QuoteSqlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out;
}

std::string QuoteSqlLiteral(std::string_view text) { return "'" + QuoteSqlText(text) + "'"; }

// --- Trace ---

void TraceHexDump(const char* label, const void* bytes, std::size_t length) {
  WriteTrace("%s\n", label ? label : "");
  const auto* p = static_cast<const unsigned char*>(bytes);
  // A null pointer leaves just the label line. The last row may hold fewer than 8 bytes, and its
  // hex part is not padded, so its characters start further left.
  for (std::size_t row = 0; p && row < length; row += 8) {
    std::string hex, chars;
    for (std::size_t i = row; i < length && i < row + 8; ++i) {
      // Room for two hex digits, the blank and the terminator.
      char cell[4];
      std::snprintf(cell, sizeof cell, "%02X ", p[i]);
      hex += cell;
      chars += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '.';
    }
    WriteTrace("%s %s\n", hex.c_str(), chars.c_str());
  }
}
