#include "Cp932.h"

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <memory>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace cp932 {
namespace {

// One converter per direction and thread: iconv_open is slow and iconv_t is
// not safe to share.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts one chunk; returns false when the input does not convert.
  bool convert(const char* in, std::size_t inLen, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.clear();
    char buf[256];
    char* inPtr = const_cast<char*>(in);
    std::size_t inLeft = inLen;
    while (inLeft > 0) {
      char* outPtr = buf;
      std::size_t outLeft = sizeof buf;
      std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buf, outPtr - buf);
      if (r == static_cast<std::size_t>(-1)) {
        if (errno == E2BIG) continue;
        return false;
      }
    }
    char* outPtr = buf;
    std::size_t outLeft = sizeof buf;
    iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buf, outPtr - buf);
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& toCp932() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}
Converter& fromCp932() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}

bool allAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

constexpr unsigned int kNoCode = 0xFFFFFFFFu;

// The code page 932 code of every code point of the basic plane (a byte,
// or lead << 8 | trail; 0 where code page 932 has none), in blocks of 256
// code points that iconv fills on first use. Sorting and byte counting ask
// this for every character of every text they compare or count: a table
// read each time.
class CodeTable {
 public:
  // Blocks stay until the process ends: texts may be compared as late as
  // the destructors of other static objects.
  constexpr CodeTable() = default;
  CodeTable(const CodeTable&) = delete;
  CodeTable& operator=(const CodeTable&) = delete;

  [[gnu::always_inline]] unsigned int codeOf(char32_t cp) {
    if (cp >= 0x10000) return kNoCode;
    const Block* block = blocks_[cp >> 8].load(std::memory_order_acquire);
    if (!block) block = fill(static_cast<unsigned>(cp >> 8));
    const unsigned int code = (*block)[cp & 0xFF];
    return code == 0 ? kNoCode : code;
  }

 private:
  using Block = std::array<std::uint16_t, 256>;

  const Block* fill(unsigned high) {
    auto block = std::make_unique<Block>();
    std::string utf8, out;
    for (unsigned low = 0; low < 256; ++low) {
      const char32_t cp = static_cast<char32_t>(high << 8 | low);
      (*block)[low] = 0;
      if (cp < 0x80 || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
      utf8.clear();
      appendUtf8(utf8, cp);
      if (toCp932().convert(utf8.data(), utf8.size(), out) && !out.empty() && out.size() <= 2)
        (*block)[low] = static_cast<std::uint16_t>(
            out.size() == 1 ? static_cast<unsigned char>(out[0])
                            : (static_cast<unsigned char>(out[0]) << 8) | static_cast<unsigned char>(out[1]));
    }
    // Two threads may fill the same block; the first one's stays.
    const Block* expected = nullptr;
    if (blocks_[high].compare_exchange_strong(expected, block.get(), std::memory_order_acq_rel)) return block.release();
    return expected;
  }

  std::array<std::atomic<const Block*>, 256> blocks_{};
};

constinit CodeTable g_codeTable;

CodeTable& codeTable() { return g_codeTable; }

// Code page 932 code of one non-ASCII UTF-8 character of length len, or
// kNoCode when code page 932 lacks it (a stray byte included).
unsigned int codeOf(std::string_view utf8, std::size_t pos, std::size_t len) {
  if (len == 1) return kNoCode;  // a stray byte
  std::size_t n = 0;
  return codeTable().codeOf(decodeUtf8At(utf8, pos, n));
}

// Whether the character at pos is the common three-byte form (kana, kanji,
// full-width forms: a lead byte that admits no overlong or surrogate form,
// two continuation bytes); its code point in cp.
[[gnu::always_inline]] inline bool threeByteAt(std::string_view utf8, std::size_t pos, char32_t& cp) {
  const auto c0 = static_cast<unsigned char>(utf8[pos]);
  if (!((c0 >= 0xE1 && c0 <= 0xEC) || c0 == 0xEE || c0 == 0xEF) || pos + 2 >= utf8.size()) return false;
  const auto c1 = static_cast<unsigned char>(utf8[pos + 1]);
  const auto c2 = static_cast<unsigned char>(utf8[pos + 2]);
  if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80) return false;
  cp = static_cast<char32_t>((c0 & 0x0F) << 12 | (c1 & 0x3F) << 6 | (c2 & 0x3F));
  return true;
}

// The sort key of a code point: code page 932 order; characters outside
// code page 932 sort after all others by code point.
[[gnu::always_inline]] inline unsigned int sortKeyOf(char32_t cp) {
  const unsigned int code = cp < 0x80 ? static_cast<unsigned int>(cp) : codeTable().codeOf(cp);
  return code != kNoCode ? code : 0x10000u + static_cast<unsigned int>(cp);
}

// The sort key of the character at pos, and its length in len; a stray
// byte sorts by its own value after all characters.
[[gnu::always_inline]] inline unsigned int sortKeyAt(std::string_view utf8, std::size_t pos, std::size_t& len) {
  char32_t cp = 0;
  if (threeByteAt(utf8, pos, cp)) {
    len = 3;
    return sortKeyOf(cp);
  }
  cp = decodeUtf8At(utf8, pos, len);
  return len == 1 && cp >= 0x80 ? 0x10000u + static_cast<unsigned int>(cp) : sortKeyOf(cp);
}

// Bytes a character takes in code page 932; a character it lacks becomes "?".
std::size_t charBytes(std::string_view utf8, std::size_t pos, std::size_t len) {
  if (static_cast<unsigned char>(utf8[pos]) < 0x80) return 1;
  const unsigned int code = codeOf(utf8, pos, len);
  return code == kNoCode || code < 0x100 ? 1 : 2;
}

bool isTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Which double-byte codes the converter knows, asked once per process: a
// list of hundreds of thousands of lines is then checked at memory speed.
class DoubleByteTable {
 public:
  DoubleByteTable() {
    Converter converter("UTF-8", "CP932");
    std::string out;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        if (!isTrailByte(static_cast<unsigned char>(trail))) continue;
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        known_[lead << 8 | trail] = converter.convert(pair, 2, out) && !out.empty();
      }
    }
  }
  bool known(unsigned char lead, unsigned char trail) const { return known_[lead << 8 | trail]; }

 private:
  std::bitset<0x10000> known_;
};

}  // namespace

std::size_t firstInvalid(std::string_view bytes) {
  static const DoubleByteTable table;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) {
      ++i;
    } else if (isLeadByte(c) && i + 1 < bytes.size() &&
               table.known(c, static_cast<unsigned char>(bytes[i + 1]))) {
      i += 2;
    } else {
      return i;
    }
  }
  return std::string_view::npos;
}

std::size_t utf8CharLengthAt(std::string_view s, std::size_t pos) {
  unsigned char c = static_cast<unsigned char>(s[pos]);
  // Lead bytes and the range of the byte after them (well-formed UTF-8
  // only): an overlong form, a surrogate, a code point above U+10FFFF or a
  // byte F5 to FF would otherwise decode as some other character.
  std::size_t n = 1;
  unsigned char low = 0x80, high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3;
  else if (c >= 0xF0 && c <= 0xF4) n = 4;
  if (c == 0xE0) low = 0xA0;
  else if (c == 0xED) high = 0x9F;
  else if (c == 0xF0) low = 0x90;
  else if (c == 0xF4) high = 0x8F;
  if (n == 1 || pos + n > s.size()) return 1;
  const auto second = static_cast<unsigned char>(s[pos + 1]);
  if (second < low || second > high) return 1;
  for (std::size_t i = 2; i < n; ++i)
    if ((static_cast<unsigned char>(s[pos + i]) & 0xC0) != 0x80) return 1;
  // Overlong forms, surrogates and code points above U+10FFFF are not UTF-8:
  // each of their bytes counts as a stray byte.
  if (n > 1) {
    const unsigned char c1 = static_cast<unsigned char>(s[pos + 1]);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F))
      return 1;
  }
  return n;
}

char32_t decodeUtf8At(std::string_view s, std::size_t pos, std::size_t& len) {
  len = utf8CharLengthAt(s, pos);
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (len == 1) return b0;
  char32_t cp = b0 & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[pos + k]) & 0x3F);
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { ++i; continue; }
    std::size_t n = utf8CharLengthAt(s, i);
    if (n == 1) return false;
    i += n;
  }
  return true;
}

std::string fromUtf8(std::string_view utf8, bool* ok) {
  if (ok) *ok = true;
  if (allAscii(utf8)) return std::string(utf8);
  std::string out;
  if (toCp932().convert(utf8.data(), utf8.size(), out)) return out;
  // Slow path: character by character, so that a character without a code
  // page 932 form costs a "?" and nothing more.
  std::string result;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = utf8CharLengthAt(utf8, i);
    if (toCp932().convert(utf8.data() + i, n, out)) result += out;
    else { result += '?'; if (ok) *ok = false; }
    i += n;
  }
  return result;
}

std::string toUtf8(std::string_view bytes, bool* ok) {
  if (ok) *ok = true;
  if (allAscii(bytes)) return std::string(bytes);
  std::string out;
  if (fromCp932().convert(bytes.data(), bytes.size(), out)) return out;
  // Slow path: character by character with a replacement for what fails.
  std::string result;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t n = charLengthAt(bytes, i);
    if (fromCp932().convert(bytes.data() + i, n, out)) result += out;
    else { result += "\xEF\xBF\xBD"; if (ok) *ok = false; }
    i += n;
  }
  return result;
}

std::string fileTextToUtf8(std::string_view bytes) {
  // Editors write UTF-8 with a byte-order mark; it would stick to the first line.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (isValidUtf8(bytes)) return std::string(bytes);
  return toUtf8(bytes);
}

std::size_t charLengthAt(std::string_view bytes, std::size_t pos) {
  if (pos >= bytes.size()) return 0;
  if (isLeadByte(static_cast<unsigned char>(bytes[pos])) && pos + 1 < bytes.size()) return 2;
  return 1;
}

std::size_t byteLength(std::string_view utf8) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = utf8CharLengthAt(utf8, i);
    total += charBytes(utf8, i, n);
    i += n;
  }
  return total;
}

std::string cutToBytes(std::string_view utf8, std::size_t maxBytes) {
  std::size_t total = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t n = utf8CharLengthAt(utf8, i);
    const std::size_t b = charBytes(utf8, i, n);
    if (total + b > maxBytes) break;
    total += b;
    i += n;
  }
  return std::string(utf8.substr(0, i));
}

std::size_t charCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); i += utf8CharLengthAt(utf8, i)) ++count;
  return count;
}

int compare(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const unsigned char ca = static_cast<unsigned char>(a[i]);
    const unsigned char cb = static_cast<unsigned char>(b[j]);
    if (ca < 0x80 && cb < 0x80) {
      if (ca != cb) return ca < cb ? -1 : 1;
      ++i; ++j;
      continue;
    }
    // The same three bytes are the same character: no key needed.
    if (ca == cb && i + 2 < a.size() && j + 2 < b.size() && a[i + 1] == b[j + 1] && a[i + 2] == b[j + 2]) {
      char32_t cp = 0;
      if (threeByteAt(a, i, cp)) {
        i += 3; j += 3;
        continue;
      }
    }
    std::size_t na = 1, nb = 1;
    const unsigned int xa = ca < 0x80 ? ca : sortKeyAt(a, i, na);
    const unsigned int xb = cb < 0x80 ? cb : sortKeyAt(b, j, nb);
    if (xa != xb) return xa < xb ? -1 : 1;
    i += na; j += nb;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

int compareNoCase(std::string_view a, std::string_view b) { return compare(lowerAscii(a), lowerAscii(b)); }

std::string upperAscii(std::string_view text) {
  std::string r(text);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string lowerAscii(std::string_view text) {
  std::string r(text);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::size_t findAnyOf(std::string_view bytes, std::string_view set, std::size_t pos) {
  for (std::size_t i = pos; i < bytes.size();) {
    std::size_t n = charLengthAt(bytes, i);
    if (n == 1 && set.find(bytes[i]) != std::string_view::npos) return i;
    i += n;
  }
  return std::string_view::npos;
}

std::size_t find(std::string_view bytes, std::string_view needle, std::size_t pos) {
  if (needle.empty()) return pos <= bytes.size() ? pos : std::string_view::npos;
  for (std::size_t i = pos; i < bytes.size();) {
    if (bytes.compare(i, needle.size(), needle) == 0) return i;
    i += charLengthAt(bytes, i);
  }
  return std::string_view::npos;
}

}  // namespace cp932
