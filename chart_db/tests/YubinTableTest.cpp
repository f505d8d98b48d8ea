/*
 * Checks lookups between postal codes and addresses against an index built from a four-line list,
 * and the byte layout of a lookup's answer. The fixture writes the list into a temporary folder,
 * has CYubin build the index files there and opens them with CYubinTable, so its tests start from
 * a ready table. The last test needs no folder: it takes a serialized answer apart by its length
 * prefixes.
 */
#include "YubinTable.h"

#include <gtest/gtest.h>

#include "Archive.h"
#include "ByteImage.h"
#include "Cp932.h"
#include "TestSupport.h"

namespace {

// A tiny list in Japan Post's layout, in code page 932.
std::string ListLine(const char* code, const char* number, const char* prefecture, const char* city,
                     const char* town) {
  const std::string n(number);
  // The second column is the first three digits padded with two spaces: 1000001 gives "100  "
  // there and stands in full in the third.
  return cp932::fromUtf8(std::string(code) + ",\"" + n.substr(0, 3) + "  \",\"" + n + "\",\"ｶﾅ\",\"ｶﾅ\",\"ｶﾅ\",\"" +
                         prefecture + "\",\"" + city + "\",\"" + town + "\",0,0,0,0,0,0") +
         "\r\n";
}

class YubinTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::makeTempDir("yubintable");
    // Three numbers share the prefix 100, so a short lookup has several hits; 0300801 begins with
    // a zero that must survive.
    ASSERT_TRUE(testsupport::writeFile(dir + "/KEN_ALL.csv",
                                       ListLine("13101", "1000000", "東京都", "千代田区", "以下に掲載がない場合") +
                                           ListLine("13101", "1000001", "東京都", "千代田区", "千代田") +
                                           ListLine("13101", "1000002", "東京都", "千代田区", "皇居外苑") +
                                           ListLine("02201", "0300801", "青森県", "青森市", "新町")));
    CYubin builder;
    builder.SetFolder(dir);
    // The index must exist before Init opens the folder. Success is 1 here but 0 for Init.
    ASSERT_EQ(1, builder.CreateIndexFiles());
    ASSERT_EQ(0, table.Init(dir));
  }
  std::string dir;
  CYubinTable table;
  std::vector<std::string> codes;
  std::vector<std::string> addresses;
};

TEST_F(YubinTableTest, LookupsKeepCodesAndAddressesIndexAligned) {
  ASSERT_EQ(0, table.NumberToAddr("0300801", codes, addresses));
  EXPECT_EQ((std::vector<std::string>{"0300801"}), codes);
  EXPECT_EQ((std::vector<std::string>{"青森県青森市新町"}), addresses);

  ASSERT_EQ(0, table.NumberToAddr("100", codes, addresses));
  ASSERT_EQ(3u, codes.size());
  ASSERT_EQ(codes.size(), addresses.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // The order of the hits is not fixed by this test, so the address is checked at whatever index
    // its code has.
    if (codes[i] == "1000001") {
      EXPECT_EQ("東京都千代田区千代田", addresses[i]);
    }
  }

  ASSERT_EQ(0, table.AddrToNumber("東京都千代田区千代田", codes, addresses));
  EXPECT_EQ((std::vector<std::string>{"1000001"}), codes);
  EXPECT_EQ(0, table.m_nError);
}

TEST_F(YubinTableTest, FailedLookupsGiveTheirCodes) {
  EXPECT_EQ(CYubinTable::ERR_NUMBER_TO_ADDR, table.NumberToAddr("1009999", codes, addresses));
  // Two digits fail although three listed numbers begin with them.
  EXPECT_EQ(CYubinTable::ERR_NUMBER_TO_ADDR, table.NumberToAddr("10", codes, addresses));
  EXPECT_EQ(CYubinTable::ERR_ADDR_TO_NUMBER, table.AddrToNumber("大阪府大阪市", codes, addresses));
  EXPECT_EQ(CYubinTable::ERR_ADDR_TO_NUMBER, table.m_nError);
  CYubinTable nothing;
  EXPECT_EQ(CYubinTable::ERR_YUBIN_FILE_NOT_FOUND, nothing.Init(testsupport::makeTempDir("noyubin")));
}

TEST(YubinResult, BodyHoldsTwoLengthPrefixedStringArrays) {
  const std::vector<std::string> codes{"1000001", "1000002"};
  const std::vector<std::string> addresses{"東京都千代田区千代田", "東京都千代田区皇居外苑"};
  const std::string body = SerializeYubinResult(codes, addresses);
  const int first = BytesToInt(body, 0);
  Archive a(std::string_view(body).substr(4, static_cast<std::size_t>(first)));
  EXPECT_EQ(codes, a.ReadStringArray());
  const std::size_t second = 4 + static_cast<std::size_t>(first);
  const int length = BytesToInt(body, second);
  // The second array ends the body; no bytes may follow it.
  ASSERT_EQ(body.size(), second + 4 + static_cast<std::size_t>(length));
  Archive b(std::string_view(body).substr(second + 4));
  EXPECT_EQ(addresses, b.ReadStringArray());
}

}  // namespace
