/*
 * Turns a stream of bytes into length-prefixed frames over one growable buffer, whose unread bytes
 * lie at [m_begin, m_end). Bytes come in through Space followed by Commit, or through Append,
 * which does both; Next copies a complete frame out and moves m_begin past it. When the last held
 * byte is taken, both offsets return to 0 and filling starts at the front again.
 */
#include "RequestFrameReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ByteImage.h"

void CRequestFrameReader::Append(const char* bytes, std::size_t count) {
  if (count == 0) return;
  std::memcpy(Space(count), bytes, count);
  Commit(count);
}

char* CRequestFrameReader::Space(std::size_t count) {
  // Commit keeps m_end within m_capacity, so this unsigned subtraction cannot wrap.
  if (m_capacity - m_end >= count) return m_data.get() + m_end;
  const std::size_t held = Buffered();
  if (m_capacity - held >= count) {
    // Enough room once the held bytes move to the front.
    std::memmove(m_data.get(), m_data.get() + m_begin, held);
  } else {
    // Grows by half at least, so that bytes added a few at a time are not
    // copied over and over.
    const std::size_t capacity = std::max({held + count, m_capacity + m_capacity / 2, kKeptRoom});
    // With 60000 bytes held in 65536, a call for 10000 more allocates max(70000, 98304, 65536) =
    // 98304.
    std::unique_ptr<char[]> data(new char[capacity]);
    if (held > 0) std::memcpy(data.get(), m_data.get() + m_begin, held);
    m_data = std::move(data);
    m_capacity = capacity;
  }
  m_begin = 0;
  m_end = held;
  return m_data.get() + m_end;
}

void CRequestFrameReader::Commit(std::size_t count) { m_end += std::min(count, m_capacity - m_end); }

void CRequestFrameReader::Clear() {
  m_begin = m_end = 0;
  if (m_capacity > kKeptRoom) {
    m_data.reset();
    m_capacity = 0;
  }
}

std::size_t CRequestFrameReader::AnnouncedFrameSize() const {
  if (Buffered() < kHeaderSize) return 0;
  const std::int64_t total = BytesToInt(Held(), 0);
  // Totals below 8, negative ones included, drop out before the cast to unsigned.
  if (total < static_cast<std::int64_t>(kHeaderSize) || static_cast<std::uint64_t>(total) > m_maxFrame) return 0;
  return static_cast<std::size_t>(total);
}

CRequestFrameReader::Result CRequestFrameReader::Next(RequestFrame& frame) {
  if (Buffered() < kHeaderSize) return kNeedMore;
  const std::string_view held = Held();
  const std::int64_t total = BytesToInt(held, 0);
  const std::int64_t textLength = BytesToInt(held, 4);
  if (total < static_cast<std::int64_t>(kHeaderSize) || textLength < 0 ||
      textLength > total - static_cast<std::int64_t>(kHeaderSize)) {
    m_problem = "frame lengths do not fit: total " + std::to_string(total) + ", text " + std::to_string(textLength);
    return kBroken;
  }
  if (static_cast<std::uint64_t>(total) > m_maxFrame) {
    m_problem = "frame of " + std::to_string(total) + " bytes exceeds the limit";
    return kBroken;
  }
  const auto totalSize = static_cast<std::size_t>(total);
  // Nothing is consumed yet: the next call reads the same header again.
  if (held.size() < totalSize) return kNeedMore;
  const auto textSize = static_cast<std::size_t>(textLength);
  // With total 20 and text length 5, the text is bytes 8 to 12 and the block the 7 bytes from 13
  // on.
  frame.text.assign(held.substr(kHeaderSize, textSize));
  if (kHeaderSize + textSize < totalSize)
    frame.block.emplace(held.substr(kHeaderSize + textSize, totalSize - kHeaderSize - textSize));
  else
    frame.block.reset();
  m_begin += totalSize;
  if (m_begin == m_end) Clear();
  return kFrame;
}
