#include "RequestFrameReader.h"

#include "ByteImage.h"

#include <cstdint>

std::size_t CRequestFrameReader::AnnouncedFrameSize() const {
  if (m_buffer.size() < kHeaderSize) return 0;
  const std::int64_t total = BytesToInt(m_buffer, 0);
  if (total < static_cast<std::int64_t>(kHeaderSize) || static_cast<std::uint64_t>(total) > m_maxFrame) return 0;
  return static_cast<std::size_t>(total);
}

CRequestFrameReader::Result CRequestFrameReader::Next(RequestFrame& frame) {
  if (m_buffer.size() < kHeaderSize) return kNeedMore;
  const std::int64_t total = BytesToInt(m_buffer, 0);
  const std::int64_t textLength = BytesToInt(m_buffer, 4);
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
  if (m_buffer.size() < totalSize) return kNeedMore;
  const auto textSize = static_cast<std::size_t>(textLength);
  frame.text.assign(m_buffer, kHeaderSize, textSize);
  if (kHeaderSize + textSize < totalSize)
    frame.block = m_buffer.substr(kHeaderSize + textSize, totalSize - kHeaderSize - textSize);
  else
    frame.block.reset();
  m_buffer.erase(0, totalSize);
  return kFrame;
}
