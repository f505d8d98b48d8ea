// Reading the postal-code list: an owned file descriptor, the stamp that
// tells whether a file was replaced, and a line reader that starts at any
// byte offset and reports where each line begins.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A failure of the file layer (reading, writing, renaming).
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : m_fd(fd) {}
  ~UniqueFd();
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;

  int Get() const { return m_fd; }
  bool IsOpen() const { return m_fd >= 0; }
  int Release();
  // Closes and reports whether the close succeeded (a write may fail only here).
  bool Close();

 private:
  int m_fd = -1;
};

// Identity of a file as far as a reader can tell it was replaced or
// rewritten: device, inode, size and modification time to the nanosecond.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t mtimeSec = 0;
  std::int64_t mtimeNsec = 0;

  static FileStamp OfPath(const std::string& path);
  static FileStamp OfFd(int fd);
  bool operator==(const FileStamp&) const = default;
};

// Lines as a text-mode reader gives them: without the LF that ends them and
// without a CR right before that LF. Reads with pread, so several readers
// may share one descriptor; the buffer belongs to the caller and is reused.
class LineReader {
 public:
  LineReader(int fd, std::vector<char>& buffer, std::uint64_t offset);
  // False at the end of the file; throws FileError when reading fails.
  bool Next(std::string_view& line, std::uint64_t& lineOffset);
  // Whether the line Next gave last ended with an LF (only the file's last
  // line may lack one).
  bool LastHadLineEnd() const { return m_lastHadLineEnd; }

 private:
  bool Fill();

  int m_fd;
  std::vector<char>& m_buffer;
  std::uint64_t m_bufferOffset;  // file offset of m_buffer[0]
  std::size_t m_pos = 0;
  std::size_t m_length = 0;
  std::size_t m_chunk;
  bool m_eof = false;
  bool m_lastHadLineEnd = false;
};

// The whole file; throws FileError when reading fails.
std::string ReadWholeFile(int fd);
