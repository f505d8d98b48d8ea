// The text of the postal-code list. Japan Post publishes it in code page 932,
// but a list saved again by another program may be UTF-8, with or without a
// byte-order mark. The readers work on the list's bytes as they lie on disk,
// so what they look for is first put into the list's own encoding and what
// they hand back is converted to UTF-8. The municipality table and the index
// files hold code page 932 whatever the list's encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LineReader.h"

enum class ListEncoding { Cp932, Utf8 };

class ListText {
 public:
  // The one object per encoding.
  static const ListText& For(ListEncoding encoding);

  ListEncoding Encoding() const { return m_encoding; }
  std::string FromUtf8(std::string_view utf8) const;
  std::string ToUtf8(std::string_view text) const;
  // Code page 932, as the municipality table holds names.
  std::string ToCp932(std::string_view text) const;
  // The town-area text of a municipality's catch-all line.
  std::string_view CatchAllPhrase() const { return m_catchAll; }
  // Whether needle stands in text at the start of a character.
  bool Contains(std::string_view text, std::string_view needle) const;
  // The first n characters of text.
  std::string_view FirstChars(std::string_view text, std::size_t n) const;
  // Position of the first byte that is no character of the encoding, or a
  // control byte other than a tab; npos when there is none.
  std::size_t FirstInvalid(std::string_view line) const;

  ListText(const ListText&) = delete;
  ListText& operator=(const ListText&) = delete;

 private:
  explicit ListText(ListEncoding encoding);

  ListEncoding m_encoding;
  std::string m_catchAll;
};

// The encoding of a list: UTF-8 when it begins with a byte-order mark or
// when its first line holding a byte above 0x7F is valid UTF-8, else code
// page 932. Japanese text in code page 932 is practically never valid UTF-8,
// and deciding on one line lets a broken byte further on be named as a broken
// line of the list's own encoding. Throws FileError.
ListEncoding DetectListEncoding(int fd, std::vector<char>& buffer);

// The list's lines as LineReader gives them, without the byte-order mark
// that may stand before the first line.
class ListLines {
 public:
  ListLines(int fd, std::vector<char>& buffer, std::uint64_t offset) : m_reader(fd, buffer, offset) {}
  bool Next(std::string_view& line, std::uint64_t& lineOffset);
  bool LastHadLineEnd() const { return m_reader.LastHadLineEnd(); }

 private:
  LineReader m_reader;
};
