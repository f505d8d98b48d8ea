// The readers of the two data files on small files written here: records of
// ten lines with their last character dropped, the four filters, the
// indication list, and the section texts of the flow file.
#include "AnaData.h"
#include "Cp932.h"
#include "RucyuData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// One record of Ana.dat: the nine fields and the ignored tenth line, each
// closed by the mark and CR LF.
std::string Record(const std::string& meridian, const std::string& number, const std::string& name,
                   const std::string& indications) {
  // The empty tenth entry still gives a line holding just the mark, so the record keeps its ten
  // lines.
  const std::string fields[] = {meridian, number, name, "部位", "取穴", "解剖", indications, "要穴", "参考", ""};
  std::string out;
  for (const std::string& f : fields) out += f + "|\r\n";
  return out;
}

// Gives each test a new folder, so no test sees another's files.
class AnaDataFile : public ::testing::Test {
 protected:
  void SetUp() override { folder = testsupport::makeTempDir("ana"); }
  // Replaces the file at the same path, which lets a test with a table of cases write once per
  // case. The returned reader is bound to the folder.
  CAnaData Write(const std::string& bytes, const char* name = CAnaData::kFileName) {
    testsupport::writeFile(folder + "/" + name, bytes);
    return CAnaData(folder);
  }
  std::string folder;
};

// Two whole records make 20 lines; the five left over are too few for a third and must be dropped
// without an error.
TEST_F(AnaDataFile, TwentyFiveLinesGiveTwoRecordsWithTheirFields) {
  std::string file = Record("手の太陰肺経", "1", "ﾁｭｳﾌ", "ｶﾞｲｿｳ") + Record("手の太陰肺経", "2", "ｳﾝﾓﾝ", "ｾﾞﾝｿｸ");
  for (int i = 0; i < 5; ++i) file += "余り|\r\n";
  CAnaData ana = Write(file);
  AnaDataArray all;
  ASSERT_EQ(ana.ScanRecords({}, [](const auto&, const auto&) { return 0; }, all), 0);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].strKeiraku, "手の太陰肺経");
  EXPECT_EQ(all[0].nNumber, 1);
  EXPECT_EQ(all[0].strKetumei, "ﾁｭｳﾌ");
  EXPECT_EQ(all[0].strBui, "部位");
  EXPECT_EQ(all[0].strSyuketu, "取穴");
  EXPECT_EQ(all[0].strKaibou, "解剖");
  EXPECT_EQ(all[0].strSyutisyou, "ｶﾞｲｿｳ");
  EXPECT_EQ(all[0].strYouketu, "要穴");
  EXPECT_EQ(all[0].strSankou, "参考");
  EXPECT_EQ(all[1].nNumber, 2);
  EXPECT_EQ(all[1].strKetumei, "ｳﾝﾓﾝ");
}

// Only the third line of the record varies. What goes is one character and not one byte: "ﾁｭｳﾌ"
// without a mark becomes "ﾁｭｳ", though each of these characters takes three bytes in UTF-8.
TEST_F(AnaDataFile, EachLineLosesItsLastCharacter) {
  struct Case {
    const char* name;
    std::string nameLine;  // line 2 as written, without its line end
    const char* lineEnd;
    std::string expected;
  } cases[] = {
      {"mark after the name", "ﾁｭｳﾌ|", "\r\n", "ﾁｭｳﾌ"},
      {"no mark: the name's own last character goes", "ﾁｭｳﾌ", "\r\n", "ﾁｭｳ"},
      {"a lone LF ends a line too", "ﾁｭｳﾌ|", "\n", "ﾁｭｳﾌ"},
      {"a double-byte mark goes whole", "中府・", "\r\n", "中府"},
      {"an empty line stays empty", "", "\r\n", ""},
  };
  for (const Case& c : cases) {
    std::string file;
    const std::string lines[] = {"経|", "3|", c.nameLine, "a|", "b|", "c|", "ｱ|", "d|", "e|", "|"};
    for (const std::string& l : lines) file += l + c.lineEnd;
    CAnaData ana = Write(file);
    AnaDataArray all;
    ASSERT_EQ(ana.ScanRecords({}, [](const auto&, const auto&) { return 0; }, all), 0) << c.name;
    ASSERT_EQ(all.size(), 1u) << c.name;
    EXPECT_EQ(all[0].strKetumei, c.expected) << c.name;
    // The number above the varied line must still be read, with a lone LF as well.
    EXPECT_EQ(all[0].nNumber, 3) << c.name;
  }
}

TEST_F(AnaDataFile, CodePage932FileIsReadToo) {
  const std::string utf8 = Record("督脈", "20", "ﾋｬｸｴ", "ｽﾞﾂｳ=ﾒﾏｲ");
  // The bytes written are code page 932, while the key and the expected fields are UTF-8, so a
  // match shows that the reader has converted the file. The key is the second of two indications,
  // so the split is covered too.
  CAnaData ana = Write(cp932::fromUtf8(utf8));
  AnaDataArray found;
  ASSERT_EQ(ana.SearchSyutisyou("ﾒﾏｲ", found), 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].strKeiraku, "督脈");
  EXPECT_EQ(found[0].strKetumei, "ﾋｬｸｴ");
}

// The mark goes first, then the leading number is read: "7ab|" becomes "7ab" and gives 7. Without
// a leading number the result is 0, and a minus sign is kept.
TEST_F(AnaDataFile, NumberLineReadsLeadingDigits) {
  struct Case {
    const char* line;
    int number;
  } cases[] = {{"12|", 12}, {"7ab|", 7}, {"abc|", 0}, {"|", 0}, {"-3|", -3}};
  for (const Case& c : cases) {
    std::string file = "経|\r\n" + std::string(c.line) + "\r\n";
    // Starts at 2 because two lines are already there; with fewer than ten in all no record would
    // come out.
    for (int i = 2; i < 10; ++i) file += "x|\r\n";
    CAnaData ana = Write(file);
    AnaDataArray all;
    ASSERT_EQ(ana.ScanRecords({}, [](const auto&, const auto&) { return 0; }, all), 0) << c.line;
    ASSERT_EQ(all.size(), 1u) << c.line;
    EXPECT_EQ(all[0].nNumber, c.number) << c.line;
  }
}

// A key must equal the whole stored name, in the same character width. Blanks around an indication
// in the file do not count: " ｲﾀﾐ " is found by "ｲﾀﾐ", while "ｲﾀ" finds nothing.
TEST_F(AnaDataFile, SearchesCompareWholeNamesExactly) {
  CAnaData ana = Write(Record("手の太陰肺経", "1", "ﾁｭｳﾌ", "ｱｶ= ｲﾀﾐ =ｶｾﾞ") +
                       Record("足の陽明胃経", "36", "ｱｼｻﾝﾘ", "ｲﾀﾐ=ｲﾂｳ") + Record("督脈", "20", "ﾋｬｸｴ", "ｽﾞﾂｳ"));
  struct Case {
    const char* name;
    // A pointer to the search method, so that one table covers three searches with the same
    // signature.
    int (CAnaData::*search)(const std::string&, AnaDataArray&) const;
    std::string key;
    Names points;  // the point names found, in file order
  } cases[] = {
      {"point name", &CAnaData::SearchKetumei, "ﾁｭｳﾌ", {"ﾁｭｳﾌ"}},
      {"a leading part of a point name", &CAnaData::SearchKetumei, "ﾁｭｳ", {}},
      {"point name in another width", &CAnaData::SearchKetumei, "チュウフ", {}},
      {"meridian", &CAnaData::SearchKeiraku, "督脈", {"ﾋｬｸｴ"}},
      {"indication with blanks around it in the file", &CAnaData::SearchSyutisyou, "ｲﾀﾐ", {"ﾁｭｳﾌ", "ｱｼｻﾝﾘ"}},
      {"a leading part of an indication", &CAnaData::SearchSyutisyou, "ｲﾀ", {}},
      {"last indication of a line", &CAnaData::SearchSyutisyou, "ｶｾﾞ", {"ﾁｭｳﾌ"}},
  };
  for (const Case& c : cases) {
    AnaDataArray found;
    // The parentheses are needed, because the call binds more tightly than the .* operator.
    ASSERT_EQ((ana.*c.search)(c.key, found), 0) << c.name;
    Names points;
    for (const _AnaData& d : found) points.push_back(d.strKetumei);
    EXPECT_EQ(points, c.points) << c.name;
  }
}

TEST_F(AnaDataFile, AllIndicationsSearchNeedsEveryKey) {
  // The first record has both indications, the second one of them and the third none, so each key
  // list gives a different set of points.
  CAnaData ana = Write(Record("経", "1", "ｱ", "ｽﾞﾂｳ=ﾒﾏｲ") + Record("経", "2", "ｲ", "ｽﾞﾂｳ") + Record("経", "3", "ｳ", ""));
  struct Case {
    const char* name;
    Names keys;
    Names points;
  } cases[] = {
      {"two keys: only the record with both", {"ｽﾞﾂｳ", "ﾒﾏｲ"}, {"ｱ"}},
      {"one key", {"ｽﾞﾂｳ"}, {"ｱ", "ｲ"}},
      {"a key no record has", {"ｽﾞﾂｳ", "ﾌﾐﾝ"}, {}},
      {"no keys: every record, the one without names too", {}, {"ｱ", "ｲ", "ｳ"}},
  };
  for (const Case& c : cases) {
    // A new array for each case, so that no points from the case before are counted.
    AnaDataArray found;
    ASSERT_EQ(ana.SearchSyutisyouAll(c.keys, found), 0) << c.name;
    Names points;
    for (const _AnaData& d : found) points.push_back(d.strKetumei);
    EXPECT_EQ(points, c.points) << c.name;
  }
}

// "ｱ==ｲ" gives three names, the middle one empty, while "ｱ=ｲ=" gives two: the end of the line
// after a "=" adds no name. For the same reason an empty line gives none at all.
TEST(AnaIndications, SplitKeepsInnerEmptyNamesAndDropsATrailingOne) {
  struct Case {
    const char* line;
    Names names;
  } cases[] = {
      {"ｱｶ= ｲﾀﾐ =ｶｾﾞ", {"ｱｶ", "ｲﾀﾐ", "ｶｾﾞ"}},
      {"ｱ==ｲ", {"ｱ", "", "ｲ"}},
      {"ｱ=ｲ=", {"ｱ", "ｲ"}},
      {"", {}},
      {"ｱ", {"ｱ"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitIndications(c.line), c.names) << c.line;
}

TEST_F(AnaDataFile, IndicationListInTheOrderFirstMet) {
  // B stands in both records and is listed once, at the place where it was first met.
  CAnaData ana = Write(Record("経", "1", "ｱ", "A=B") + Record("経", "2", "ｲ", "B=C"));
  // The old entry must be gone afterwards: a successful call replaces the list.
  Names names = {"old"};
  ASSERT_EQ(ana.GetSyutisyouList(names), 0);
  // The outer parentheses keep the macro from taking the commas within the braces as separators of
  // its arguments.
  EXPECT_EQ(names, (Names{"A", "B", "C"}));
}

TEST_F(AnaDataFile, MissingFileGivesMinusOneAndLeavesResultsAlone) {
  // The folder does not exist, so every open fails.
  CAnaData ana(folder + "/none");
  EXPECT_FALSE(ana.FileExists());
  _AnaData kept;
  kept.strKetumei = "ﾁｭｳﾌ";
  // Holds a point that the first key below would match, so a search that cleared, added to or
  // refilled the array would show.
  AnaDataArray results = {kept};
  EXPECT_EQ(ana.SearchKetumei("ﾁｭｳﾌ", results), -1);
  EXPECT_EQ(ana.SearchKeiraku("督脈", results), -1);
  EXPECT_EQ(ana.SearchSyutisyou("ｽﾞﾂｳ", results), -1);
  EXPECT_EQ(ana.SearchSyutisyouAll({"ｽﾞﾂｳ"}, results), -1);
  // Checked once after all four searches, since none of them may change the array.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].strKetumei, "ﾁｭｳﾌ");
  Names names = {"kept"};
  EXPECT_EQ(ana.GetSyutisyouList(names), -1);
  EXPECT_EQ(names, Names{"kept"});
}

// The same arrangement for the flow file: a new folder per test, and a reader bound to it.
class RucyuDataFile : public ::testing::Test {
 protected:
  void SetUp() override { folder = testsupport::makeTempDir("ruchu"); }
  CRucyuData Write(const std::string& bytes) {
    testsupport::writeFile(folder + "/" + CRucyuData::kFileName, bytes);
    return CRucyuData(folder);
  }
  std::string folder;
};

TEST_F(RucyuDataFile, SectionTextsAndNames) {
  // The line before the first header belongs to no section. "[ [Z" lacks the closing bracket and
  // "Z]" the opening one, so both stay text of Y. The second Y appears in the name list, but its
  // text "d" is not returned.
  CRucyuData ruchu = Write("前の行\r\n[X]\r\na\r\n\r\nb\r\n[Y]\r\nc\r\n[ [Z\r\nZ]\r\n[Y]\r\nd\r\n[]\r\ne");
  Names names;
  ASSERT_EQ(ruchu.GetNameList(names), 0);
  EXPECT_EQ(names, (Names{"X", "Y", "Y", ""}));
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"X", "a\r\n\r\nb\r\n"},
      {"Y", "c\r\n[ [Z\r\nZ]\r\n"},  // lines without both brackets are text
      {"", "e\r\n"},                // a last line without a line end
      {"Z", ""},
      {"x", ""},  // names compare exactly
  };
  for (const Case& c : cases) EXPECT_EQ(ruchu.GetText(c.name), c.text) << c.name;
}

// The search for X stops at the header of Y, so "later" under the second X is not returned. The
// file has lone LFs here, yet the text of Y comes back with CR LF.
TEST_F(RucyuDataFile, FirstSectionOfANameCountsEvenWhenEmpty) {
  CRucyuData ruchu = Write("[X]\n[Y]\ny\n[X]\nlater\n");
  EXPECT_EQ(ruchu.GetText("X"), "");
  EXPECT_EQ(ruchu.GetText("Y"), "y\r\n");
}

TEST_F(RucyuDataFile, MissingFileGivesNothing) {
  CRucyuData ruchu(folder + "/none");
  EXPECT_FALSE(ruchu.FileExists());
  Names names = {"kept"};
  EXPECT_EQ(ruchu.GetNameList(names), -1);
  EXPECT_EQ(names, Names{"kept"});
  // The empty text is the same answer as for an unknown section; the -1 of GetNameList or
  // FileExists tells a missing file apart.
  EXPECT_EQ(ruchu.GetText("X"), "");
}

}  // namespace
