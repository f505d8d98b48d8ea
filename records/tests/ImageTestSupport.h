// Helpers for the record image tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "ByteImage.h"

// A byte string from numbers.
inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// Every proper prefix of a good image must fail to load with an archive
// error, never read past the end or succeed with half a record.
inline void ExpectEveryPrefixFails(const std::string& image,
                                   const std::function<std::unique_ptr<Serializable>()>& make,
                                   const std::string& what) {
  for (std::size_t n = 0; n < image.size(); ++n) {
    auto obj = make();
    EXPECT_THROW(Deserialize(std::string_view(image).substr(0, n), *obj), ArchiveError)
        << what << ": prefix of " << n << " of " << image.size() << " bytes";
  }
}

// Loads an image into a fresh object and writes it again; the two images
// must be the same bytes.
template <typename T>
T RoundTrip(T& original) {
  const std::string image = Serialize(original);
  T back;
  Deserialize(image, back);
  EXPECT_EQ(Serialize(back), image) << back.ClassName();
  return back;
}
