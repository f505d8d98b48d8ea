#include "ListText.h"

#include <algorithm>
#include <cstring>

#include "Cp932.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCatchAllUtf8 = "以下に掲載がない場合";

bool IsControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// The first control byte other than a tab. The whole list passes through
// here, so eight bytes are tested at a time and a word with a byte below
// 0x20 or equal to 0x7F is looked at byte by byte.
std::size_t FirstControl(std::string_view s) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    const std::uint64_t below20 = (word - kOnes * 0x20) & ~word & kHighs;
    const std::uint64_t del = word ^ (kOnes * 0x7F);
    const std::uint64_t is7F = (del - kOnes) & ~del & kHighs;
    if ((below20 | is7F) == 0) continue;
    for (std::size_t k = i; k < i + 8; ++k)
      if (IsControl(static_cast<unsigned char>(s[k]))) return k;
  }
  for (; i < s.size(); ++i)
    if (IsControl(static_cast<unsigned char>(s[i]))) return i;
  return std::string_view::npos;
}

bool AllAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A line that the end of the file cut may end inside a UTF-8 character:
// without that unfinished character.
std::string_view WithoutCutUtf8Character(std::string_view line) {
  std::size_t i = line.size();
  std::size_t continuation = 0;
  while (i > 0 && continuation < 3 && (static_cast<unsigned char>(line[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++continuation;
  }
  if (i == 0 || (static_cast<unsigned char>(line[i - 1]) & 0xC0) != 0xC0) return line;
  const auto lead = static_cast<unsigned char>(line[i - 1]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  return continuation + 1 < length ? line.substr(0, i - 1) : line;
}

}  // namespace

const ListText& ListText::For(ListEncoding encoding) {
  static const ListText cp932Text(ListEncoding::Cp932);
  static const ListText utf8Text(ListEncoding::Utf8);
  return encoding == ListEncoding::Utf8 ? utf8Text : cp932Text;
}

ListText::ListText(ListEncoding encoding) : m_encoding(encoding), m_catchAll(FromUtf8(kCatchAllUtf8)) {}

std::string ListText::FromUtf8(std::string_view utf8) const {
  return m_encoding == ListEncoding::Utf8 ? std::string(utf8) : cp932::fromUtf8(utf8);
}

std::string ListText::ToUtf8(std::string_view text) const {
  return m_encoding == ListEncoding::Utf8 ? std::string(text) : cp932::toUtf8(text);
}

std::string ListText::ToCp932(std::string_view text) const {
  return m_encoding == ListEncoding::Utf8 ? cp932::fromUtf8(text) : std::string(text);
}

bool ListText::Contains(std::string_view text, std::string_view needle) const {
  // A UTF-8 character never starts inside another, so a plain search will do.
  if (m_encoding == ListEncoding::Utf8) return text.find(needle) != std::string_view::npos;
  return cp932::find(text, needle) != std::string_view::npos;
}

std::string_view ListText::FirstChars(std::string_view text, std::size_t n) const {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n && pos < text.size(); ++i)
    pos += m_encoding == ListEncoding::Utf8 ? cp932::utf8CharLengthAt(text, pos) : cp932::charLengthAt(text, pos);
  return text.substr(0, pos);
}

std::size_t ListText::FirstInvalid(std::string_view line) const {
  // Neither encoding has a control byte inside a character, so one scan
  // for them serves both.
  const std::size_t control = FirstControl(line);
  const std::string_view before = line.substr(0, control);
  std::size_t invalid = std::string_view::npos;
  if (m_encoding == ListEncoding::Cp932) {
    invalid = cp932::firstInvalid(before);
  } else {
    for (std::size_t i = 0; i < before.size();) {
      if (static_cast<unsigned char>(before[i]) < 0x80) {
        ++i;
        continue;
      }
      const std::size_t n = cp932::utf8CharLengthAt(before, i);
      if (n == 1) {
        invalid = i;
        break;
      }
      i += n;
    }
  }
  return invalid != std::string_view::npos ? invalid : control;
}

ListEncoding DetectListEncoding(int fd, std::vector<char>& buffer) {
  LineReader reader(fd, buffer, 0);
  std::string_view line;
  std::uint64_t offset = 0;
  while (reader.Next(line, offset)) {
    if (offset == 0 && line.starts_with(kByteOrderMark)) return ListEncoding::Utf8;
    if (AllAscii(line)) continue;
    if (!reader.LastHadLineEnd()) line = WithoutCutUtf8Character(line);
    return cp932::isValidUtf8(line) ? ListEncoding::Utf8 : ListEncoding::Cp932;
  }
  return ListEncoding::Cp932;
}

bool ListLines::Next(std::string_view& line, std::uint64_t& lineOffset) {
  if (!m_reader.Next(line, lineOffset)) return false;
  if (lineOffset == 0 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  return true;
}
