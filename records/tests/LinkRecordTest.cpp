/*
 * Checks the byte images of three kinds of record by building one, serializing it and loading the
 * bytes into a second object that is then compared. A filled image of each record is also cut at
 * every shorter length and must throw ArchiveError, so that half a record cannot pass for a whole
 * one. The charge lists have one image per kind, picked by a number given to both directions.
 */
#include <gtest/gtest.h>

#include "FixedCharge.h"
#include "ImageTestSupport.h"
#include "RendoData.h"
#include "RendoKey.h"

TEST(RendoKey, DefaultsAndRoundTrip) {
  RendoKey key;
  const std::string image = Serialize(key);
  EXPECT_EQ(image.substr(0, 4), Bytes({0, 0, 0, 0})) << "IsLinked first";
  RendoKey back;
  // Both fields start off their defaults, so the checks below pass only if loading overwrites
  // them.
  back.IsLinked = 1;
  back.sDBFilePath = "x";
  Deserialize(image, back);
  EXPECT_EQ(back.sValueName, (std::array<std::string, 4>{"初診料", "治療代", "往診料", "雑費"}));
  EXPECT_EQ(back.bFlag, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(back.IsLinked, 0);
  EXPECT_EQ(back.sDBFilePath, "");

  key.IsLinked = 1;
  key.bFlag = {1, 0, 1, 0};
  key.sSyosinryoItem = "初診料金";
  key.sDBFilePath = "/home/u/家計簿.db";
  RendoKey copy(key);
  EXPECT_TRUE(RoundTrip(copy) == key);
  copy.Clear();
  EXPECT_TRUE(copy == RendoKey());
  ExpectEveryPrefixFails(Serialize(key), [] { return std::make_unique<RendoKey>(); }, "link settings");
}

TEST(RendoData, ImageCarriesTheCountFour) {
  RendoData d;
  d.m_sSummary = "00000012 山田";
  d.m_date = OleDateTime(2024, 5, 3, 0, 0, 0);
  d.m_nRefID = 12;
  d.m_nAmount = {1500, 3000, 0, 200};
  d.m_sRemark = "備考";
  const std::string image = Serialize(d);
  // In UTF-8 the summary takes 15 bytes, so the count sits at 1 + 15 + 12 + 4 + 4 = 36.
  const std::size_t countAt = 1 + d.m_sSummary.size() + 12 + 4 + 4;  // text, date, two numbers
  EXPECT_EQ(BytesToInt(image, countAt), 4);
  RendoData back;
  Deserialize(image, back);
  EXPECT_EQ(back.m_sSummary, d.m_sSummary);
  EXPECT_TRUE(back.m_date == d.m_date);
  EXPECT_EQ(back.m_nAmount, d.m_nAmount);
  EXPECT_EQ(back.m_sRemark, "備考");

  // Six amounts: the first four are kept and the rest read past.
  std::string six = image.substr(0, countAt) + IntToBytes(6);
  for (int a : {1, 2, 3, 4, 5, 6}) six += IntToBytes(a);
  // Skips the old count and its four amounts, 4 + 16 bytes, so the remark follows the sixth
  // amount.
  six += image.substr(countAt + 4 + 16);
  RendoData wide;
  Deserialize(six, wide);
  EXPECT_EQ(wide.m_nAmount, (std::array<std::int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(wide.m_sRemark, "備考");
  ExpectEveryPrefixFails(image, [] { return std::make_unique<RendoData>(); }, "cash-book entry");
}

TEST(FixedCharge, ListImages) {
  CFixedCharge charge;
  EXPECT_EQ(charge.Serialize(2), Bytes({0, 0, 0, 0}));
  charge.List(2) = {500, -1, 300};
  const std::string image = charge.Serialize(2);
  EXPECT_EQ(image, IntToBytes(3) + IntToBytes(500) + IntToBytes(-1) + IntToBytes(300));
  CFixedCharge back;
  back.List(1) = {9};
  const CFixedCharge copy = back.Deserialize(image, 2);
  EXPECT_EQ(copy.List(2), charge.List(2));
  EXPECT_EQ(copy.List(1), std::vector<std::int32_t>{9}) << "other kinds untouched";

  CFixedCharge other = charge;
  EXPECT_TRUE(other == charge);
  other.List(2) = {300, -1, 500};
  EXPECT_TRUE(other != charge);

  for (std::size_t n = 0; n < image.size(); ++n) {
    CFixedCharge part;
    EXPECT_THROW(part.Deserialize(image.substr(0, n), 2), ArchiveError) << n;
  }
  // The image is good for kind 2, so the second throw comes from the kind number alone.
  EXPECT_THROW(charge.Serialize(0), ArchiveError);
  EXPECT_THROW(charge.Deserialize(image, 4), ArchiveError);
}
