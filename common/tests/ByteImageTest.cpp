/*
 * Checks the byte image that Serialize makes of an object and Deserialize reads back, and the
 * conversions between an int and its four bytes, low byte first. Two small Serializable types
 * serve as samples, one with a number and a text, one with no data.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ByteImage.h"

namespace {
struct Note : Serializable {
  std::int32_t id = 0;
  std::string text;
  void Serialize(Archive& ar) override {
    if (ar.IsStoring()) ar << id << text;
    else ar >> id >> text;
  }
  const char* ClassName() const override { return "Note"; }
};
struct Nothing : Serializable {
  void Serialize(Archive&) override {}
  const char* ClassName() const override { return "Nothing"; }
};
}  // namespace

TEST(ByteImage, RoundTripAndExactBytes) {
  Note n;
  n.id = 7;
  n.text = std::string(600, 'r');  // longer than the first block
  const std::string image = Serialize(n);
  ASSERT_EQ(image.size(), 4u + 3u + 600u);
  // The length prefix is FF followed by 0x0258, low byte first, which is 600. The explicit 7 keeps
  // the zero bytes that would otherwise end the literal.
  EXPECT_EQ(image.substr(0, 7), std::string("\x07\x00\x00\x00\xFF\x58\x02", 7));
  Note back;
  Deserialize(image, back);
  EXPECT_EQ(back.id, 7);
  EXPECT_EQ(back.text, n.text);
}

TEST(ByteImage, EmptyImagesAndEndOfData) {
  Nothing nothing;
  EXPECT_EQ(Serialize(nothing), "");
  Note n;
  EXPECT_THROW(Deserialize("", n), ArchiveError);
  // The length byte announces 9 characters but three follow, so reading the text runs past the
  // end.
  EXPECT_THROW(Deserialize(std::string("\x01\x00\x00\x00\x09" "abc", 8), n), ArchiveError);
}

TEST(ByteImage, BytesToIntTable) {
  struct Case { std::string bytes; std::size_t offset; int expect; };
  const Case cases[] = {
      {std::string("\x01\x02\x03\x04", 4), 0, 0x04030201},
      {std::string("\xFF\xFF\xFF\xFF", 4), 0, -1},
      {std::string("\x00\x00\x34\x12", 4), 2, 0x1234},
      {std::string("\x01\x02", 2), 2, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(BytesToInt(c.bytes, c.offset), c.expect) << c.offset;
  // Offset 2 in two bytes is exactly the end and gives 0 in the table; offset 3 lies beyond it and
  // throws.
  EXPECT_THROW(BytesToInt(std::string("\x01\x02", 2), 3), std::out_of_range);
  EXPECT_EQ(IntToBytes(0x04030201), std::string("\x01\x02\x03\x04", 4));
  EXPECT_EQ(BytesToInt(IntToBytes(-123456), 0), -123456);
}
