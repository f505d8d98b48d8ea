// The acupoint program's rules without a window: kana folding, the searches
// of the search dialogs over the shipped data, the search histories, the
// indication list's jumps, the result list's texts and the digit-key menu.
#include "AnaData.h"
#include "Cp932.h"
#include "DataListModel.h"
#include "IndicationList.h"
#include "KanaFold.h"
#include "KeySearch.h"
#include "LirkaIniFile.h"
#include "LirkaSettingInfo.h"
#include "TestSupport.h"
#include "ZvNumKeyMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

std::string ShippedFolder() { return testsupport::sourceDir() + "/data/shipped"; }

// Folding can lengthen a text: ずつう has three characters and ｽﾞﾂｳ four, since the voicing mark
// stands alone. Text already in half-width kana comes back unchanged, as the ﾁｭｳﾌ row shows.
TEST(KanaFold, TypedTextBecomesTheStoredForm) {
  struct Case {
    const char* typed;
    const char* folded;
  } cases[] = {
      {"ちゅうふ", "ﾁｭｳﾌ"},
      {"チュウフ", "ﾁｭｳﾌ"},
      {"ﾁｭｳﾌ", "ﾁｭｳﾌ"},
      {"ずつう", "ｽﾞﾂｳ"},             // voiced kana become two characters
      {"ひゃくえ", "ﾋｬｸｴ"},           // small kana
      {"ぱぴぷ", "ﾊﾟﾋﾟﾌﾟ"},           // semi-voiced kana
      {"ヴ", "ｳﾞ"},
      {"こーひー", "ｺｰﾋｰ"},           // the long-vowel mark
      {"ＬＵ１", "LU1"},              // full-width letters and digits
      {"中府", "中府"},               // kanji stay
      {"けつ穴", "ｹﾂ穴"},
      {"　", " "},                    // the full-width blank (the dialogs trim first)
  };
  for (const Case& c : cases) EXPECT_EQ(FoldToHalfWidthKana(c.typed), c.folded) << c.typed;
}

// The searches read the shipped data but write their histories to a settings file in a temporary
// folder. ini is constructed before SetUp runs, so it has no path until SetFilePath gives it one;
// a search must not be run before that.
class KeySearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::makeTempDir("keysearch");
    ini.SetFilePath(dir + "/Lirka4.ini");
  }
  std::string dir;
  CLirkaIniFile ini;
  CAnaData ana{ShippedFolder()};
};

// Run folds the typed text to m_strKey, looks it up and leaves the matches in m_records. A point
// name has to match its whole reading, so ﾁｭｳ does not find ﾁｭｳﾌ, while an indication matches
// points that list it.
TEST_F(KeySearchTest, PointNamesAndIndicationsAreFoundOverTheShippedData) {
  struct Case {
    const char* name;
    CKeySearch::Kind kind;
    std::string typed;
    CKeySearch::Outcome outcome;
    std::string key;
    Names points;  // point names found (first few), in file order
    std::size_t count;
  } cases[] = {
      {"hiragana reading", CKeySearch::kPointName, "ちゅうふ", CKeySearch::kFound, "ﾁｭｳﾌ", {"ﾁｭｳﾌ"}, 1},
      {"full-width katakana with blanks around", CKeySearch::kPointName, "　チュウフ ", CKeySearch::kFound, "ﾁｭｳﾌ",
       {"ﾁｭｳﾌ"}, 1},
      {"two points share a reading", CKeySearch::kPointName, "しょうよう", CKeySearch::kFound, "ｼｮｳﾖｳ",
       {"ｼｮｳﾖｳ", "ｼｮｳﾖｳ"}, 2},
      {"three points share a reading", CKeySearch::kPointName, "しょうしょう", CKeySearch::kFound, "ｼｮｳｼｮｳ",
       {"ｼｮｳｼｮｳ", "ｼｮｳｼｮｳ", "ｼｮｳｼｮｳ"}, 3},
      {"a reading with voiced kana", CKeySearch::kPointName, "あしさんり", CKeySearch::kFound, "ｱｼｻﾝﾘ",
       {"ｱｼｻﾝﾘ"}, 1},
      {"a leading part finds nothing", CKeySearch::kPointName, "ちゅう", CKeySearch::kNoData, "ﾁｭｳ", {}, 0},
      {"the written name is no reading", CKeySearch::kPointName, "中府", CKeySearch::kNoData, "中府", {}, 0},
      {"indication", CKeySearch::kIndication, "さかご", CKeySearch::kFound, "ｻｶｺﾞ", {"ｼｲﾝ"}, 1},
      {"indication of many points", CKeySearch::kIndication, "ずつう", CKeySearch::kFound, "ｽﾞﾂｳ", {}, 0},
      {"only blanks cancel", CKeySearch::kIndication, " 　 ", CKeySearch::kCancel, "", {}, 0},
  };
  for (const Case& c : cases) {
    CKeySearch search(c.kind, ana, ini);
    EXPECT_EQ(search.Run(c.typed, false, {}), c.outcome) << c.name;
    // A cancelled search has no result to compare, so the checks on the key and the records are
    // passed over.
    if (c.outcome == CKeySearch::kCancel) continue;
    EXPECT_EQ(search.m_strKey, c.key) << c.name;
    // A count of 0 switches off the record checks. It stands in the rows that find nothing and
    // also in the ずつう row, which is found but has too many points to list here.
    if (c.count > 0) {
      EXPECT_EQ(search.m_records.size(), c.count) << c.name;
      Names points;
      for (const _AnaData& d : search.m_records) points.push_back(d.strKetumei);
      EXPECT_EQ(points, c.points) << c.name;
    }
  }
  // The number of headache points is checked only from below, so the test does not depend on the
  // exact count in the data.
  CKeySearch headache(CKeySearch::kIndication, ana, ini);
  ASSERT_EQ(headache.Run("ずつう", false, {}), CKeySearch::kFound);
  EXPECT_GT(headache.m_records.size(), 40u) << "頭痛 is an indication of many points";
}

// The steps build on each other through the one settings file, so their order matters. A key
// enters the history only when it was typed, was found and is not in the list yet; an entry
// already there keeps its place.
TEST_F(KeySearchTest, HistoryTakesFoundTypedKeysOnlyOnce) {
  CKeySearch points(CKeySearch::kPointName, ana, ini);
  CKeySearch indications(CKeySearch::kIndication, ana, ini);
  struct Step {
    const char* name;
    CKeySearch* search;
    std::string text;
    bool chosen;
    Names history;  // the point-name history afterwards
  } steps[] = {
      {"a typed key that is found comes first", &points, "ちゅうふ", false, {"ﾁｭｳﾌ"}},
      {"the next one goes in front", &points, "ひゃくえ", false, {"ﾋｬｸｴ", "ﾁｭｳﾌ"}},
      {"nothing found: unchanged", &points, "ないない", false, {"ﾋｬｸｴ", "ﾁｭｳﾌ"}},
      {"typed again while in the list: not twice", &points, "ちゅうふ", false, {"ﾋｬｸｴ", "ﾁｭｳﾌ"}},
      {"chosen from the list: not moved", &points, "ﾁｭｳﾌ", true, {"ﾋｬｸｴ", "ﾁｭｳﾌ"}},
      {"the indication search keeps its own history", &indications, "めまい", false, {"ﾋｬｸｴ", "ﾁｭｳﾌ"}},
  };
  for (const Step& s : steps) {
    // Run receives the search's own current history, as a dialog would show it, so that it can
    // tell whether the key is already listed.
    s.search->Run(s.text, s.chosen, s.search->History());
    // The point-name history is compared even after the indication search has run, which shows
    // that めまい does not leak into it.
    EXPECT_EQ(points.History(), s.history) << s.name;
  }
  EXPECT_EQ(indications.History(), Names{"ﾒﾏｲ"});
  // The settings file keeps the sections the program names.
  Names stored;
  ini.GetStringList("穴名", "String", stored);
  EXPECT_EQ(stored, (Names{"ﾋｬｸｴ", "ﾁｭｳﾌ"}));
}

TEST_F(KeySearchTest, HistoryKeepsTheSettingsLength) {
  // The limit is written before the search is built, so it holds from the first key on. With a
  // limit of 3 the fourth key pushes out the oldest one: ﾁｭｳﾌ drops off and ｷｮｳﾊｸ stands first.
  ini.WriteString("Setup", "MaxHistorys", "3");
  CKeySearch points(CKeySearch::kPointName, ana, ini);
  for (const char* typed : {"ちゅうふ", "うんもん", "てんぷ", "きょうはく"}) points.Run(typed, false, points.History());
  EXPECT_EQ(points.History(), (Names{"ｷｮｳﾊｸ", "ﾃﾝﾌﾟ", "ｳﾝﾓﾝ"}));
}

// A data folder that does not exist gives kStayOpen, which callers can tell from kNoData. The
// typed key is not remembered, since it was never found.
TEST_F(KeySearchTest, UnreadableFileKeepsTheDialogOpenSilently) {
  CAnaData missing(dir + "/none");
  CKeySearch search(CKeySearch::kPointName, missing, ini);
  EXPECT_EQ(search.Run("ちゅうふ", false, {}), CKeySearch::kStayOpen);
  EXPECT_TRUE(search.History().empty());
}

TEST(IndicationList, KanaRowJumpsFindTheFirstNameOfTheRow) {
  // Sorting puts digits before kana, so the indexes expected below are 0 for 9ﾊﾞﾝ, 1 for ｱｶ, 2 for
  // ｲﾀﾐ and 3 for ｶｾﾞ. The ア row therefore stops at 1 and not at ｲﾀﾐ, and a row without names
  // gives -1.
  const Names entries = SortedIndicationNames({"ｶｾﾞ", "ｲﾀﾐ", "ｱｶ", "9ﾊﾞﾝ"});
  ASSERT_EQ(entries, (Names{"9ﾊﾞﾝ", "ｱｶ", "ｲﾀﾐ", "ｶｾﾞ"}));
  struct Case {
    const char* row;
    int found;
  } cases[] = {{"数字(&0)", 0}, {"ア行(&A)", 1}, {"カ行(&K)", 3}, {"ナ行(&N)", -1}, {"ワ行(&W)", -1}};
  for (const Case& c : cases) {
    // The characters of a row come from the program's own table, found by label. An unknown label
    // gives an empty string, which the assertion below catches before the jump is tried.
    const std::string chars = [&] {
      for (const KanaRow& row : KanaRows())
        if (std::string(row.label) == c.row) return std::string(row.chars);
      return std::string();
    }();
    ASSERT_FALSE(chars.empty()) << c.row;
    EXPECT_EQ(FindKanaRow(entries, chars), c.found) << c.row;
  }
  EXPECT_EQ(KanaRows().size(), 11u);
}

// The search starts below the mark, wraps round at the end and leaves out the mark itself. With 2
// and 7 checked, a mark on 7 passes 8, 9, 0 and 1 and stops at 2; with only 7 checked it comes
// back round and gives -1.
TEST(IndicationList, NextCheckedGoesDownAndOnFromTheTop) {
  std::vector<bool> checked(10, false);
  checked[2] = checked[7] = true;
  std::vector<bool> one(10, false);
  one[7] = true;
  struct Case {
    const char* name;
    const std::vector<bool>* checked;
    int mark;
    int next;
  } cases[] = {
      {"from the mark on 7 round to 2", &checked, 7, 2},
      {"from 2 down to 7", &checked, 2, 7},
      {"from an unchecked entry", &checked, 4, 7},
      {"no mark: from the top", &checked, -1, 2},
      {"only the mark is checked: nothing moves", &one, 7, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FindNextChecked(*c.checked, c.mark), c.next) << c.name;
  // An empty list with no mark must give -1 without touching an element.
  EXPECT_EQ(FindNextChecked({}, -1), -1);
}

// Up to three keys are named in the title, and the dots follow as soon as there is more than one
// key. Two keys therefore give "A, B ...", and a fourth key is left out.
TEST(DataListModel, TitlesAndTheResultSpeech) {
  struct Case {
    Names keys;
    const char* title;
  } cases[] = {
      {{"A"}, "データ一覧 - A"},
      {{"A", "B"}, "データ一覧 - A, B ..."},
      {{"A", "B", "C"}, "データ一覧 - A, B, C ..."},
      {{"A", "B", "C", "D"}, "データ一覧 - A, B, C ..."},
  };
  for (const Case& c : cases) EXPECT_EQ(datalist::TitleForKeys(c.keys), c.title) << c.title;
  EXPECT_EQ(datalist::Title("ﾁｭｳﾌ"), "データ一覧 - ﾁｭｳﾌ");
  EXPECT_EQ(datalist::ResultSpeech("ﾁｭｳﾌ", 1), "データ一覧 ﾁｭｳﾌ 1 件が抽出されました。");
}

// Titles and cells are matched by position, so the nine cells must stand in the order of
// FieldTitles. A preset picks which positions are read; each title and each value is followed by a
// blank, the last one too.
TEST(DataListModel, PresetsChooseTheColumnsOfARowReading) {
  const std::vector<std::string> titles(FieldTitles().begin(), FieldTitles().end());
  const std::vector<std::string> cells = {"督脈", "20", "ﾋｬｸｴ", "頭部", "取", "解", "ｽﾞﾂｳ", "要", "百会"};
  struct Case {
    int preset;
    const char* reading;
  } cases[] = {
      {1, "経絡名 督脈 番号 20 穴名 ﾋｬｸｴ 部位 頭部 取穴 取 解剖 解 主冶症 ｽﾞﾂｳ 要穴 要 参考 百会 "},
      {2, "経絡名 督脈 穴名 ﾋｬｸｴ 部位 頭部 取穴 取 主冶症 ｽﾞﾂｳ "},
      {3, "経絡名 督脈 穴名 ﾋｬｸｴ 主冶症 ｽﾞﾂｳ "},
      {4, "経絡名 督脈 穴名 ﾋｬｸｴ 部位 頭部 取穴 取 "},
      {5, "経絡名 督脈 穴名 ﾋｬｸｴ 部位 頭部 要穴 要 "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(datalist::RowReading(titles, cells, datalist::PresetItems(c.preset)), c.reading) << c.preset;
  EXPECT_EQ(datalist::CellReading("番号", "20"), "番号 20 ");
  // The = that ends the text also becomes a pause, so this value has two pauses and then the
  // closing blank.
  EXPECT_EQ(datalist::CellReading("主冶症", "ｶﾞｲｿｳ=ｾﾞﾝｿｸ="), "主冶症 ｶﾞｲｿｳ、ｾﾞﾝｿｸ、 ") << "separators are heard as pauses";
}

// Row 0 holds the titles, so record n stands in row n + 1 and two records give three rows. Columns
// follow FieldTitles: the number is column 1, turned into text, and the indications are column 6.
TEST(DataListModel, GridHasTheTitlesThenOneRowPerRecord) {
  _AnaData d;
  d.strKeiraku = "督脈";
  d.nNumber = 20;
  d.strSyutisyou = "ｽﾞﾂｳ=ﾒﾏｲ";
  const auto cells = datalist::GridCells({d, d});
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0], std::vector<std::string>(FieldTitles().begin(), FieldTitles().end()));
  EXPECT_EQ(cells[1][0], "督脈");
  EXPECT_EQ(cells[1][1], "20");
  // The = separators stay in the grid cell; they turn into pauses only when a reading is made from
  // it.
  EXPECT_EQ(cells[1][6], "ｽﾞﾂｳ=ﾒﾏｲ") << "indications as stored";
}

// A line takes characters while its measured width stays below the limit. At width 35 three
// characters measure 30 and fit, a fourth would make 40; at width 30 only two fit, because 30 is
// not below 30. An empty text still gives one empty line.
TEST(DataListModel, DetailTextWrapsByMeasuredWidth) {
  // Every character measures 10: a line of width 35 holds 3.
  auto measure = [](const std::string& s) { return 10 * static_cast<int>(cp932::charCount(s)); };
  EXPECT_EQ(datalist::DetailText("部位", "頭部"), " 部位 ：頭部");
  struct Case {
    std::string text;
    int width;
    Names lines;
  } cases[] = {
      {"あいうえおか", 35, {"あいう", "えおか"}},
      {"あいうえ", 35, {"あいう", "え"}},
      {"あい", 35, {"あい"}},
      {"あいう", 30, {"あい", "う"}},  // a line stays below the width
      {"あい", 5, {"あ", "い"}},       // a character wider than the line stands alone
      {"", 35, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(datalist::WrapDetail(c.text, c.width, measure), c.lines) << c.text;
}

// Press answers 1 when a digit is selected and 2 when it is pressed again and runs. Running clears
// the memory, so 333 gives 1, 2, 1, and another digit in between replaces it, so 343 gives 1 three
// times.
TEST(ZvNumKeyMenu, SecondPressOfTheSameDigitRuns) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<int> results;
  } cases[] = {
      {"pressed twice", "33", {1, 2}},
      {"3, 4, 3 selects three times", "343", {1, 1, 1}},
      {"a third press starts over", "333", {1, 2, 1}},
      {"0 twice", "00", {1, 2}},
  };
  for (const Case& c : cases) {
    // The menu remembers the last digit, so each case needs a new one.
    CZvNumKeyMenu menu;
    std::vector<int> results;
    for (char k : c.keys) results.push_back(menu.Press(k));
    EXPECT_EQ(results, c.results) << c.name;
  }
}

// Load hands back the 22 from the file, but the size in use stays 14 and the scale stays 14 / 9,
// about 1.56. The sizes are checked after Load, so a file value that took effect would show here.
TEST(LirkaSettingInfo, SizeStaysFourteenPointsWithoutZoomKeys) {
  const std::string dir = testsupport::makeTempDir("zoom");
  CLirkaIniFile ini;
  ini.SetFilePath(dir + "/Lirka4.ini");
  ini.WriteString("Setup", "FontSize", "22");
  CLirkaSettingInfo zoom;
  zoom.Initialize();
  EXPECT_EQ(zoom.Load(ini), 22) << "the file's value is read";
  EXPECT_EQ(zoom.m_nCurrentSize, 14);
  EXPECT_DOUBLE_EQ(zoom.m_dCurrentScale, 14.0 / 9.0);
  EXPECT_EQ(zoom.m_bZoomEnabled, 0);
}

}  // namespace
