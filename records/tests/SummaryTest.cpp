/*
 * Checks the stored form of a summary query and of its result, a grid of cells with the patient
 * and chart records behind it. Small images are compared byte for byte, and some are built by hand
 * because a result object could not produce them, such as one with two records under the same ID.
 * A result's image starts with rows and columns, then come the cells, the counted patient records
 * and the rest, the chart records among it; the hand-made images depend on that order.
 */
#include <gtest/gtest.h>

#include "ImageTestSupport.h"
#include "SummaryInfo.h"
#include "SummaryResult.h"
#include "SummaryStorer.h"

TEST(SummaryInfo, ImageAndDefaults) {
  CSummaryInfo info;
  const std::string image = Serialize(info);
  // Seven four-byte numbers and three empty texts of one byte each: 28 + 3 = 31.
  ASSERT_EQ(image.size(), 31u);
  EXPECT_EQ(image, IntToBytes(0) + IntToBytes(0) + Bytes({0, 0}) + IntToBytes(-1) + IntToBytes(-1) + IntToBytes(0) +
                       IntToBytes(1) + IntToBytes(1) + Bytes({0}));
  info.nVert = 2;
  info.sTemplate = "[問診]";
  info.sName = "全ての代金";
  info.infoKind = 2;
  info.sSearchString = "肩";
  EXPECT_TRUE(RoundTrip(info) == info);
  // Clear has to restore the defaults, not zeros: two of the numbers start at -1 and two at 1.
  info.Clear();
  EXPECT_TRUE(info == CSummaryInfo());
  ExpectEveryPrefixFails(image, [] { return std::make_unique<CSummaryInfo>(); }, "summary query");
}

TEST(SummaryResult, EmptyImageIsForty) {
  CSummaryResult result;
  // The sizes take 4 + 4 bytes, the patient count 4 and what follows the patients 28, which makes
  // 40. Without rows and columns there are no cell bytes.
  EXPECT_EQ(Serialize(result), std::string(40, '\0'));
}

TEST(SummaryResult, RoundTrip) {
  CSummaryResult result;
  // Comes before the Cell calls because it sets up the 3 x 15 = 45 cells they write to.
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
  // The fees travel inside the chart record; the float 500 is read back here as an integer.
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
  // Unlike a single record, which merges into its items, a loaded result replaces cells, patients
  // and totals, so nothing of an earlier answer shows through.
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
  // Put together by hand, since the persons map holds one record per ID: sizes 0 and 0, a count of
  // 2, ID 5 twice with its record, and 28 zero bytes for the rest.
  std::string image = IntToBytes(0) + IntToBytes(0) + IntToBytes(2) + IntToBytes(5) + Serialize(first) +
                      IntToBytes(5) + Serialize(second) + std::string(28, '\0');
  Deserialize(image, r);
  ASSERT_EQ(r.persons.size(), 1u);
  EXPECT_EQ(r.persons.at(5).ItemText("フリガナ"), "アト");
  // The later record replaces the earlier one whole; the first one's name is not merged in.
  EXPECT_EQ(r.persons.at(5).ItemText("名前"), "");
}

TEST(SummaryResult, BadSizesAreRefused) {
  struct Case {
    const char* what;
    int rows, cols;
  };
  // A million cells of four bytes would need 4,000,000 bytes where 32 are left. In the last case
  // the product wraps to 1 in 32 bits, so a size check made on a 32-bit product would let it pass.
  const Case cases[] = {
      {"negative rows", -1, 2}, {"negative columns", 2, -3}, {"too many cells", 1000, 1000}, {"overflowing", 0x7FFFFFFF, 0x7FFFFFFF},
  };
  for (const auto& c : cases) {
    CSummaryResult r;
    // The 32 zero bytes bring the image to the 40 of an empty result, so the sizes are the one
    // thing wrong with it.
    const std::string image = IntToBytes(c.rows) + IntToBytes(c.cols) + std::string(32, '\0');
    EXPECT_THROW(Deserialize(image, r), ArchiveError) << c.what;
  }
}

// A reader that shows a few fields of each row keeps only those items of
// each record as it reads (with their names, in the order asked); the rest
// of the image is read past, the later of a repeated ID still wins, and an
// item the record lacks is not made up.
TEST(SummaryResult, LoadingWithKeepListsKeepsOnlyThoseItems) {
  // Makes the item anew before setting its text, since a record built from an ID alone starts with
  // just its "ID" item.
  auto set = [](DataItemMap& record, const char* name, const char* text) {
    record[name] = DataItem(name, kKindText);
    record[name].SetValueFromText(kKindText, text);
  };
  CSummaryResult sent;
  sent.Allocate(3, 15);
  CPerson first(5), second(5), other(6);
  for (CPerson* p : {&first, &second, &other}) {
    set(*p, "住所１", "東京都");
    set(*p, "電話番号", "03-0000-0000");
  }
  set(first, "名前", "前");
  set(second, "名前", "後");
  set(second, "フリガナ", "アト");
  set(other, "名前", "他");
  // Template data on this record shows further down that a keep list drops the template as well.
  other.templateName = "P\\標準";
  other.templateItems["既往歴"] = DataItem("既往歴", kKindText);
  CIniDovraData chart;
  set(chart, "ID", "11");
  set(chart, "主訴・病名", "腰痛");
  set(chart, "初診料", "2000");
  chart.feeItems["治療代"].SetValue(kKindFloat, 500.0f);
  sent.iniDovras.emplace(11, chart);
  sent.nPersonCount = 2;
  std::string image = Serialize(sent);
  // Two records of ID 5 and one of 6 in place of the empty patient list.
  const std::size_t persons = 8 + 3 * 15 * 4;
  // The offset is 188: 8 bytes of sizes plus 45 cells of 4 bytes. The count of 0 found there gives
  // way to 3 and three pairs of ID and record, and the bytes behind it move along unchanged.
  image.replace(persons, 4, IntToBytes(3) + IntToBytes(5) + Serialize(first) + IntToBytes(5) +
                                Serialize(second) + IntToBytes(6) + Serialize(other));
  CSummaryResult got;
  // Set before loading, because the choice is made while the image is read. 紹介元 is in none of the
  // records.
  got.keepPersonItems = {"フリガナ", "名前", "紹介元"};
  got.keepChartItems = {"ID", "主訴・病名"};
  Deserialize(image, got);
  ASSERT_EQ(got.persons.size(), 2u);
  const CPerson& later = got.persons.at(5);
  // The order is that of the keep list, although 名前 was set first.
  EXPECT_EQ(later.nameList, (std::vector<std::string>{"フリガナ", "名前"}));
  EXPECT_EQ(later.items.size(), 2u);
  EXPECT_EQ(later.ItemText("名前"), "後");
  EXPECT_EQ(later.ItemText("フリガナ"), "アト");
  const CPerson& kept = got.persons.at(6);
  EXPECT_EQ(kept.ItemText("名前"), "他");
  EXPECT_EQ(kept.ItemText("フリガナ"), "") << "the item of the record read before is not carried over";
  EXPECT_TRUE(kept.templateName.empty());
  EXPECT_TRUE(kept.templateItems.items.empty());
  ASSERT_EQ(got.iniDovras.size(), 1u);
  EXPECT_EQ(got.iniDovras.at(11).items.size(), 2u);
  EXPECT_EQ(got.iniDovras.at(11).ItemText("主訴・病名"), "腰痛");
  // Stored after the patients, so the right value here shows that the dropped items were read past
  // to the exact byte.
  EXPECT_EQ(got.nPersonCount, 2);
  // Without keep lists every item stays.
  CSummaryResult whole;
  Deserialize(image, whole);
  EXPECT_EQ(whole.persons.at(6).templateName, other.templateName);
  EXPECT_EQ(whole.persons.at(6).ItemText("住所１"), "東京都");
  EXPECT_EQ(whole.persons.at(5).ItemText("電話番号"), "03-0000-0000");
}

TEST(SummaryResult, StoredInPartsIsTheCountedImageStoredAtOnce) {
  CSummaryResult result;
  result.Allocate(5, 4);
  for (std::int32_t id = 1; id <= 3; ++id) {
    result.Cell(id, 0) = id;
    CPerson p;
    p["ID"].SetValue(kKindLong, id);
    p["名前"].SetValueFromText(kKindText, "患者" + std::to_string(id));
    result.persons.emplace(id, p);
  }
  for (std::int32_t id = 7; id <= 8; ++id) {
    CIniDovraData ini;
    ini["ID"].SetValue(kKindLong, id);
    result.iniDovras.emplace(id, ini);
  }
  result.nYMin = 2020;
  result.nHitCount = 4;
  const std::string whole = SerializeCounted(result);
  // Three patients and two charts are five records, which gives 5, 3, 2, 1 and 1 parts. Sizes 5
  // and 100 need a single part, so patients and charts share one limit.
  for (std::size_t perPart : {1u, 2u, 3u, 5u, 100u}) {
    Archive ar;
    BeginCounted(ar);
    CSummaryStorer storer(result);
    // Starts at 1 because the final call, which returns true, does not reach the increment.
    // StoreSome has to report the end on the call that stores the last record; one call later
    // would make the count too high.
    int parts = 1;
    while (!storer.StoreSome(ar, perPart)) ++parts;
    EXPECT_EQ(whole, TakeCounted(ar)) << perPart << " per part";
    EXPECT_EQ(parts, static_cast<int>((5 + perPart - 1) / perPart)) << perPart;
  }
  CSummaryResult back;
  // Skips the four-byte count in front, which is not part of the result's own image.
  Deserialize(std::string_view(whole).substr(4), back);
  EXPECT_EQ(3u, back.persons.size());
  EXPECT_EQ(2u, back.iniDovras.size());
  EXPECT_EQ(4, back.nHitCount);
}
