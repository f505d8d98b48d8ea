/*
 * Pins the byte image that Archive writes and its behaviour on reading that image back. A
 * default-constructed Archive collects bytes in buffer(); a second one built from those bytes
 * reads them in the same order, and remaining() reaching zero shows that nothing was left over.
 * Other cases feed hand-made images, cut short or with false lengths, and expect ArchiveError. The
 * expected byte strings are the file format itself, so changing one means that existing data no
 * longer reads.
 */
#include "Archive.h"

#include <gtest/gtest.h>

namespace {
// Leaves just the length prefix: the text is the last thing written, so dropping n bytes from the
// end removes it whole.
std::string prefixOf(std::size_t n) {
  Archive ar;
  ar.WriteString(std::string(n, 'x'));
  return ar.buffer().substr(0, ar.buffer().size() - n);
}
}  // namespace

TEST(Archive, NumbersAreLittleEndian) {
  Archive ar;
  ar << std::int32_t(0x04030201) << std::int16_t(-2) << std::uint8_t(7) << double(1.5) << float(2.0f);
  // The length 19 (4+2+1+8+4) is given because the image holds zero bytes, at which a plain
  // literal would end.
  EXPECT_EQ(ar.buffer(), std::string("\x01\x02\x03\x04\xFE\xFF\x07\x00\x00\x00\x00\x00\x00\xF8\x3F\x00\x00\x00\x40", 19));
  Archive in(ar.buffer());
  std::int32_t i; std::int16_t s; std::uint8_t b; double d; float f;
  in >> i >> s >> b >> d >> f;
  EXPECT_EQ(i, 0x04030201);
  EXPECT_EQ(s, -2);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(d, 1.5);
  EXPECT_EQ(f, 2.0f);
  EXPECT_EQ(in.remaining(), 0u);
}

TEST(Archive, TextLengthPrefixesAtTheBoundaries) {
  struct Case { std::size_t length; std::string prefix; };
  // A length up to 254 takes one byte; 0xFF announces a 16-bit length and 0xFF 0xFFFF a 32-bit
  // one. 65534 is 0xFFFE, which after 0xFF would read as the wide text marker, so the 32-bit form
  // starts there and not at 65535.
  const Case cases[] = {
      {0, std::string("\x00", 1)},
      {254, "\xFE"},
      {255, std::string("\xFF\xFF\x00", 3)},
      {65533, "\xFF\xFD\xFF"},
      {65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
      {65535, std::string("\xFF\xFF\xFF\xFF\xFF\x00\x00", 7)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(prefixOf(c.length), c.prefix) << c.length;
    Archive out;
    out.WriteString(std::string(c.length, 'q'));
    Archive in(out.buffer());
    EXPECT_EQ(in.ReadString().size(), c.length) << c.length;
    EXPECT_EQ(in.remaining(), 0u);
  }
}

TEST(Archive, ReadsWideTextMarker) {
  // 0xFF 0xFFFE marks a UTF-16 text whose own length prefix follows.
  const std::string image("\xFF\xFE\xFF\x02\xB1\x30\x42\x00", 8);
  Archive in(image);
  // The prefix 2 counts UTF-16 units, not bytes: B1 30 is U+30B1 and 42 00 is U+0042, and the
  // result comes out as UTF-8.
  EXPECT_EQ(in.ReadString(), "ケB");
}

TEST(Archive, CountsAndStringArrays) {
  Archive small;
  // Counts have no wide marker to avoid, so 0xFFFE still fits the 16-bit form, unlike a text
  // length of the same value.
  small.WriteCount(0xFFFE);
  EXPECT_EQ(small.buffer(), "\xFE\xFF");
  Archive big;
  big.WriteCount(0x10000);
  EXPECT_EQ(big.buffer(), std::string("\xFF\xFF\x00\x00\x01\x00", 6));

  Archive ar;
  ar.WriteStringArray({"a", "", "ソ"});
  // The literal is split after \x01 because a hex escape would take the following "a" as a further
  // digit.
  EXPECT_EQ(ar.buffer(), std::string("\x03\x00\x01" "a" "\x00\x03" "\xE3\x82\xBD", 9));
  Archive in(ar.buffer());
  EXPECT_EQ(in.ReadStringArray(), (std::vector<std::string>{"a", "", "ソ"}));
}

TEST(Archive, DateImageIsStatusThenDouble) {
  Archive ar;
  ar.WriteDate(0, 2.0);
  EXPECT_EQ(ar.buffer(), std::string("\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x40", 12));
  Archive in(ar.buffer());
  std::int32_t st; double v;
  in.ReadDate(st, v);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(v, 2.0);
}

TEST(Archive, TruncatedOrLyingImagesRaiseArchiveErrors) {
  struct Case { const char* name; std::string image; int what; };
  // what: 0 string, 1 int32, 2 string array, 3 count with 8-byte elements
  const Case cases[] = {
      {"text longer than the image", std::string("\x05" "abc", 4), 0},
      {"16-bit length cut", std::string("\xFF\x10", 2), 0},
      {"32-bit length beyond", std::string("\xFF\xFF\xFF\x00\x00\x00\x40", 7), 0},
      {"int cut", std::string("\x01\x02", 2), 1},
      {"empty", std::string(), 1},
      {"array count too large", std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6), 2},
      {"element count beyond bytes", std::string("\x03\x00" "12345678", 10), 3},
  };
  // The error must be an ArchiveError: a count such as 0x7FFFFFFF that led to a failed allocation
  // would raise another type and fail the case.
  for (const auto& c : cases) {
    Archive in(c.image);
    EXPECT_THROW({
      switch (c.what) {
        case 0: in.ReadString(); break;
        case 1: { std::int32_t v; in >> v; break; }
        case 2: in.ReadStringArray(); break;
        // The argument is the size of one element: a count of 3 needs 24 bytes, but 8 follow it.
        default: in.ReadCount(8); break;
      }
    }, ArchiveError) << c.name;
  }
}

TEST(Archive, WrongModeIsRefused) {
  Archive in(std::string("\x00", 1));
  EXPECT_THROW(in << std::int32_t(1), ArchiveError);
  Archive out;
  std::int32_t v;
  EXPECT_THROW(out >> v, ArchiveError);
}

TEST(Archive, TextsThatAreNotUtf8AreRefused) {
  struct Case {
    const char* name;
    std::string bytes;  // the text behind a one-byte length prefix
    bool valid;
  };
  const Case cases[] = {
      {"ascii", "abc", true},
      {"two, three and four bytes", "\xC3\xA9\xE3\x82\xBD\xF0\xA0\xAE\xB7", true},
      {"highest code point", "\xF4\x8F\xBF\xBF", true},
      {"code page 932 bytes", "\x83\x5C", false},
      {"lone continuation byte", "a\x80", false},
      {"cut sequence at the end", "\xE3\x82", false},
      {"overlong two bytes", "\xC0\xAF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"overlong four bytes", "\xF0\x80\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"not a lead byte", "\xFF", false},
  };
  for (const auto& c : cases) {
    Archive out;
    // WriteString takes ill-formed bytes as they are; the refusal comes on reading.
    out.WriteString(c.bytes);
    Archive in(out.buffer());
    if (c.valid) {
      EXPECT_EQ(in.ReadString(), c.bytes) << c.name;
      continue;
    }
    // Caught by hand instead of with EXPECT_THROW, because the cause must be BadText and not, say,
    // a truncated image.
    try {
      in.ReadString();
      ADD_FAILURE() << c.name << ": read";
    } catch (const ArchiveError& e) {
      EXPECT_EQ(e.cause(), ArchiveError::BadText) << c.name;
    }
  }
  // A wide text with a surrogate that has no partner.
  Archive wide(std::string("\xFF\xFE\xFF\x02\x00\xD8\x42\x00", 8));
  // The units are 0xD800 and 0x0042; a high surrogate needs one from 0xDC00 to 0xDFFF behind it.
  EXPECT_THROW(wide.ReadString(), ArchiveError);
}
