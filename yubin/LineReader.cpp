/*
 * Reads a file through its descriptor, whole or line by line, and takes stamps by which a changed
 * file can be told. Next searches the buffered bytes for an LF and calls Fill when none is left;
 * Fill moves the unfinished line to the front and appends another chunk. Lines are views into the
 * caller's buffer, so each holds only until the following call of Next. A failed read throws
 * FileError, an interrupted one is repeated.
 */
#include "LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Lookups usually need a few lines; whole-file readers grow to the largest.
constexpr std::size_t kFirstChunk = 8 * 1024;
constexpr std::size_t kLargestChunk = 512 * 1024;

FileStamp StampOf(const struct stat& st) {
  FileStamp s;
  s.exists = true;
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.mtimeSec = st.st_mtim.tv_sec;
  s.mtimeNsec = st.st_mtim.tv_nsec;
  return s;
}
}  // namespace

UniqueFd::~UniqueFd() { Close(); }

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    Close();
    m_fd = other.Release();
  }
  return *this;
}

int UniqueFd::Release() {
  const int fd = m_fd;
  m_fd = -1;
  return fd;
}

bool UniqueFd::Close() {
  if (m_fd < 0) return true;
  const int rc = ::close(m_fd);
  // Cleared even when close fails, so the destructor never closes a number that may by then belong
  // to another file.
  m_fd = -1;
  return rc == 0;
}

FileStamp FileStamp::OfPath(const std::string& path) {
  struct stat st;
  // Any failure, not just a missing file, gives the default stamp with exists false.
  if (::stat(path.c_str(), &st) != 0) return {};
  return StampOf(st);
}

FileStamp FileStamp::OfFd(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return {};
  return StampOf(st);
}

LineReader::LineReader(int fd, std::vector<char>& buffer, std::uint64_t offset)
    : m_fd(fd), m_buffer(buffer), m_bufferOffset(offset), m_chunk(kFirstChunk) {}

bool LineReader::Fill() {
  // Keep the unfinished line at the front and read behind it.
  if (m_pos > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_pos, m_length - m_pos);
    // Keeps m_bufferOffset + m_pos naming the same file byte across the move.
    m_bufferOffset += m_pos;
    m_length -= m_pos;
    m_pos = 0;
  }
  if (m_buffer.size() < m_length + m_chunk) m_buffer.resize(m_length + m_chunk);
  for (;;) {
    const ssize_t n = ::pread(m_fd, m_buffer.data() + m_length, m_chunk, static_cast<off_t>(m_bufferOffset + m_length));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(std::strerror(errno));
    }
    if (n == 0) {
      m_eof = true;
      return false;
    }
    m_length += static_cast<std::size_t>(n);
    m_chunk = std::min(m_chunk * 2, kLargestChunk);
    return true;
  }
}

bool LineReader::Next(std::string_view& line, std::uint64_t& lineOffset) {
  std::size_t searchFrom = m_pos;
  for (;;) {
    const void* hit =
        searchFrom < m_length ? std::memchr(m_buffer.data() + searchFrom, '\n', m_length - searchFrom) : nullptr;
    if (hit) {
      const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(hit) - m_buffer.data());
      std::size_t cut = end;
      // Without cut > m_pos, an empty line at the buffer's front would read the byte before the
      // buffer.
      if (cut > m_pos && m_buffer[cut - 1] == '\r') --cut;
      line = std::string_view(m_buffer.data() + m_pos, cut - m_pos);
      lineOffset = m_bufferOffset + m_pos;
      m_pos = end + 1;
      m_lastHadLineEnd = true;
      return true;
    }
    // Counted from m_pos because Fill moves the line: with m_pos 100 and m_length 130, the search
    // resumes at index 30, past bytes known to hold no LF.
    const std::size_t scanned = m_length - m_pos;
    if (m_eof || !Fill()) {
      // The last line may lack its line end.
      if (m_pos >= m_length) return false;
      // A CR at the very end stays in the line, since no LF follows it.
      line = std::string_view(m_buffer.data() + m_pos, m_length - m_pos);
      lineOffset = m_bufferOffset + m_pos;
      m_pos = m_length;
      m_lastHadLineEnd = false;
      return true;
    }
    searchFrom = m_pos + scanned;
  }
}

std::string ReadWholeFile(int fd) {
  std::string out;
  char chunk[64 * 1024];
  std::uint64_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(std::strerror(errno));
    }
    if (n == 0) return out;
    out.append(chunk, static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
}
