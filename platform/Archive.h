// Byte images of records: little-endian numbers and the length prefixes of
// texts and counts that the suite's record images have always used.
//
// A loading archive checks every length and count against the bytes that are
// left and throws ArchiveError instead of reading past the end or allocating
// from a count it cannot trust.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class ArchiveError : public std::runtime_error {
 public:
  // BadText: a text that is not valid UTF-8 (or a UTF-16 text with a lone
  // surrogate); the images hold UTF-8 and a reader passes on no other text.
  enum Cause { EndOfFile, BadData, BadMode, BadText };
  ArchiveError(Cause cause, const std::string& what) : std::runtime_error(what), cause_(cause) {}
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};

class Archive {
 public:
  // What a storing archive holds room for at first.
  static constexpr std::size_t kInitialBytes = 1024;
  // A storing archive on an empty buffer.
  Archive();
  // A loading archive over a copy of the given bytes.
  explicit Archive(std::string_view bytes);

  bool IsStoring() const { return storing_; }
  bool IsLoading() const { return !storing_; }

  // The bytes written so far (storing) or the whole image (loading).
  const std::string& buffer() const {
    if (storing_) buf_.resize(pos_);
    return buf_;
  }
  // The bytes written, handed over; the archive is empty after.
  std::string TakeBuffer() {
    buffer();
    pos_ = 0;
    return std::move(buf_);
  }
  // The bytes written (storing) or read (loading) so far.
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return storing_ ? 0 : buf_.size() - pos_; }

  // Raw bytes.
  void WriteBytes(const void* data, std::size_t n);
  void ReadBytes(void* data, std::size_t n);
  std::string ReadBytes(std::size_t n);

  // Numbers, little-endian.
  Archive& operator<<(std::int8_t v) { return put(v); }
  Archive& operator<<(std::uint8_t v) { return put(v); }
  Archive& operator<<(std::int16_t v) { return put(v); }
  Archive& operator<<(std::uint16_t v) { return put(v); }
  Archive& operator<<(std::int32_t v) { return put(v); }
  Archive& operator<<(std::uint32_t v) { return put(v); }
  Archive& operator<<(std::int64_t v) { return put(v); }
  Archive& operator<<(std::uint64_t v) { return put(v); }
  Archive& operator<<(float v) { return put(v); }
  Archive& operator<<(double v) { return put(v); }
  Archive& operator>>(std::int8_t& v) { return get(v); }
  Archive& operator>>(std::uint8_t& v) { return get(v); }
  Archive& operator>>(std::int16_t& v) { return get(v); }
  Archive& operator>>(std::uint16_t& v) { return get(v); }
  Archive& operator>>(std::int32_t& v) { return get(v); }
  Archive& operator>>(std::uint32_t& v) { return get(v); }
  Archive& operator>>(std::int64_t& v) { return get(v); }
  Archive& operator>>(std::uint64_t& v) { return get(v); }
  Archive& operator>>(float& v) { return get(v); }
  Archive& operator>>(double& v) { return get(v); }

  // Texts: the bytes behind a length prefix (1 byte below 255; 0xFF and a
  // 16-bit length below 0xFFFE; 0xFF 0xFFFF and a 32-bit length above). The
  // reader refuses a text that is not valid UTF-8 (BadText).
  Archive& operator<<(const std::string& s) { WriteString(s); return *this; }
  Archive& operator<<(const char* s) { WriteString(s); return *this; }
  Archive& operator>>(std::string& s) { s = ReadString(); return *this; }
  void WriteString(std::string_view s);
  std::string ReadString();

  // Element counts (16-bit, 0xFFFF and a 32-bit count above). The reader
  // refuses a count whose elements, at minElementBytes each, cannot fit in
  // what is left.
  void WriteCount(std::uint64_t n);
  std::uint32_t ReadCount(std::size_t minElementBytes = 1);

  // A list of texts: the count, then each text.
  void WriteStringArray(const std::vector<std::string>& v);
  std::vector<std::string> ReadStringArray();

  // The image of a date value: a 32-bit status, then the double.
  void WriteDate(std::int32_t status, double value);
  void ReadDate(std::int32_t& status, double& value);

  // Throws EndOfFile unless n bytes are left.
  void Require(std::size_t n) const;

 private:
  template <typename T>
  Archive& put(T v) {
    if (!storing_) checkStoring();
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
    std::memcpy(room(sizeof(T)), b, sizeof(T));
    return *this;
  }
  template <typename T>
  Archive& get(T& v) {
    checkLoading();
    Require(sizeof(T));
    fromLittle(buf_.data() + pos_, &v, sizeof(T));
    pos_ += sizeof(T);
    return *this;
  }
  static void fromLittle(const char* in, void* v, std::size_t n);
  // Where the next n bytes of a storing archive go; they count as written.
  // The buffer runs ahead of what is written, so that writing a number is
  // a copy and not an append with its checks each time.
  char* room(std::size_t n) {
    if (buf_.size() - pos_ < n) grow(n);
    char* at = buf_.data() + pos_;
    pos_ += n;
    return at;
  }
  void grow(std::size_t n);
  void checkStoring() const;
  void checkLoading() const;

  bool storing_;
  // Storing: the bytes written are the first pos_; buffer() cuts the rest.
  mutable std::string buf_;
  std::size_t pos_ = 0;
};
