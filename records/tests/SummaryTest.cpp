#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "SummaryInfo.h"
#include "SummaryResult.h"

TEST(SummaryInfo, ImageAndDefaults) {
  CSummaryInfo info;
  const std::string image = Serialize(info);
  ASSERT_EQ(image.size(), 31u);
  EXPECT_EQ(image, IntToBytes(0) + IntToBytes(0) + Bytes({0, 0}) + IntToBytes(-1) + IntToBytes(-1) + IntToBytes(0) +
                       IntToBytes(1) + IntToBytes(1) + Bytes({0}));
  info.nVert = 2;
  info.sTemplate = "[問診]";
  info.sName = "全ての代金";
  info.infoKind = 2;
  info.sSearchString = "肩";
  EXPECT_TRUE(RoundTrip(info) == info);
  info.Clear();
  EXPECT_TRUE(info == CSummaryInfo());
  ExpectEveryPrefixFails(image, [] { return std::make_unique<CSummaryInfo>(); }, "summary query");
}

TEST(SummaryResult, EmptyImageIsForty) {
  CSummaryResult result;
  EXPECT_EQ(Serialize(result), std::string(40, '\0'));
}

TEST(SummaryResult, RoundTrip) {
  CSummaryResult result;
  result.Allocate(3, 15);
  result.Cell(1, 0) = 12;
  result.Cell(1, 14) = 7;
  result.Cell(2, 14) = 7;
  CPerson p;
  p["ID"].SetValue(kKindLong, 12);
  p["名前"].SetValueFromText(kKindText, "山田");
  result.persons.emplace(12, p);
  CIniDovraData ini;
  ini["ID"].SetValue(kKindLong, 3);
  ini.feeItems["治療代"].SetValue(kKindFloat, 500.0f);
  result.iniDovras.emplace(3, ini);
  result.nYMin = 2020;
  result.nYMax = 2024;
  result.nPersonCount = 1;
  CSummaryResult back = RoundTrip(result);
  EXPECT_EQ(back.nRows, 3);
  EXPECT_EQ(back.nCols, 15);
  EXPECT_EQ(back.pData, result.pData);
  EXPECT_TRUE(back.persons.at(12) == p);
  EXPECT_EQ(back.iniDovras.at(3).feeItems["治療代"].GetInt(), 500);
  EXPECT_EQ(back.nYMax, 2024);
  EXPECT_EQ(back.nPersonCount, 1);
  ExpectEveryPrefixFails(Serialize(result), [] { return std::make_unique<CSummaryResult>(); }, "summary result");
}

TEST(SummaryResult, LoadingReplacesWhatWasHeld) {
  CSummaryResult held;
  held.Allocate(4, 4);
  held.persons.emplace(99, CPerson(99));
  held.nHitCount = 5;
  CSummaryResult empty;
  Deserialize(Serialize(empty), held);
  EXPECT_EQ(held.nRows, 0);
  EXPECT_TRUE(held.pData.empty());
  EXPECT_TRUE(held.persons.empty());
  EXPECT_EQ(held.nHitCount, 0);
}

TEST(SummaryResult, RepeatedPatientIdKeepsTheLaterRecord) {
  CSummaryResult r;
  CPerson first(5), second(5);
  first["名前"] = DataItem("名前", kKindText);
  first["名前"].SetValueFromText(kKindText, "前");
  second["フリガナ"] = DataItem("フリガナ", kKindText);
  second["フリガナ"].SetValueFromText(kKindText, "アト");
  std::string image = IntToBytes(0) + IntToBytes(0) + IntToBytes(2) + IntToBytes(5) + Serialize(first) +
                      IntToBytes(5) + Serialize(second) + std::string(28, '\0');
  Deserialize(image, r);
  ASSERT_EQ(r.persons.size(), 1u);
  EXPECT_EQ(r.persons.at(5).ItemText("フリガナ"), "アト");
  EXPECT_EQ(r.persons.at(5).ItemText("名前"), "");
}

TEST(SummaryResult, BadSizesAreRefused) {
  struct Case {
    const char* what;
    int rows, cols;
  };
  const Case cases[] = {
      {"negative rows", -1, 2}, {"negative columns", 2, -3}, {"too many cells", 1000, 1000}, {"overflowing", 0x7FFFFFFF, 0x7FFFFFFF},
  };
  for (const auto& c : cases) {
    CSummaryResult r;
    const std::string image = IntToBytes(c.rows) + IntToBytes(c.cols) + std::string(32, '\0');
    EXPECT_THROW(Deserialize(image, r), ArchiveError) << c.what;
  }
}
