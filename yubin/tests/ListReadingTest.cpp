#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <vector>

#include "Cp932.h"
#include "CsvFields.h"
#include "LineReader.h"
#include "TestSupport.h"
#include "TextHelpers.h"

// The list's lines are split on their code page 932 bytes; the result must
// be what the suite's CSV split gives on the same line in UTF-8.
TEST(CsvFields, SplitsCodePage932AsTheSuiteSplitsUtf8) {
  const char* lines[] = {
      "01101,\"060  \",\"0600000\",\"北海道\",\"札幌市中央区\",\"以下に掲載がない場合\",0,0",
      "\"ソ\",\"表\",\"十\",\"能\"",  // trail byte 0x5C
      "a,,b,",
      "a,b,,",
      ",",
      "\"\",x",
      "in\"ner\"quotes,  spaced  ",
      "",
      "one",
  };
  CsvFields fields;
  for (const char* utf8 : lines) {
    std::vector<std::string> expected;
    SplitCsvLine(",", utf8, expected);
    const std::string bytes = cp932::fromUtf8(utf8);
    fields.Split(bytes);
    std::vector<std::string> got;
    for (std::size_t i = 0; i < fields.Count(); ++i) got.push_back(cp932::toUtf8(fields[i]));
    EXPECT_EQ(got, expected) << utf8;
  }
}

// Offsets and line ends as a text-mode reader reports them, across the
// reader's buffer refills.
TEST(LineReader, ReportsEveryLineWithItsOffset) {
  const std::string dir = testsupport::makeTempDir("lines");
  std::string bytes;
  std::vector<std::pair<std::uint64_t, std::string>> expected;
  for (int i = 0; i < 3000; ++i) {
    std::string line(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
    if (i % 7 == 0) line += "\rmid";  // a lone CR stays in the line
    expected.push_back({bytes.size(), line});
    bytes += line + (i % 5 == 0 ? "\n" : "\r\n");
  }
  expected.push_back({bytes.size(), "last line without end\r"});
  bytes += "last line without end\r";
  ASSERT_TRUE(testsupport::writeFile(dir + "/f", bytes));

  UniqueFd fd(::open((dir + "/f").c_str(), O_RDONLY));
  ASSERT_TRUE(fd.IsOpen());
  for (std::size_t from : {std::size_t{0}, std::size_t{1234}}) {
    std::vector<char> buffer;
    LineReader reader(fd.Get(), buffer, expected[from].first);
    std::string_view line;
    std::uint64_t offset = 0;
    std::size_t k = from;
    while (reader.Next(line, offset)) {
      ASSERT_LT(k, expected.size());
      EXPECT_EQ(offset, expected[k].first) << "line " << k;
      EXPECT_EQ(line, expected[k].second) << "line " << k;
      ++k;
    }
    EXPECT_EQ(k, expected.size()) << "from " << from;
  }
}
