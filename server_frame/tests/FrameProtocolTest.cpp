// Request frames as the server assembles them and answers as it builds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ByteImage.h"
#include "DataItem.h"
#include "RequestFrameReader.h"
#include "VerbTable.h"

namespace {
// The total counts its own 8 header bytes, and the block has no length field: it is what remains
// after the text. Frame("B", "1") has total 10 and text length 1, which leaves a block of 1 byte.
std::string Frame(const std::string& text, const std::string& block = std::string()) {
  return IntToBytes(static_cast<int>(8 + text.size() + block.size())) + IntToBytes(static_cast<int>(text.size())) +
         text + block;
}
// A header alone, with numbers that need not agree with each other or with any data.
std::string Header(int total, int textLength) { return IntToBytes(total) + IntToBytes(textLength); }
}  // namespace

TEST(RequestFrameReader, FrameInOneBytePiecesComesOutOnceWhole) {
  CRequestFrameReader reader;
  const std::string bytes = Frame("PERSON.GETBYID 12", "xyz");
  RequestFrame frame;
  // Stops one byte short. The frame has 8 + 17 + 3 = 28 bytes, so 27 calls must ask for more
  // before the last byte completes it.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    reader.Append(bytes.substr(i, 1));
    ASSERT_EQ(reader.Next(frame), CRequestFrameReader::kNeedMore) << "after byte " << i;
  }
  reader.Append(bytes.substr(bytes.size() - 1));
  ASSERT_EQ(reader.Next(frame), CRequestFrameReader::kFrame);
  EXPECT_EQ(frame.text, "PERSON.GETBYID 12");
  ASSERT_TRUE(frame.block.has_value());
  EXPECT_EQ(*frame.block, "xyz");
  EXPECT_EQ(reader.Buffered(), 0u);
}

TEST(RequestFrameReader, PipelinedFramesComeOutInOrderWithTheirBlocks) {
  CRequestFrameReader reader;
  // The second frame arrives together with the first, its tail later.
  const std::string second = Frame("B", "1");
  // The 5 extra bytes hold the second total and one byte of its text length. They must survive the
  // removal of the first frame and wait for the other 5.
  reader.Append(Frame("A") + second.substr(0, 5));
  RequestFrame frame;
  ASSERT_EQ(reader.Next(frame), CRequestFrameReader::kFrame);
  EXPECT_EQ(frame.text, "A");
  EXPECT_FALSE(frame.block.has_value()) << "text + 8 == total: no block";
  EXPECT_EQ(reader.Next(frame), CRequestFrameReader::kNeedMore);
  reader.Append(second.substr(5));
  ASSERT_EQ(reader.Next(frame), CRequestFrameReader::kFrame);
  EXPECT_EQ(frame.text, "B");
  ASSERT_TRUE(frame.block.has_value());
  EXPECT_EQ(*frame.block, "1") << "one byte more than the text gives a one-byte block";
}

TEST(RequestFrameReader, BytesReceivedIntoItsRoomComeOutAsTheFramesSent) {
  // Small frames around one far larger than the room kept between frames, so
  // that held bytes are moved to the front and the buffer grows and shrinks.
  std::string large(200 * 1024, '\0');
  // The pattern repeats after 251 bytes, a prime, so data shifted by a power of two while the
  // buffer moves or grows does not match by chance.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 31 % 251);
  const std::vector<std::pair<std::string, std::string>> sent = {
      {"A", ""}, {"PERSON.GETBYID 7", "xyz"}, {"BIG", large}, {"B", "1"}, {"C", ""}};
  std::string stream;
  for (const auto& [text, block] : sent) stream += Frame(text, block);
  // The sizes split headers (1 and 5), cut the large frame into many or few parts (4093 and
  // 70000), and deliver all five frames at once.
  for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{4093}, std::size_t{70000}, stream.size()}) {
    CRequestFrameReader reader;
    std::vector<std::pair<std::string, std::string>> got;
    RequestFrame frame;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      const std::size_t count = std::min(piece, stream.size() - at);
      // The connection fills less than the room asked for, as a receive does.
      char* room = reader.Space(count + 17);
      std::copy_n(stream.data() + at, count, room);
      reader.Commit(count);
      CRequestFrameReader::Result result;
      // One piece can complete several frames, so they are drained until the reader asks for more.
      // A missing block is recorded as an empty string.
      while ((result = reader.Next(frame)) == CRequestFrameReader::kFrame)
        got.emplace_back(frame.text, frame.block.value_or(std::string()));
      ASSERT_EQ(result, CRequestFrameReader::kNeedMore) << "pieces of " << piece;
    }
    EXPECT_TRUE(got == sent) << "pieces of " << piece;
    EXPECT_EQ(reader.Buffered(), 0u) << "pieces of " << piece;
  }
}

TEST(RequestFrameReader, HeadersThatCannotBelongToAFrameBreakTheConnection) {
  // Total and text length must fit each other: Header(10, 3) leaves 2 bytes after the header for a
  // text of 3. Command text sent without a header fails as well, because its first four letters
  // read as a number far above the limit.
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t limit;
  } cases[] = {
      {"total below the header", Header(4, 0), CRequestFrameReader::kDefaultMaxFrame},
      {"negative total", Header(-5, 0), CRequestFrameReader::kDefaultMaxFrame},
      {"negative text length", Header(20, -1), CRequestFrameReader::kDefaultMaxFrame},
      {"text longer than the frame", Header(10, 3), CRequestFrameReader::kDefaultMaxFrame},
      {"command text without header", std::string("REQ.VERSION"), CRequestFrameReader::kDefaultMaxFrame},
      {"frame above the limit", Header(1000, 2), 999},
      {"frame above what any request needs", Header(16 * 1024 * 1024 + 1, 2), CRequestFrameReader::kDefaultMaxFrame},
  };
  for (const Case& c : cases) {
    CRequestFrameReader reader(c.limit);
    // Apart from the bare command text, just the 8 header bytes arrive, so the verdict must come
    // from them without waiting for a body.
    reader.Append(c.bytes);
    RequestFrame frame;
    EXPECT_EQ(reader.Next(frame), CRequestFrameReader::kBroken) << c.name;
  }
}

TEST(RequestFrameReader, LengthsAreNotReadBeforeEightBytes) {
  CRequestFrameReader reader;
  reader.Append(std::string("\x04\x00\x00", 3));  // would be a broken total once complete
  RequestFrame frame;
  EXPECT_EQ(reader.Next(frame), CRequestFrameReader::kNeedMore);
}

TEST(CommandTokens, SplitAtEverySingleSpace) {
  // Two spaces in a row give an empty token, which keeps later arguments at their positions, and
  // an empty text still gives one token. UTF-8 text is not cut inside a character, as no byte of a
  // multi-byte character equals a space.
  struct Case {
    std::string text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"", {""}},
      {"FOO", {"FOO"}},
      {"PERSON.GETBYID  12", {"PERSON.GETBYID", "", "12"}},
      {"GEN.GETCOUNT 初診カルテ 雛型ID=3", {"GEN.GETCOUNT", "初診カルテ", "雛型ID=3"}},
      {"A ", {"A", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandTokens(c.text), c.tokens) << "<" << c.text << ">";
}

TEST(CommandTokens, NumbersReadAsTheCLibraryReadsThem) {
  // Leading blanks and a sign are accepted, reading stops at the first other character, no digits
  // give 0, and a number too large for int stays at the maximum.
  struct Case {
    const char* token;
    int value;
  } cases[] = {{"12", 12}, {"", 0}, {" -7x", -7}, {"+3", 3}, {"abc", 0}, {"99999999999", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(LeadingInt(c.token), c.value) << c.token;
}

TEST(Answer, HeaderEchoSizeAndBody) {
  // An answer starts with 32 bytes: 8 for status and code, 20 for the echoed text, 4 for the body
  // size. The code shows its low byte in hex, so 26 gives 001A and -1 gives 00FF. The echo is cut
  // by bytes: after the 13 of "GEN.GETCOUNT " 7 remain, two characters of 3 bytes and the first
  // byte of a third.
  struct Case {
    const char* name;
    bool ok;
    int code;
    std::string text;
    std::string body;
    std::string head;
  } cases[] = {
      {"short text padded", true, 0, "PERSON.GETBYID 12", "", "OK 0000 PERSON.GETBYID 12   "},
      {"unknown verb", true, 0, "FOO", "", "OK 0000 FOO                 "},
      {"empty text", true, 0, "", "", "OK 0000                     "},
      {"code 26", false, 26, "X", "", "NG 001A X                   "},
      {"code -1", false, -1, "X", "", "NG 00FF X                   "},
      {"long text cut at 20 bytes", true, 0, "GEN.GETCOUNT 初診カルテ 雛型ID=3", "ab",
       std::string("OK 0000 GEN.GETCOUNT 初診カ").substr(0, 28)},
  };
  for (const Case& c : cases) {
    const std::string answer = BuildAnswer(c.ok, c.code, c.text, c.body);
    // Fatal on purpose: with a shorter answer, the substr at 32 below could throw.
    ASSERT_EQ(answer.size(), 32 + c.body.size()) << c.name;
    EXPECT_EQ(answer.substr(0, 28), c.head) << c.name;
    EXPECT_EQ(BytesToInt(answer, 28), static_cast<int>(c.body.size())) << c.name;
    EXPECT_EQ(answer.substr(32), c.body) << c.name;
  }
}

TEST(BlockForms, ShortOrMissingBlocksAreRefusedNotReadPast) {
  const std::string twoParts = IntToBytes(2) + "ab" + IntToBytes(1) + "c";
  std::string p1, p2;
  BlockTwoParts(&twoParts, p1, p2);
  EXPECT_EQ(p1, "ab");
  EXPECT_EQ(p2, "c");
  // Announces 10 bytes but holds 3. The first-segment form accepts this and returns the 3, whereas
  // the two-part form below refuses a length of 50 with 2 bytes behind it.
  const std::string segment = IntToBytes(10) + "abc";
  EXPECT_EQ(BlockFirstSegment(&segment), "abc") << "a segment running past the end takes what remains";

  const std::string tooShort = IntToBytes(50) + "ab";
  // One byte less than a length field, so not even the size can be read.
  const std::string three = "abc";
  EXPECT_THROW(BlockTwoParts(&tooShort, p1, p2), CMalformedRequest);
  EXPECT_THROW(BlockPrefixedImage(nullptr), CMalformedRequest);
  EXPECT_THROW(BlockPrefixedImage(&three), CMalformedRequest);
  EXPECT_THROW(BlockFirstSegment(&three), CMalformedRequest);
  // The token list holds nothing but the verb, so asking for argument 1 must throw rather than
  // read past its end.
  CVerbContext ctx(nullptr, false, {"PERSON.GETBYID"}, nullptr);
  EXPECT_THROW(ctx.Arg(1), CMalformedRequest);
}
