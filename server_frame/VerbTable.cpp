/*
 * Turns the text and data block of a request into values for verb handlers and builds the bytes of
 * the answer. A handler gets its arguments from CVerbContext, takes the block apart with the Block
 * functions and fills its result with the Body functions. Input that does not fit is reported by
 * exception, so a handler needs no checks of its own for missing arguments or short blocks.
 */
#include "VerbTable.h"

#include <algorithm>
#include <cstdio>

#include "Archive.h"
#include "ByteImage.h"
#include "ClientSocket.h"
#include "DataItem.h"

std::vector<std::string> SplitCommandTokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = text.find(' ', start);
    if (space == std::string::npos) {
      tokens.push_back(text.substr(start));
      return tokens;
    }
    tokens.push_back(text.substr(start, space - start));
    start = space + 1;
  }
}

std::size_t CountCommandTokens(const std::string& text) {
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
}

std::string BuildAnswer(bool ok, int code, const std::string& text, const std::string& body) {
  char head[16];
  // Only the low byte of the code is sent: 0x128 goes out as "0028". With the space, the 20-byte
  // echo and the length, the head is 7 + 1 + 20 + 4 = 32 bytes.
  std::snprintf(head, sizeof head, ok ? "OK %04X" : "NG %04X", static_cast<unsigned>(code) & 0xFFu);
  std::string answer;
  answer.reserve(32 + body.size());
  answer = head;
  answer += ' ';
  answer += CClientSocket::MakeEcho(text);
  answer += IntToBytes(static_cast<int>(body.size()));
  answer += body;
  return answer;
}

namespace {
const std::string& NeedBlock(const std::string* block) {
  if (!block) throw CMalformedRequest("the request has no data block");
  return *block;
}
std::size_t NeedLength(const std::string& block, std::size_t offset) {
  if (block.size() < offset + 4) throw CMalformedRequest("the data block ends inside a length field");
  const int n = BytesToInt(block, offset);
  // A negative length is refused before the cast would make it huge. The subtraction cannot wrap,
  // since the line above made sure of offset + 4 bytes; a 10-byte block at offset 0 allows lengths
  // up to 6.
  if (n < 0 || static_cast<std::size_t>(n) > block.size() - offset - 4)
    throw CMalformedRequest("a length field runs past the end of the data block");
  return static_cast<std::size_t>(n);
}
}  // namespace

std::string BlockPrefixedImage(const std::string* block) {
  const std::string& b = NeedBlock(block);
  if (b.size() < 4) throw CMalformedRequest("the data block has no length field");
  return b.substr(4);
}

std::string BlockFirstSegment(const std::string* block) {
  const std::string& b = NeedBlock(block);
  if (b.size() < 4) throw CMalformedRequest("the data block has no length field");
  const int n = BytesToInt(b, 0);
  if (n < 1) throw CMalformedRequest("the data block has no segment");
  // substr stops at the end of the block: a length of 10 with 6 bytes left gives those 6.
  return b.substr(4, static_cast<std::size_t>(n));
}

std::string BlockWhole(const std::string* block) { return NeedBlock(block); }

void BlockTwoParts(const std::string* block, std::string& part1, std::string& part2) {
  const std::string& b = NeedBlock(block);
  const std::size_t n = NeedLength(b, 0);
  part1 = b.substr(4, n);
  // With n = 3, part 1 is bytes 4 to 6, the second length bytes 7 to 10, and part 2 starts at 11.
  // When this throws, part1 has already been set.
  if (b.size() < n + 8) throw CMalformedRequest("the data block has no second part");
  part2 = b.substr(n + 8);
}

void LoadRecordImage(std::string_view image, Serializable& record) {
  try {
    Deserialize(image, record);
  } catch (const ArchiveError& e) {
    if (e.cause() == ArchiveError::BadText) throw CRequestRefused(CRequestRefused::kInvalidText, e.what());
    throw CMalformedRequest(std::string("the record image does not load: ") + e.what());
  }
}

std::string BodyNumber(int value) { return IntToBytes(value); }

std::string BodyRecord(Serializable& record) { return SerializeCounted(record); }

std::string BodyCounted(const std::string& bytes) { return IntToBytes(static_cast<int>(bytes.size())) + bytes; }

const std::string& CVerbContext::Arg(std::size_t i) const {
  // Naming the verb needs at least one token, which SplitCommandTokens gives even for an empty
  // text.
  if (i >= m_tokens.size())
    throw CMalformedRequest("the request lacks argument " + std::to_string(i) + " of " + m_tokens[0]);
  return m_tokens[i];
}

int CVerbContext::IntArg(std::size_t i) const { return LeadingInt(Arg(i)); }

std::string CVerbContext::ArgToEnd(std::size_t i) const {
  std::string text = Arg(i);
  // Tokens were cut at every single space, so one space before each restores the text exactly; an
  // empty token brings back a double space.
  for (std::size_t k = i + 1; k < m_tokens.size(); ++k) text += " " + m_tokens[k];
  return text;
}
