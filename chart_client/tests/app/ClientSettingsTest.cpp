// The chart client's settings file: each setting's key, default and value
// form, the numbered lists, and the summary-item and search-condition
// entries; and the font-size settings object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DovraIniFile.h"
#include "DovraSettingInfo.h"
#include "TestSupport.h"

namespace {

// Each test writes a small settings file, or lets the setters fill one, then checks what the
// getters of one long-lived settings object give back. The file under the path from SetUp is the
// shared state: a test rewrites it whole between cases, and the same object must answer from the
// new text, not from what it read before. Setters are checked twice where the stored form matters,
// once through the raw string and once through the matching getter. The entry parsers are static
// and the font-size object takes no file, so their tests do without the fixture.
class ClientSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = testsupport::makeTempDir("settings") + "/Dovra4.ini";
    // Only the path is set here. Each test on this fixture calls Write before it reads, if only
    // with an empty text.
    m_ini.SetFilePath(m_path);
  }
  // The tests count on this replacing the old content. A failed ASSERT leaves only this helper, so
  // the calling test is marked failed but runs on.
  void Write(const std::string& text) { ASSERT_TRUE(testsupport::writeFile(m_path, text)); }
  std::string Text() const { return testsupport::readFile(m_path); }

  std::string m_path;
  CDovraIniFile m_ini;
};

// Every scalar reader: what an empty file gives, and what a value gives.
TEST_F(ClientSettingsTest, ScalarReadersGiveTheirDefaultsAndValues) {
  struct Case {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    int whenMissing;
    int withValue;
    // Wraps each getter as one int, so that those answering through reference arguments fit the
    // same table. The display-order cases start from -1, which shows up if the getter leaves the
    // argument alone.
    std::function<int(CDovraIniFile&)> read;
  };
  // Flags come back as 0 or 1 whatever number is stored (Log=5 and TreeAddr=7 both read 1), while
  // levels and axes keep their number. Timeouts are stored in seconds and read in milliseconds: 45
  // gives 45000. The default stands for a missing key only: ExpandLevel=abc reads 0, not the
  // default 1.
  const Case cases[] = {
      {"Log", "Setup", "Log", "5", 0, 1, [](CDovraIniFile& f) { return f.GetLog(); }},
      {"ExpandLevel", "Setup", "ExpandLevel", "3", 1, 3, [](CDovraIniFile& f) { return f.GetExpandLevel(); }},
      {"TreePrefix", "Setup", "TreePrefix", "2", 0, 2, [](CDovraIniFile& f) { return f.GetTreePrefix(); }},
      {"TreeAddr", "Setup", "TreeAddr", "7", 0, 1, [](CDovraIniFile& f) { return f.GetTreeAddr(); }},
      {"DispOrderKind", "Setup", "DispOrderKind", "1", 0, 1,
       [](CDovraIniFile& f) { int k = -1, d = -1; f.GetDispOrder(k, d); return k; }},
      {"OrderOrderDirec", "Setup", "OrderOrderDirec", "1", 0, 1,
       [](CDovraIniFile& f) { int k = -1, d = -1; f.GetDispOrder(k, d); return d; }},
      {"ConnectionTimeout", "Socket", "ConnectionTimeout", "45", 30000, 45000,
       [](CDovraIniFile& f) { return f.GetConnectionTimeout(); }},
      {"Timeout", "Socket", "Timeout", "5", 60000, 5000, [](CDovraIniFile& f) { return f.GetTimeout(); }},
      {"PrintOff", "Debug", "PrintOff", "1", 0, 1, [](CDovraIniFile& f) { return f.GetPrintOff(); }},
      {"PrintItemRect", "Debug", "PrintItemRect", "-999", 0, -999,
       [](CDovraIniFile& f) { return f.GetPrintItemRect(); }},
      {"VertAxis", "Summary", "VertAxis", "4", 0, 4,
       [](CDovraIniFile& f) { int v, h, s, m; f.GetSummarySettings(v, h, s, m); return v; }},
      {"HorzAxis", "Summary", "HorzAxis", "2", 0, 2,
       [](CDovraIniFile& f) { int v, h, s, m; f.GetSummarySettings(v, h, s, m); return h; }},
      {"SumField missing reads 0", "Summary", "SumField", "3", 0, 3,
       [](CDovraIniFile& f) { int v, h, s, m; f.GetSummarySettings(v, h, s, m); return s; }},
      {"FirstMonth", "Summary", "FirstMonth", "4", 1, 4,
       [](CDovraIniFile& f) { int v, h, s, m; f.GetSummarySettings(v, h, s, m); return m; }},
      {"text that is no number", "Setup", "ExpandLevel", "abc", 1, 0,
       [](CDovraIniFile& f) { return f.GetExpandLevel(); }},
  };
  for (const Case& c : cases) {
    Write("");
    EXPECT_EQ(c.read(m_ini), c.whenMissing) << c.name << " (missing)";
    // The file now holds this one key alone, so the value cannot come from an earlier case.
    Write(std::string("[") + c.section + "]\n" + c.key + "=" + c.value + "\n");
    EXPECT_EQ(c.read(m_ini), c.withValue) << c.name;
  }
}

TEST_F(ClientSettingsTest, WritersStoreWhatTheReadersReadBack) {
  Write("");
  m_ini.SetConnectionTimeout(45000);
  m_ini.SetTimeout(90000);
  m_ini.SetDispOrder(1, 1);
  m_ini.SetTreeAddr(1);
  m_ini.SetSummarySettings(3, 2, 1, 4);
  // Replaces the month 4 stored just above and must leave the other three summary settings as they
  // are; the check below therefore expects 3, 2, 1, 10.
  m_ini.SetFirstMonth(10);
  m_ini.SetMailer("/usr/bin/thunderbird");
  // The raw text pins the unit. A getter and setter that both used milliseconds would pass the
  // round trip, but not this.
  EXPECT_EQ(m_ini.GetString("Socket", "ConnectionTimeout", ""), "45");
  EXPECT_EQ(m_ini.GetString("Socket", "Timeout", ""), "90");
  EXPECT_EQ(m_ini.GetConnectionTimeout(), 45000);
  int kind = 0, direction = 0;
  m_ini.GetDispOrder(kind, direction);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(direction, 1);
  EXPECT_EQ(m_ini.GetTreeAddr(), 1);
  int v = 0, h = 0, s = 0, m = 0;
  m_ini.GetSummarySettings(v, h, s, m);
  EXPECT_EQ(std::vector<int>({v, h, s, m}), std::vector<int>({3, 2, 1, 10}));
  EXPECT_EQ(m_ini.GetMailer(), "/usr/bin/thunderbird");
}

// For "Office Laser (copy 1)" the cut leaves "Office Laser " with a trailing blank, which the trim
// takes off. A name that starts with the bracket leaves nothing.
TEST_F(ClientSettingsTest, PrinterIsCutBeforeItsBracketAndTrimmed) {
  const struct {
    const char* stored;
    const char* read;
  } cases[] = {
      {"Office Laser (copy 1)", "Office Laser"},
      {"Office Laser", "Office Laser"},
      {"(only a bracket)", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    Write(std::string("[Setup]\nPrinter=") + c.stored + "\n");
    EXPECT_EQ(m_ini.GetPrinter(), c.read) << c.stored;
  }
}

TEST_F(ClientSettingsTest, PostalUpdateDateIsWrittenInJapaneseAndReadBack) {
  Write("");
  EXPECT_FALSE(m_ini.GetYubinUpdateDate().IsValid()) << "no date yet";
  m_ini.SetYubinUpdateDate(CZvDate(2024, 5, 1));
  // Month and day are padded to two digits: 5 and 1 are stored as 05 and 01.
  EXPECT_EQ(m_ini.GetString("Yubin", "UpdateDate", ""), "2024年05月01日");
  const CZvDate read = m_ini.GetYubinUpdateDate();
  ASSERT_TRUE(read.IsValid());
  EXPECT_EQ(read.FormatDate(), "2024/05/01");
  // A text that holds no date must read as an invalid date, just like a missing key.
  Write("[Yubin]\nUpdateDate=いつか\n");
  EXPECT_FALSE(m_ini.GetYubinUpdateDate().IsValid());
}

TEST_F(ClientSettingsTest, ListsStopAtTheFirstGapAndAreRewrittenFromOne) {
  // Item3 is missing, so reading ends after Item2 and Item4 is never reached.
  Write("[Jobs]\nItem1=会社員\nItem2=教員\nItem4=自営業\n");
  std::vector<std::string> jobs;
  m_ini.GetJobs(jobs);
  EXPECT_EQ(jobs, (std::vector<std::string>{"会社員", "教員"}));
  m_ini.SetJobs(jobs);
  // If the old Item4 stayed behind, a list later grown to three entries would pick it up again as
  // its fourth.
  EXPECT_EQ(m_ini.GetString("Jobs", "Item4", "none"), "none") << "the whole section is written anew";
  EXPECT_EQ(m_ini.GetString("Jobs", "Item2", ""), "教員");
}

TEST_F(ClientSettingsTest, ListsKeepAtMostMaxHistorysEntries) {
  Write("");
  std::vector<std::string> many;
  // Five entries more than the limit of 30. The first 30 survive and the tail is dropped; the test
  // does not tell whether the writer or the reader drops it.
  for (int i = 1; i <= 35; ++i) many.push_back("職業" + std::to_string(i));
  m_ini.SetJobs(many);
  std::vector<std::string> read;
  m_ini.GetJobs(read);
  ASSERT_EQ(read.size(), 30u);
  EXPECT_EQ(read.back(), "職業30");
}

// Each preset list has its own section per chart type.
TEST_F(ClientSettingsTest, FeePresetListsLiveInTheirOwnSections) {
  struct Case {
    const char* section;
    std::function<void(CDovraIniFile&, const std::vector<std::string>&)> write;
    std::function<void(CDovraIniFile&, std::vector<std::string>&)> read;
  };
  using F = CDovraIniFile;
  // The key prefix is Value for the fee lists and Name for Furigana, which the raw check below has
  // to choose between.
  const Case cases[] = {
      {"ChiryoudaiI", [](F& f, const auto& l) { f.SetChiryoudai(F::kFirstVisit, l); },
       [](F& f, auto& l) { f.GetChiryoudai(F::kFirstVisit, l); }},
      {"ChiryoudaiR", [](F& f, const auto& l) { f.SetChiryoudai(F::kReturnVisit, l); },
       [](F& f, auto& l) { f.GetChiryoudai(F::kReturnVisit, l); }},
      {"OshinryouI", [](F& f, const auto& l) { f.SetOshinryou(F::kFirstVisit, l); },
       [](F& f, auto& l) { f.GetOshinryou(F::kFirstVisit, l); }},
      {"OshinryouR", [](F& f, const auto& l) { f.SetOshinryou(F::kReturnVisit, l); },
       [](F& f, auto& l) { f.GetOshinryou(F::kReturnVisit, l); }},
      {"ZappiI", [](F& f, const auto& l) { f.SetZappi(F::kFirstVisit, l); },
       [](F& f, auto& l) { f.GetZappi(F::kFirstVisit, l); }},
      {"ZappiR", [](F& f, const auto& l) { f.SetZappi(F::kReturnVisit, l); },
       [](F& f, auto& l) { f.GetZappi(F::kReturnVisit, l); }},
      {"Furigana", [](F& f, const auto& l) { f.SetFurigana(l); }, [](F& f, auto& l) { f.GetFurigana(l); }},
  };
  for (const Case& c : cases) {
    Write("");
    c.write(m_ini, {"3000", "4500"});
    // Reading the section by name catches two visit types sharing one section, which the round
    // trip below would not notice. The std::string makes this a comparison of text, not of
    // pointers.
    EXPECT_EQ(m_ini.GetString(c.section, c.section == std::string("Furigana") ? "Name1" : "Value1", ""), "3000")
        << c.section;
    std::vector<std::string> read;
    c.read(m_ini, read);
    EXPECT_EQ(read, (std::vector<std::string>{"3000", "4500"})) << c.section;
  }
}

TEST(SummaryItemEntry, ReadsEveryFormTheFileMayHold) {
  struct Case {
    const char* entry;
    SearchFieldDef expected;
  };
  // The slash parts the template from the item, and commas part the rest. Without a slash the
  // whole text is the item; missing numbers read 0 and a missing unit reads empty.
  const Case cases[] = {
      {"/治療代,2,6,0,円", {"", "治療代", 2, 6, 0, "円"}},
      {"/年齢,0,4,0", {"", "年齢", 0, 4, 0, ""}},
      {"職業", {"", "職業", 0, 0, 0, ""}},
      {"P\\標準/血圧,0,2,0,mmHg", {"P\\標準", "血圧", 0, 2, 0, "mmHg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CDovraIniFile::ParseSummaryItem(c.entry), c.expected) << c.entry;
}

TEST_F(ClientSettingsTest, SummaryItemsRoundTrip) {
  Write("");
  const std::vector<SearchFieldDef> items = {{"", "治療代", 2, 6, 0, "円"}, {"I\\初診", "主訴", 1, 0, 1, ""}};
  m_ini.SetSummaryItems(items);
  // An item without a template still gets its leading slash.
  EXPECT_EQ(m_ini.GetString("SummaryItems2", "Item1", ""), "/治療代,2,6,0,円");
  std::vector<SearchFieldDef> read;
  m_ini.GetSummaryItems(read);
  EXPECT_EQ(read, items);
}

TEST(SearchConditionEntry, ReadsTheTemplateItemAndTheCheckFlag) {
  struct Case {
    const char* name;
    std::string entry;
    CCondition expected;
  };
  // The check flag stands last in the entry but first in the constructor: the 0 ending the
  // blood-pressure entry is the 0 opening its CCondition. An entry with only four fields counts as
  // checked.
  const Case cases[] = {
      {"built-in field", "フリガナ\tヤマダ\t0\t0\t1", CCondition(1, "", "フリガナ", "ヤマダ", 0, 0)},
      {"template item", "P\\標準/血圧\t120\t1\t4\t0", CCondition(0, "P\\標準", "血圧", "120", 1, 4)},
      {"four fields: checked", "年齢\t40\t3\t4", CCondition(1, "", "年齢", "40", 3, 4)},
      {"empty row", "*/*\t\t-1\t-1\t1", CCondition(1, "*", "*", "", -1, -1)},
  };
  for (const Case& c : cases) {
    const CCondition read = CDovraIniFile::ParseCondition(c.entry);
    EXPECT_EQ(read, c.expected) << c.name;
    // Compared by itself, so the result does not hang on whether the equality operator looks at
    // this member.
    EXPECT_EQ(read.m_operation, c.expected.m_operation) << c.name;
  }
}

TEST_F(ClientSettingsTest, SearchConditionsRoundTripPerSearchKind) {
  Write("");
  CConditions data;
  // Stored as one tab-separated line with the flag 1 moved to its end.
  data.Add(1, "P\\標準", "血圧", "120", 1, 4);
  data.Add(0, "", "フリガナ", "ヤマダ", 0, 0);
  data.m_bMatchAny = 1;
  m_ini.SetSearchConditions(CDovraIniFile::kDataSearch, data);
  EXPECT_EQ(m_ini.GetString("DataSearchCondition", "Condition1", ""), "P\\標準/血圧\t120\t1\t4\t1");
  EXPECT_EQ(m_ini.GetString("DataSearchCondition", "Logic", ""), "1");
  CConditions read;
  m_ini.GetSearchConditions(CDovraIniFile::kDataSearch, read);
  EXPECT_EQ(read, data);
  CConditions summary;
  // Same file, other search kind: nothing saved for the data search may show up here, neither its
  // rows nor its match-any flag.
  m_ini.GetSearchConditions(CDovraIniFile::kSummarySearch, summary);
  EXPECT_TRUE(summary.m_conditions.empty()) << "the summary search keeps its own list";
  EXPECT_EQ(summary.m_bMatchAny, 0);
}

TEST(DovraSettingInfo, StartsWithZoomOffAndInitializeSwitchesItOn) {
  CDovraSettingInfo info;
  EXPECT_EQ(info.m_bZoomEnabled, 0);
  info.Initialize();
  EXPECT_EQ(info.m_bZoomEnabled, 1);
  // Checked only after Initialize, so the test fixes no value for the count before that call.
  EXPECT_EQ(info.m_nSizeCount, 10);
}

}  // namespace
