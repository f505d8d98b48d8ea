// Assembles the request frames of one client connection from the bytes as
// they arrive: [4-byte total length][4-byte text length][text][block]. Bytes
// of a frame that is not complete yet, and of frames behind it, are kept, so
// pipelined requests come out one by one in the order they were sent.
//
// The connection receives straight into the reader's buffer: Space hands out
// room at the end of what is held and Commit takes what was received into it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
  // Room kept while nothing is held; a larger buffer, made for a large
  // frame, is given back once it is empty.
  static constexpr std::size_t kKeptRoom = 64 * 1024;

  enum Result { kNeedMore, kFrame, kBroken };

  explicit CRequestFrameReader(std::size_t maxFrame = kDefaultMaxFrame) : m_maxFrame(maxFrame) {}

  void Append(const char* bytes, std::size_t count);
  void Append(const std::string& bytes) { Append(bytes.data(), bytes.size()); }
  // Room for count more bytes behind those held; valid until the next call
  // of any other member.
  char* Space(std::size_t count);
  // The first count bytes of the room Space gave are received bytes now.
  void Commit(std::size_t count);
  // Takes the next complete frame off the buffer. kBroken when the header
  // cannot belong to a frame (lengths that contradict each other or exceed
  // the limit); the connection then has to be closed.
  Result Next(RequestFrame& frame);
  std::size_t Buffered() const { return m_end - m_begin; }
  // The total length the next frame's header announces, when the header is
  // in and the length is one Next accepts; else 0.
  std::size_t AnnouncedFrameSize() const;
  void Clear();
  const std::string& Problem() const { return m_problem; }

 private:
  std::string_view Held() const { return {m_data.get() + m_begin, Buffered()}; }

  // Received bytes at [m_begin, m_end) of m_capacity; not zero-filled.
  std::unique_ptr<char[]> m_data;
  std::size_t m_capacity = 0;
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  std::size_t m_maxFrame;
  std::string m_problem;
};
