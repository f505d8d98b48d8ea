/*
 * Turns values into a flat byte buffer, or reads them back from one; the constructor picks the
 * direction and a call for the other direction throws ArchiveError. Both directions move through
 * buf_ by pos_, so fields must be read in exactly the order and with the widths they were written.
 * Strings and counts carry a length prefix that widens as the value grows, and the readers test
 * lengths against the bytes left before copying or reserving.
 */
#include "Archive.h"

#include <bit>
#include <cstring>

#include "Cp932.h"


// While storing, buf_ is larger than the data written so far, so its size is not the length of the
// archive.
Archive::Archive() : storing_(true) {
  // Room for a record's image without growing step by step.
  buf_.resize(kInitialBytes);
}

// Doubling keeps many small writes cheap, and the second term covers a single large one: size 100,
// pos_ 90 and n 200 give 290, not 200.
void Archive::grow(std::size_t n) {
  buf_.resize(std::max(buf_.size() * 2, pos_ + n));
}
Archive::Archive(std::string_view bytes) : storing_(false), buf_(bytes) {}

void Archive::fromLittle(const char* in, void* v, std::size_t n) {
  std::memcpy(v, in, n);
  // The archive's bytes are little-endian, so a big-endian machine has to reverse each value.
  if constexpr (std::endian::native == std::endian::big) {
    auto* p = static_cast<unsigned char*>(v);
    for (std::size_t i = 0; i < n / 2; ++i) std::swap(p[i], p[n - 1 - i]);
  }
}

void Archive::checkStoring() const {
  if (!storing_) throw ArchiveError(ArchiveError::BadMode, "archive is loading, not storing");
}

void Archive::checkLoading() const {
  if (storing_) throw ArchiveError(ArchiveError::BadMode, "archive is storing, not loading");
}

void Archive::Require(std::size_t n) const {
  // Subtracting from the size, instead of adding n to pos_, keeps a huge n from wrapping around
  // and passing.
  if (buf_.size() - pos_ < n)
    throw ArchiveError(ArchiveError::EndOfFile,
                       "unexpected end of archive: need " + std::to_string(n) + " bytes at offset " +
                           std::to_string(pos_) + ", " + std::to_string(buf_.size() - pos_) + " left");
}

void Archive::WriteBytes(const void* data, std::size_t n) {
  checkStoring();
  if (n > 0) std::memcpy(room(n), data, n);
}

void Archive::ReadBytes(void* data, std::size_t n) {
  checkLoading();
  Require(n);
  std::memcpy(data, buf_.data() + pos_, n);
  pos_ += n;
}

std::string Archive::ReadBytes(std::size_t n) {
  checkLoading();
  Require(n);
  std::string r = buf_.substr(pos_, n);
  pos_ += n;
  return r;
}

// The length takes one byte below 0xFF, two more below 0xFFFE and four more after that. A length
// of 0xFFFE already needs the longest form, because ReadString takes that 16-bit value as the
// wide-text marker.
void Archive::WriteString(std::string_view s) {
  if (!storing_) checkStoring();
  const std::uint64_t n = s.size();
  if (n < 0xFF) {
    *this << static_cast<std::uint8_t>(n);
  } else if (n < 0xFFFE) {
    *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(n);
  } else {
    *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
          << static_cast<std::uint32_t>(n);
  }
  if (!s.empty()) std::memcpy(room(s.size()), s.data(), s.size());
}

std::string Archive::ReadString() {
  checkLoading();
  bool wide = false;
  std::uint64_t n = 0;
  for (;;) {
    std::uint8_t b;
    *this >> b;
    if (b < 0xFF) { n = b; break; }
    std::uint16_t w;
    *this >> w;
    // After the marker the loop reads a fresh prefix that counts 16-bit units: FF FE FF 01 41 00
    // is the wide text "A".
    if (w == 0xFFFE) {
      // A UTF-16 text: its own length prefix follows the marker.
      if (wide) throw ArchiveError(ArchiveError::BadData, "repeated wide-text marker");
      wide = true;
      continue;
    }
    if (w < 0xFFFF) { n = w; break; }
    std::uint32_t d;
    *this >> d;
    if (d == 0xFFFFFFFFu) {
      std::uint64_t q;
      *this >> q;
      n = q;
    } else {
      n = d;
    }
    break;
  }
  if (!wide) {
    Require(n);
    std::string text = ReadBytes(static_cast<std::size_t>(n));
    if (!cp932::isValidUtf8(text))
      throw ArchiveError(ArchiveError::BadText,
                         "text at offset " + std::to_string(pos_ - text.size()) + " is not valid UTF-8");
    return text;
  }
  // Comparing with half the remaining bytes avoids overflow in n * 2; the impossible size makes
  // Require throw its end-of-file error.
  if (n > (buf_.size() - pos_) / 2) Require(static_cast<std::size_t>(-1));
  std::string raw = ReadBytes(static_cast<std::size_t>(n * 2));
  // UTF-16LE to UTF-8.
  std::string out;
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    std::uint32_t cp = static_cast<unsigned char>(raw[i]) | (static_cast<unsigned char>(raw[i + 1]) << 8);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < raw.size()) {
      std::uint32_t lo = static_cast<unsigned char>(raw[i + 2]) | (static_cast<unsigned char>(raw[i + 3]) << 8);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        // A surrogate pair becomes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      }
    }
    if (cp >= 0xD800 && cp <= 0xDFFF)
      throw ArchiveError(ArchiveError::BadText, "a wide text holds a lone surrogate");
    cp932::appendUtf8(out, cp);
  }
  return out;
}

void Archive::WriteCount(std::uint64_t n) {
  if (n < 0xFFFF) {
    *this << static_cast<std::uint16_t>(n);
  } else {
    *this << static_cast<std::uint16_t>(0xFFFF) << static_cast<std::uint32_t>(n);
  }
}

std::uint32_t Archive::ReadCount(std::size_t minElementBytes) {
  std::uint16_t w;
  *this >> w;
  std::uint32_t n = w;
  if (w == 0xFFFF) *this >> n;
  // The 64-bit product cannot overflow, and a corrupt count is refused before a caller reserves
  // memory for it.
  if (minElementBytes > 0 && static_cast<std::uint64_t>(n) * minElementBytes > remaining())
    throw ArchiveError(ArchiveError::BadData, "count " + std::to_string(n) + " exceeds the " +
                                                  std::to_string(remaining()) + " bytes left");
  return n;
}

void Archive::WriteStringArray(const std::vector<std::string>& v) {
  WriteCount(v.size());
  for (const auto& s : v) WriteString(s);
}

std::vector<std::string> Archive::ReadStringArray() {
  // Even an empty string takes one length byte, hence a minimum of 1.
  const std::uint32_t n = ReadCount(1);
  std::vector<std::string> v;
  v.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) v.push_back(ReadString());
  return v;
}

void Archive::WriteDate(std::int32_t status, double value) { *this << status << value; }

void Archive::ReadDate(std::int32_t& status, double& value) { *this >> status >> value; }
