// Assembles the request frames of one client connection from the bytes as
// they arrive: [4-byte total length][4-byte text length][text][block]. Bytes
// of a frame that is not complete yet, and of frames behind it, are kept, so
// pipelined requests come out one by one in the order they were sent.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct RequestFrame {
  std::string text;
  // The bytes behind the text up to the total length; none when the frame
  // ends with the text.
  std::optional<std::string> block;
};

class CRequestFrameReader {
 public:
  // A request carries at most one record (a patient with a long memo, a
  // template with its items) or a short list, a few hundred kilobytes at the
  // very most; record lists travel in answers, not requests. Far above that,
  // low enough that a stray header cannot make us hold hundreds of megabytes.
  static constexpr std::size_t kDefaultMaxFrame = 16u * 1024u * 1024u;
  static constexpr std::size_t kHeaderSize = 8;

  enum Result { kNeedMore, kFrame, kBroken };

  explicit CRequestFrameReader(std::size_t maxFrame = kDefaultMaxFrame) : m_maxFrame(maxFrame) {}

  void Append(const char* bytes, std::size_t count) { m_buffer.append(bytes, count); }
  void Append(const std::string& bytes) { m_buffer += bytes; }
  // Takes the next complete frame off the buffer. kBroken when the header
  // cannot belong to a frame (lengths that contradict each other or exceed
  // the limit); the connection then has to be closed.
  Result Next(RequestFrame& frame);
  std::size_t Buffered() const { return m_buffer.size(); }
  // The total length the next frame's header announces, when the header is
  // in and the length is one Next accepts; else 0.
  std::size_t AnnouncedFrameSize() const;
  void Clear() { m_buffer.clear(); }
  const std::string& Problem() const { return m_problem; }

 private:
  std::string m_buffer;
  std::size_t m_maxFrame;
  std::string m_problem;
};
