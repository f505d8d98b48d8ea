#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Cp932.h"
#include "TestSupport.h"
#include "Yubin.h"

namespace fs = std::filesystem;

namespace {

struct Row {
  const char* code;      // local-government code (field 0)
  const char* number;    // postal code (field 2)
  const char* prefecture;
  const char* city;
  const char* town;
  int severalTowns;      // field 12
};

// A small list in Japan Post's layout. 十, 表 and ソ end in the byte 0x5C in
// code page 932; 0493111 stands for three town areas.
const std::vector<Row> kRows = {
    {"01101", "0600000", "北海道", "札幌市中央区", "以下に掲載がない場合", 0},
    {"01101", "0640941", "北海道", "札幌市中央区", "旭ケ丘", 0},
    {"01101", "0600042", "北海道", "札幌市中央区", "大通西（１～１９丁目）", 0},
    {"01101", "0600041", "北海道", "札幌市中央区", "大通東", 0},
    {"01102", "0010000", "北海道", "札幌市北区", "以下に掲載がない場合", 0},
    {"01102", "0010010", "北海道", "札幌市北区", "北十条西（１～４丁目）", 0},
    {"01236", "0493111", "北海道", "北斗市", "十三軒", 1},
    {"01236", "0493111", "北海道", "北斗市", "表町", 1},
    {"01236", "0493111", "北海道", "北斗市", "ソ町", 1},
    {"02201", "0300000", "青森県", "青森市", "以下に掲載がない場合", 0},
    {"02201", "0300801", "青森県", "青森市", "新町", 0},
    {"13101", "1000000", "東京都", "千代田区", "以下に掲載がない場合", 0},
    {"13101", "1000001", "東京都", "千代田区", "千代田", 0},
    {"13101", "1006890", "東京都", "千代田区", "大手町ＪＡビル（地階・階層不明）", 0},
};

// One line in UTF-8 without its line end.
std::string ListLineUtf8(const Row& r) {
  const std::string number(r.number);
  return std::string(r.code) + ",\"" + number.substr(0, 3) + "  \",\"" + number +
         "\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼ\",\"ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ\",\"" + r.prefecture + "\",\"" + r.city + "\",\"" + r.town +
         "\",0,0,0," + std::to_string(r.severalTowns) + ",0,0";
}

// One line in code page 932 without its line end.
std::string ListLine(const Row& r) {
  const std::string utf8 = ListLineUtf8(r);
  bool ok = true;
  std::string bytes = cp932::fromUtf8(utf8, &ok);
  EXPECT_TRUE(ok) << utf8;
  return bytes;
}

std::string ListBytes(const std::vector<Row>& rows) {
  std::string out;
  for (const Row& r : rows) out += ListLine(r) + "\r\n";
  return out;
}

// Byte offset at which each row begins, and the list's length at the end.
std::vector<std::uint64_t> RowOffsets(const std::vector<Row>& rows) {
  std::vector<std::uint64_t> offsets{0};
  for (const Row& r : rows) offsets.push_back(offsets.back() + ListLine(r).size() + 2);
  return offsets;
}

std::string Cp(const char* utf8) { return cp932::fromUtf8(utf8); }

class YubinTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir = testsupport::makeTempDir("yubin");
    WriteList(kRows);
  }
  void WriteList(const std::vector<Row>& rows, const char* name = "KEN_ALL.csv") {
    ASSERT_TRUE(testsupport::writeFile(dir + "/" + name, ListBytes(rows)));
  }
  std::string Read(const char* name) { return testsupport::readFile(dir + "/" + name); }
  void Build(CYubin& yubin) {
    yubin.SetFolder(dir);
    ASSERT_EQ(yubin.CreateIndexFiles(), 1) << yubin.GetErrorMessage(-1);
  }

  std::string dir;
  std::vector<std::string> numbers;
  std::vector<std::string> addresses;
};

}  // namespace

TEST_F(YubinTest, IndexFilesHoldTheFirstLineOfEachPrefixAndEachMunicipalityRange) {
  CYubin yubin;
  Build(yubin);
  const std::vector<std::uint64_t> at = RowOffsets(kRows);

  // Prefix -> row of its first line; 060 comes back after 064 and keeps row 0.
  const std::vector<std::pair<int, int>> firstRows = {{60, 0}, {64, 1}, {1, 4}, {49, 6}, {30, 9}, {100, 11}};
  std::string expectedNo;
  for (int i = 0; i < 1000; ++i) {
    std::uint64_t offset = UINT64_MAX;
    for (const auto& [prefix, row] : firstRows)
      if (prefix == i) offset = at[static_cast<std::size_t>(row)];
    char record[16];
    std::snprintf(record, sizeof record, "%03d%08X,", i, static_cast<unsigned int>(offset & 0xFFFFFFFFu));
    expectedNo += record;
  }
  EXPECT_EQ(Read("noIndex.dat"), expectedNo);

  // Municipality -> its first row; each range ends where the next begins.
  const std::vector<std::pair<const char*, int>> municipalities = {
      {"北海道,札幌市中央区", 0}, {"北海道,札幌市北区", 4}, {"北海道,北斗市", 6}, {"青森県,青森市", 9},
      {"東京都,千代田区", 11}};
  std::string expectedAddr;
  for (std::size_t m = 0; m < municipalities.size(); ++m) {
    const std::uint64_t start = at[static_cast<std::size_t>(municipalities[m].second)];
    const std::uint64_t end =
        m + 1 < municipalities.size() ? at[static_cast<std::size_t>(municipalities[m + 1].second)] : at.back();
    char offsets[48];
    std::snprintf(offsets, sizeof offsets, ",%" PRIX64 ",%" PRIX64 "\r\n", start, end);
    expectedAddr += Cp(municipalities[m].first) + offsets;
  }
  EXPECT_EQ(Read("addrIndex.dat"), expectedAddr);

  EXPECT_FALSE(fs::exists(dir + "/_tmpno.dat"));
  EXPECT_FALSE(fs::exists(dir + "/_tmpaddr.dat"));
  EXPECT_EQ(yubin.GetStatus(), 0);
}

TEST_F(YubinTest, NumberToAddr) {
  struct Case {
    const char* number;
    int result;
    int status;
    std::vector<std::string> numbers;
    std::vector<std::string> addresses;
  };
  const std::vector<Case> cases = {
      // A catch-all line names prefecture and city only; field 12 "0" stops at once.
      {"0600000", 1, 9, {"0600000"}, {"北海道札幌市中央区"}},
      // Three digits: every line of the prefix up to the end of the prefecture's run.
      {"060", 1, 9, {"0600000", "0600042", "0600041"},
       {"北海道札幌市中央区", "北海道札幌市中央区大通西（１～１９丁目）", "北海道札幌市中央区大通東"}},
      // One code for three town areas, with 0x5C trail bytes in the texts.
      {"0493111", 1, 9, {"0493111", "0493111", "0493111"},
       {"北海道北斗市十三軒", "北海道北斗市表町", "北海道北斗市ソ町"}},
      {"0010010", 1, 9, {"0010010"}, {"北海道札幌市北区北十条西（１～４丁目）"}},
      {"0300801", 1, 9, {"0300801"}, {"青森県青森市新町"}},
      {"1000001", 1, 9, {"1000001"}, {"東京都千代田区千代田"}},
      {"0609999", 1, 10, {}, {}},
      {"06", 0, 11, {}, {}},
      {"060-0000", 0, 13, {}, {}},
      {"0000001", 0, 13, {}, {}},
      {"9990000", 0, 14, {}, {}},
  };
  CYubin yubin;
  Build(yubin);
  for (const Case& c : cases) {
    numbers = {"stale"};
    addresses = {"stale"};
    EXPECT_EQ(yubin.NumberToAddr(c.number, numbers, addresses), c.result) << c.number;
    EXPECT_EQ(yubin.GetStatus(), c.status) << c.number;
    EXPECT_EQ(numbers, c.numbers) << c.number;
    EXPECT_EQ(addresses, c.addresses) << c.number;
  }
}

TEST_F(YubinTest, AddrToNumber) {
  struct Case {
    const char* address;
    int result;
    int status;
    std::vector<std::string> numbers;
  };
  const std::vector<Case> cases = {
      // One address, two postal codes.
      {"北海道札幌市中央区大通", 1, 7, {"0600042", "0600041"}},
      {"  北海道北斗市", 1, 7, {"0493111", "0493111", "0493111"}},
      {"北海道北斗市表町", 1, 7, {"0493111"}},
      {"北海道北斗市ソ町", 1, 7, {"0493111"}},
      {"北海道札幌市北区北十条", 1, 7, {"0010010"}},
      // Shorter than a municipality's name: every municipality it begins.
      {"北海道札幌", 1, 7, {"0600000", "0640941", "0600042", "0600041", "0010000", "0010010"}},
      {"北海道", 1, 7,
       {"0600000", "0640941", "0600042", "0600041", "0010000", "0010010", "0493111", "0493111", "0493111"}},
      {"東京都千代田区千代田", 1, 7, {"1000001"}},
      {"北海道札幌市中央区存在", 1, 8, {}},
      {"札幌市中央区", 0, 14, {}},
      {"北", 0, 12, {}},
      {"   abc", 0, 12, {}},
  };
  CYubin yubin;
  Build(yubin);
  for (const Case& c : cases) {
    EXPECT_EQ(yubin.AddrToNumber(c.address, numbers, addresses), c.result) << c.address;
    EXPECT_EQ(yubin.GetStatus(), c.status) << c.address;
    EXPECT_EQ(numbers, c.numbers) << c.address;
    ASSERT_EQ(addresses.size(), numbers.size()) << c.address;
  }
  yubin.AddrToNumber("北海道札幌市中央区", numbers, addresses);
  EXPECT_EQ(addresses, (std::vector<std::string>{"北海道札幌市中央区", "北海道札幌市中央区旭ケ丘",
                                                 "北海道札幌市中央区大通西（１～１９丁目）",
                                                 "北海道札幌市中央区大通東"}));
}

TEST_F(YubinTest, InitLoadsWhatCreateIndexFilesWrote) {
  {
    CYubin first;
    EXPECT_EQ(first.Init(dir), 0);
    EXPECT_EQ(first.GetStatus(), 2);
    EXPECT_EQ(first.GetErrorMessage(-1), "インデックスファイルが見つかりません。");
    ASSERT_EQ(first.CreateIndexFiles(), 1);
  }
  CYubin yubin;
  ASSERT_EQ(yubin.Init(dir), 1);
  EXPECT_EQ(yubin.GetFolder(), dir);
  EXPECT_EQ(yubin.GetDataFile(), dir + "/KEN_ALL.csv");
  EXPECT_EQ(yubin.NumberToAddr("0493111", numbers, addresses), 1);
  EXPECT_EQ(addresses.size(), 3u);
  EXPECT_EQ(yubin.AddrToNumber("青森県青森市新町", numbers, addresses), 1);
  EXPECT_EQ(numbers, std::vector<std::string>{"0300801"});

  fs::remove(dir + "/addrIndex.dat");
  CYubin withoutAddrIndex;
  EXPECT_EQ(withoutAddrIndex.Init(dir), 0);
  EXPECT_EQ(withoutAddrIndex.GetStatus(), 1);
}

TEST_F(YubinTest, StatusMessages) {
  CYubin yubin;
  const std::vector<std::pair<int, std::string>> cases = {
      {0, ""}, {7, ""}, {9, ""}, {17, ""}, {-5, ""},
      {1, "郵便番号ファイルが見つかりません。"},
      {12, "住所が短すぎます。"},
      {16, "郵便番号から住所への変換でエラーがありました。"},
  };
  for (const auto& [code, message] : cases) EXPECT_EQ(yubin.GetErrorMessage(code), message) << code;
  yubin.NumberToAddr("1", numbers, addresses);
  EXPECT_EQ(yubin.GetErrorMessage(-1), "郵便番号が短すぎます。");
}

TEST_F(YubinTest, LoadAllKeepsTheCatchAllLines) {
  CYubin yubin;
  yubin.SetFolder(dir);
  ASSERT_EQ(yubin.LoadAll(), 1);
  EXPECT_EQ(yubin.m_allNumbers, (std::vector<unsigned int>{600000, 10000, 300000, 1000000}));
  ASSERT_EQ(yubin.m_allAddrs.size(), 4u);
  EXPECT_EQ(yubin.m_allAddrs[1], "北海道札幌市北区以下に掲載がない場合");
}

TEST_F(YubinTest, MissingListGivesItsStatus) {
  fs::remove(dir + "/KEN_ALL.csv");
  CYubin yubin;
  yubin.SetFolder(dir);
  EXPECT_EQ(yubin.CreateIndexFiles(), 0);
  EXPECT_EQ(yubin.GetStatus(), 1);
  EXPECT_EQ(yubin.LoadAll(), 0);
  EXPECT_EQ(yubin.GetStatus(), 1);
}

TEST_F(YubinTest, ListNameIsFoundWhateverItsLetterCase) {
  fs::rename(dir + "/KEN_ALL.csv", dir + "/KEN_ALL.CSV");
  CYubin yubin;
  Build(yubin);
  EXPECT_EQ(yubin.GetDataFile(), dir + "/KEN_ALL.CSV");
  EXPECT_EQ(yubin.NumberToAddr("1000001", numbers, addresses), 1);
  EXPECT_EQ(addresses, std::vector<std::string>{"東京都千代田区千代田"});
}

// An index that names fewer municipalities than the one loaded before must
// not leave the earlier ones behind, and an empty name must not end the walk.
TEST_F(YubinTest, AddrIndexReloadReplacesEveryRecord) {
  CYubin yubin;
  Build(yubin);
  const std::vector<std::uint64_t> at = RowOffsets(kRows);
  char line[128];
  // A record without a prefecture first, then one municipality.
  std::snprintf(line, sizeof line, ",%s,0,0\r\n%s,%" PRIX64 ",%" PRIX64 "\r\n", Cp("石狩市").c_str(),
                Cp("青森県,青森市").c_str(), at[9], at[11]);
  ASSERT_TRUE(testsupport::writeFile(dir + "/addrIndex.dat", line));
  ASSERT_EQ(yubin.LoadAddrIndexFile(), 1);
  EXPECT_EQ(yubin.AddrToNumber("青森県青森市新町", numbers, addresses), 1);
  EXPECT_EQ(numbers, std::vector<std::string>{"0300801"});
  EXPECT_EQ(yubin.AddrToNumber("東京都千代田区", numbers, addresses), 0);
  EXPECT_EQ(yubin.GetStatus(), 14);
}

// The list grows at both ends, so every old offset is wrong and the prefix
// 900 is new. Each way the new data can arrive, the next lookup must read it
// right.
TEST_F(YubinTest, ReplacedListIsPickedUpByTheNextLookup) {
  std::vector<Row> newRows = kRows;
  newRows.insert(newRows.begin(), Row{"01101", "0600043", "北海道", "札幌市中央区", "大通新町", 0});
  newRows.push_back(Row{"47201", "9000000", "沖縄県", "那覇市", "以下に掲載がない場合", 0});
  const std::string oldAddrIndex = [&] {
    CYubin builder;
    Build(builder);
    return Read("addrIndex.dat");
  }();

  struct Case {
    const char* name;
    void (*arrive)(YubinTest& t, const std::string& oldAddrIndex);
  };
  const Case cases[] = {
      {"list only", [](YubinTest&, const std::string&) {}},
      {"list and rebuilt index",
       [](YubinTest& t, const std::string&) {
         CYubin other;
         t.Build(other);
       }},
      {"list and half-replaced index",
       [](YubinTest& t, const std::string& old) {
         CYubin other;
         t.Build(other);
         ASSERT_TRUE(testsupport::writeFile(t.dir + "/addrIndex.dat", old));
       }},
  };
  for (const Case& c : cases) {
    WriteList(kRows);
    CYubin builder;
    Build(builder);
    CYubin server;
    ASSERT_EQ(server.Init(dir), 1) << c.name;
    ASSERT_EQ(server.NumberToAddr("0493111", numbers, addresses), 1) << c.name;

    WriteList(newRows);
    c.arrive(*this, oldAddrIndex);

    EXPECT_EQ(server.NumberToAddr("0493111", numbers, addresses), 1) << c.name;
    EXPECT_EQ(addresses, (std::vector<std::string>{"北海道北斗市十三軒", "北海道北斗市表町", "北海道北斗市ソ町"}))
        << c.name;
    EXPECT_EQ(server.NumberToAddr("9000000", numbers, addresses), 1) << c.name;
    EXPECT_EQ(addresses, std::vector<std::string>{"沖縄県那覇市"}) << c.name;
    EXPECT_EQ(server.AddrToNumber("北海道札幌市中央区大通", numbers, addresses), 1) << c.name;
    EXPECT_EQ(numbers, (std::vector<std::string>{"0600043", "0600042", "0600041"})) << c.name;
    EXPECT_EQ(server.AddrToNumber("東京都千代田区千代田", numbers, addresses), 1) << c.name;
    EXPECT_EQ(numbers, std::vector<std::string>{"1000001"}) << c.name;
  }
}

// A rebuild that fails leaves the index files that were there before.
TEST_F(YubinTest, FailedRebuildLeavesTheOldPair) {
  CYubin first;
  Build(first);
  const std::string oldNo = Read("noIndex.dat");
  const std::string oldAddr = Read("addrIndex.dat");
  std::vector<Row> newRows = kRows;
  newRows.insert(newRows.begin(), Row{"01101", "0600043", "北海道", "札幌市中央区", "大通新町", 0});
  WriteList(newRows);

  // A temporary file that cannot be created.
  fs::create_directory(dir + "/_tmpaddr.dat");
  CYubin yubin;
  yubin.SetFolder(dir);
  EXPECT_EQ(yubin.CreateIndexFiles(), 0);
  EXPECT_EQ(yubin.GetStatus(), 2);
  EXPECT_EQ(Read("noIndex.dat"), oldNo);
  EXPECT_EQ(Read("addrIndex.dat"), oldAddr);
  EXPECT_FALSE(fs::exists(dir + "/_tmpno.dat"));
  fs::remove(dir + "/_tmpaddr.dat");

  // The second of the two renames fails: the first is undone.
  fs::remove(dir + "/addrIndex.dat");
  fs::create_directory(dir + "/addrIndex.dat");
  EXPECT_EQ(yubin.CreateIndexFiles(), 0);
  EXPECT_EQ(yubin.GetStatus(), 3);
  EXPECT_EQ(Read("noIndex.dat"), oldNo);
  EXPECT_FALSE(fs::exists(dir + "/_tmpno.dat"));
  EXPECT_FALSE(fs::exists(dir + "/_tmpaddr.dat"));
  // The tables were built from the list all the same.
  EXPECT_EQ(yubin.NumberToAddr("0600043", numbers, addresses), 1);
  EXPECT_EQ(addresses, std::vector<std::string>{"北海道札幌市中央区大通新町"});
}

// A list that is cut, holds a broken byte or a line of another field count
// is refused with the number of its first bad line, and the index files
// built before stay as they were.
TEST_F(YubinTest, BrokenListIsRefusedAndTheIndexFilesStay) {
  CYubin first;
  Build(first);
  const std::string oldNo = Read("noIndex.dat");
  const std::string oldAddr = Read("addrIndex.dat");
  const std::string good = ListBytes(kRows);
  const std::vector<std::uint64_t> at = RowOffsets(kRows);
  const auto inserted = [&](std::uint64_t pos, const std::string& bytes) {
    std::string list = good;
    list.insert(pos, bytes);
    return list;
  };
  // Row 4 is the first line of 札幌市北区; a lone lead byte at the end of its city.
  const std::uint64_t afterCityOfRow4 = at[4] + ListLine(kRows[4]).find(Cp("札幌市北区")) + Cp("札幌市北区").size();
  const std::uint64_t endOfRow6 = at[7] - 2;
  std::string utf8;
  for (const Row& r : kRows) utf8 += ListLineUtf8(r) + "\r\n";
  utf8.insert(ListLineUtf8(kRows[0]).size() + 2 + ListLineUtf8(kRows[1]).size() + 2 + 30, "\xFF");

  struct Case {
    const char* name;
    std::string list;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"cut in the middle of the last line", good.substr(0, at[13] + 20), "14行目が正しくありません（途中で切れています）"},
      {"cut inside a double-byte character", good.substr(0, at[13] + ListLine(kRows[13]).find(Cp("千")) + 1),
       "14行目が正しくありません（途中で切れています）"},
      {"a lone lead byte on a municipality's first line", inserted(afterCityOfRow4, "\x82"),
       "5行目が正しくありません（読めない文字があります）"},
      {"a byte code page 932 leaves unused", inserted(at[8] + 40, "\xFD"),
       "9行目が正しくありません（読めない文字があります）"},
      {"a NUL byte", inserted(at[2] + 3, std::string(1, '\0')), "3行目が正しくありません（読めない文字があります）"},
      {"a row with one field fewer", good.substr(0, endOfRow6 - 2) + good.substr(endOfRow6),
       "7行目が正しくありません（項目の数が14個で、1行目の15個と違います）"},
      {"a row with one field more", inserted(endOfRow6, ",0"),
       "7行目が正しくありません（項目の数が16個で、1行目の15個と違います）"},
      {"a UTF-8 list with a broken byte", utf8, "3行目が正しくありません（読めない文字があります）"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(testsupport::writeFile(dir + "/KEN_ALL.csv", c.list)) << c.name;
    CYubin yubin;
    yubin.SetFolder(dir);
    EXPECT_EQ(yubin.CreateIndexFiles(), 0) << c.name;
    EXPECT_EQ(yubin.GetStatus(), 3) << c.name;
    EXPECT_EQ(yubin.GetErrorMessage(-1),
              std::string("インデックスファイル作成に失敗しました。郵便番号ファイルの") + c.problem + "。")
        << c.name;
    EXPECT_EQ(yubin.GetErrorMessage(3), "インデックスファイル作成に失敗しました。") << c.name;
    EXPECT_EQ(Read("noIndex.dat"), oldNo) << c.name;
    EXPECT_EQ(Read("addrIndex.dat"), oldAddr) << c.name;
    EXPECT_FALSE(fs::exists(dir + "/_tmpno.dat")) << c.name;
    EXPECT_FALSE(fs::exists(dir + "/_tmpaddr.dat")) << c.name;
  }
}

// A list saved as UTF-8, with or without a byte-order mark, answers the same
// texts, and a character code page 932 lacks comes back as it stands.
TEST_F(YubinTest, Utf8ListIsReadAsUtf8) {
  std::vector<Row> rows = kRows;
  rows.push_back({"13101", "1000002", "東京都", "千代田区", "𠮷野町", 0});
  for (const char* mark : {"", "\xEF\xBB\xBF"}) {
    const std::string name = *mark ? "with a byte-order mark" : "without a byte-order mark";
    std::string list = mark;
    for (const Row& r : rows) list += ListLineUtf8(r) + "\r\n";
    ASSERT_TRUE(testsupport::writeFile(dir + "/KEN_ALL.csv", list));
    CYubin builder;
    Build(builder);
    // The index files stay code page 932.
    EXPECT_EQ(Read("addrIndex.dat").substr(0, Cp("北海道,札幌市中央区,").size()), Cp("北海道,札幌市中央区,")) << name;

    CYubin server;
    ASSERT_EQ(server.Init(dir), 1) << name;
    for (CYubin* yubin : {&builder, &server}) {
      EXPECT_EQ(yubin->NumberToAddr("0600000", numbers, addresses), 1) << name;
      EXPECT_EQ(addresses, std::vector<std::string>{"北海道札幌市中央区"}) << name;
      EXPECT_EQ(yubin->NumberToAddr("0493111", numbers, addresses), 1) << name;
      EXPECT_EQ(addresses, (std::vector<std::string>{"北海道北斗市十三軒", "北海道北斗市表町", "北海道北斗市ソ町"}))
          << name;
      EXPECT_EQ(yubin->NumberToAddr("1000002", numbers, addresses), 1) << name;
      EXPECT_EQ(addresses, std::vector<std::string>{"東京都千代田区𠮷野町"}) << name;
      EXPECT_EQ(yubin->AddrToNumber("東京都千代田区𠮷野", numbers, addresses), 1) << name;
      EXPECT_EQ(numbers, std::vector<std::string>{"1000002"}) << name;
      EXPECT_EQ(yubin->AddrToNumber("北海道札幌市中央区", numbers, addresses), 1) << name;
      EXPECT_EQ(numbers, (std::vector<std::string>{"0600000", "0640941", "0600042", "0600041"})) << name;
      EXPECT_EQ(addresses.front(), "北海道札幌市中央区") << name;
    }
    ASSERT_EQ(server.LoadAll(), 1) << name;
    ASSERT_EQ(server.m_allAddrs.size(), 4u) << name;
    EXPECT_EQ(server.m_allAddrs[1], "北海道札幌市北区以下に掲載がない場合") << name;
  }
}

// A list replaced under a running server with a stray byte on the first line
// of a municipality: the other lines of that municipality are still found.
TEST_F(YubinTest, StrayByteOnAMunicipalitysFirstLineLosesThatLineAlone) {
  CYubin server;
  Build(server);
  std::string list = ListBytes(kRows);
  const std::vector<std::uint64_t> at = RowOffsets(kRows);
  list.insert(at[4] + ListLine(kRows[4]).find(Cp("札幌市北区")) + Cp("札幌市北区").size(), "\x82");
  ASSERT_TRUE(testsupport::writeFile(dir + "/KEN_ALL.csv", list));
  EXPECT_EQ(server.AddrToNumber("北海道札幌市北区北十条", numbers, addresses), 1);
  EXPECT_EQ(numbers, std::vector<std::string>{"0010010"});
  EXPECT_EQ(server.NumberToAddr("001", numbers, addresses), 1);
  EXPECT_EQ(addresses, std::vector<std::string>{"北海道札幌市北区北十条西（１～４丁目）"});
}
