// The shipped acupoint data files read as data: the standard set of 361
// points on 14 meridians, every field filled, names and indications as
// half-width katakana readings, every indication a word of the one list, and
// a flow text for every meridian.
#include "AnaData.h"
#include "KanaFold.h"
#include "RucyuData.h"
#include "TestSupport.h"

#include "Cp932.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One meridian and how many points it has; the counts in the table below add up to 361.
struct Meridian {
  const char* name;
  int points;
};
// The standard set, in the order the files keep.
const Meridian kMeridians[] = {
    {"手の太陰肺経", 11}, {"手の陽明大腸経", 20}, {"足の陽明胃経", 45}, {"足の太陰脾経", 21},
    {"手の少陰心経", 9},  {"手の太陽小腸経", 19}, {"足の太陽膀胱経", 67}, {"足の少陰腎経", 27},
    {"手の厥陰心包経", 9}, {"手の少陽三焦経", 23}, {"足の少陽胆経", 44}, {"足の厥陰肝経", 14},
    {"督脈", 28},         {"任脈", 24}};

std::string ShippedFolder() { return testsupport::sourceDir() + "/data/shipped"; }

// Every character is half-width katakana (with its voicing marks and the
// long-vowel mark).
bool IsHalfWidthKana(const std::string& text) {
  // An empty text would pass the loop unchecked, so it is refused here.
  if (text.empty()) return false;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t len = 0;
    const char32_t c = cp932::decodeUtf8At(text, pos, len);
    // The range leaves out the half-width punctuation just below it, U+FF61 to U+FF65.
    if (c < 0xFF66 || c > 0xFF9F) return false;
    pos += len;
  }
  return true;
}

// The one list of indication words: each reading folded as the search
// dialogs fold what the user types.
std::set<std::string> IndicationWords() {
  std::set<std::string> words;
  std::istringstream in(testsupport::readFile(testsupport::sourceDir() + "/acupoint/tools/indications.txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    // The reading is what follows the first tab; a line without a tab is skipped. Readings that
    // fold to the same word count once, as this is a set.
    if (tab != std::string::npos) words.insert(FoldToHalfWidthKana(line.substr(tab + 1)));
  }
  return words;
}

AnaDataArray AllRecords() {
  AnaDataArray all;
  CAnaData ana(ShippedFolder());
  // The callback's 0 accepts a record, so all are collected. EXPECT is used because ASSERT cannot
  // stand in a function that returns a value; after a failed read the list comes back empty and
  // the test is already marked as failed.
  EXPECT_EQ(ana.ScanRecords({}, [](const auto&, const auto&) { return 0; }, all), 0);
  return all;
}

// Works on the raw bytes instead of the reader, which would hide a missing mark or an incomplete
// last record.
TEST(AcupointDataFiles, PointFileIsWholeRecordsOfTenMarkedLines) {
  const std::string bytes = testsupport::readFile(ShippedFolder() + "/Ana.dat");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(cp932::isValidUtf8(bytes));
  std::vector<std::string> lines;
  std::size_t start = 0;
  // start ends just behind the last CR LF. For "a|\r\nb|\r\n" that is 8, the file's size; a tail
  // without a line end would leave it smaller.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "the file ends with CR LF";
  EXPECT_EQ(lines.size(), 361u * CAnaData::kLinesPerRecord);
  // Every line carries the one character the reader drops, and no lone LF.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_FALSE(lines[i].empty()) << "line " << i + 1;
    EXPECT_EQ(lines[i].back(), '|') << "line " << i + 1;
    EXPECT_EQ(lines[i].find('\n'), std::string::npos) << "line " << i + 1;
  }
}

TEST(AcupointDataFiles, StandardPointsOnTheirMeridiansInOrder) {
  const AnaDataArray all = AllRecords();
  ASSERT_EQ(all.size(), 361u);
  // Runs on through all records while n starts again at 1 for each meridian: the first one has 11
  // points, so record 12 must be number 1 of the second.
  std::size_t next = 0;
  for (const Meridian& m : kMeridians) {
    for (int n = 1; n <= m.points; ++n, ++next) {
      // Ends the test before a short file leads to an index past the end.
      ASSERT_LT(next, all.size()) << m.name;
      EXPECT_EQ(all[next].strKeiraku, m.name) << "record " << next + 1;
      EXPECT_EQ(all[next].nNumber, n) << m.name << " record " << next + 1;
    }
  }
  EXPECT_EQ(next, all.size()) << "no point outside the fourteen meridians";
}

TEST(AcupointDataFiles, EveryFieldFilledAndNamesAreKanaReadings) {
  const std::set<std::string> words = IndicationWords();
  // Guards against a word file that was missing or read wrongly, which would make the checks
  // against it meaningless.
  ASSERT_GT(words.size(), 50u);
  std::set<std::string> used;
  for (const _AnaData& d : AllRecords()) {
    const std::string where = d.strKeiraku + " " + std::to_string(d.nNumber) + " " + d.strSankou;
    for (int field = 0; field < kFieldCount; ++field)
      EXPECT_FALSE(d.Field(field).empty()) << where << ": " << FieldTitles()[field];
    EXPECT_TRUE(IsHalfWidthKana(d.strKetumei)) << where << ": " << d.strKetumei;
    const std::vector<std::string> names = SplitIndications(d.strSyutisyou);
    EXPECT_FALSE(names.empty()) << where;
    // A set drops repeats, so a smaller size means that a point names an indication twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << where << ": repeated";
    for (const std::string& name : names) {
      EXPECT_TRUE(IsHalfWidthKana(name)) << where << ": " << name;
      EXPECT_TRUE(words.count(name)) << where << ": " << name << " is not in the list";
      used.insert(name);
    }
  }
  // The loop has shown that used words are in the list; equality adds the other direction, that no
  // listed word is without a point.
  EXPECT_EQ(used, words) << "every word of the list names at least one point";
}

TEST(AcupointDataFiles, IndicationListHasEveryWordOnce) {
  std::vector<std::string> names;
  ASSERT_EQ(CAnaData(ShippedFolder()).GetSyutisyouList(names), 0);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), IndicationWords());
  // The set comparison above cannot see repeats, so the sizes are compared as well.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST(AcupointDataFiles, FlowFileHasOneTextPerMeridian) {
  const std::string bytes = testsupport::readFile(ShippedFolder() + "/ruchu.dat");
  ASSERT_TRUE(cp932::isValidUtf8(bytes));
  std::size_t lone = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) ++lone;
  EXPECT_EQ(lone, 0u) << "lines end with CR LF";

  CRucyuData ruchu(ShippedFolder());
  std::vector<std::string> names;
  ASSERT_EQ(ruchu.GetNameList(names), 0);
  std::vector<std::string> expected;
  for (const Meridian& m : kMeridians) expected.push_back(m.name);
  // Compares whole vectors, so order, a missing name and a repeated section all count.
  EXPECT_EQ(names, expected);
  for (const Meridian& m : kMeridians) {
    const std::string text = ruchu.GetText(m.name);
    // Counts characters, not bytes: a kana or kanji here takes three bytes in UTF-8.
    EXPECT_GT(cp932::charCount(text), 100u) << m.name;
    // GetText closes each line with CR LF, so two in a row mean an empty line. One left before the
    // next header is found too, as it belongs to the section above it.
    EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos) << m.name << ": no empty line inside a text";
  }
}

}  // namespace
