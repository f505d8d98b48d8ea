// Counts inside record images are 32-bit little-endian numbers. A count read
// from outside input is checked against the bytes left before anything is
// allocated or looped over, so a damaged image fails as an archive error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Archive.h"

// Reads a 32-bit count whose elements take at least minElementBytes each.
// Throws ArchiveError when the count is negative or cannot fit in what is left.
inline std::int32_t ReadImageCount(Archive& ar, std::size_t minElementBytes) {
  std::int32_t n = 0;
  ar >> n;
  if (n < 0)
    throw ArchiveError(ArchiveError::BadData, "negative count " + std::to_string(n) + " in image");
  if (static_cast<std::uint64_t>(n) * minElementBytes > ar.remaining())
    throw ArchiveError(ArchiveError::BadData, "count " + std::to_string(n) + " exceeds the " +
                                                  std::to_string(ar.remaining()) + " bytes left");
  return n;
}

// Writes a container size as a 32-bit count.
inline void WriteImageCount(Archive& ar, std::size_t n) { ar << static_cast<std::int32_t>(n); }
