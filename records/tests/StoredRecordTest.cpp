/*
 * Pins down how patient, first-visit and return-visit records are stored as byte images, copied,
 * compared and turned into text for reading aloud. The helpers build an expected image by hand, so
 * the layout is checked against literal bytes and not just against the program's own reader. A
 * default-made record already holds a set of items without values, and much of what is tested
 * follows from that: loading and plain assignment merge into those items, while Copy replaces
 * them.
 */
#include <gtest/gtest.h>

#include "DovraData.h"
#include "ImageTestSupport.h"
#include "IniDovraData.h"
#include "Person.h"

namespace {

// A text with its one-byte length prefix.
std::string S(const std::string& text) { return std::string(1, static_cast<char>(text.size())) + text; }
std::string I32(int v) { return IntToBytes(v); }

// The image of an item with no value: payload width by kind.
std::string EmptyItem(const std::string& name, int kind) {
  // Kinds 2, 3 and 7 write a zeroed payload of 2, 4 and 8 bytes even without a value; this helper
  // adds none for other kinds. For "ID" with kind 3 the image is 3 + 4 + 2 + 4 + 1 + 4 + 4 = 22
  // bytes.
  const int payload = kind == 2 ? 2 : kind == 3 ? 4 : kind == 7 ? 8 : 0;
  return S(name) + I32(kind) + Bytes({0, 0}) + std::string(static_cast<std::size_t>(payload), '\0') + S("") +
         I32(0) + I32(0);
}

DataItem Long(const std::string& name, int v) {
  DataItem d(name, kKindLong);
  d.SetValue(kKindLong, v);
  return d;
}

DataItem Text(const std::string& name, const std::string& v) {
  DataItem d(name, kKindText);
  d.SetValueFromText(kKindText, v);
  return d;
}

}  // namespace

TEST(StoredRecord, DefaultReturnVisitImage) {
  CDovraData chart;
  // The count of items. The key is written before its item and again as the name inside it.
  std::string expected = I32(8);
  // Keys in code page 932 order.
  const std::pair<const char*, int> keyed[] = {{"ID", 3},     {"往診料", 3}, {"雑費", 3},   {"治療代", 3},
                                               {"種類", 2},   {"初診ID", 3}, {"診療日", 7}, {"雛型ID", 3}};
  for (const auto& [key, kind] : keyed) expected += S(key) + EmptyItem(key, kind);
  // The name list has its own count and its own order: 治療代 is fifth here but fourth among the
  // keys.
  expected += I32(8);
  for (const char* n : {"ID", "種類", "初診ID", "診療日", "治療代", "往診料", "雑費", "雛型ID"}) expected += S(n);
  // An empty text is one zero byte, so a record without a template ends in ten zeros.
  expected += S("") + std::string(9, '\0');
  EXPECT_EQ(Serialize(chart), expected);
}

TEST(StoredRecord, RecordsSurviveTheTrip) {
  CPerson person;
  person["ID"].SetValue(kKindLong, 12);
  person["名前"].SetValueFromText(kKindText, "山田 花子");
  person["生年月日"].SetDate(30000.0, 0);
  person["性別"].SetValue(kKindShort, 2);
  DataItemMap templ;
  templ["体重"] = DataItem("体重", kKindLong, "kg", 1);
  templ["体重"].SetValue(kKindLong, 60);
  templ.nameList = {"体重"};
  person.SetTemplate("P\\基本", templ);
  CPerson personBack = RoundTrip(person);
  EXPECT_TRUE(personBack == person);
  EXPECT_EQ(personBack.nameList, person.nameList);
  EXPECT_EQ(personBack.templateItems["体重"].GetInt(), 60);

  CIniDovraData ini;
  ini["ID"].SetValue(kKindLong, 3);
  ini["主訴・病名"].SetValueFromText(kKindLongText, "腰痛");
  ini.feeItems["治療代"].SetValue(kKindFloat, 3000.0f);
  // Adds a fee of kind long beside the float one, so both kinds pass through the fee list.
  ini.feeItems["初診料"] = DataItem("初診料", kKindLong);
  ini.feeItems["初診料"].SetValue(kKindLong, 1500);
  CIniDovraData iniBack = RoundTrip(ini);
  EXPECT_TRUE(iniBack == ini);
  EXPECT_EQ(iniBack.feeItems["治療代"].GetText(), "3000");
  EXPECT_EQ(iniBack.feeItems["初診料"].GetInt(), 1500);

  CDovraData visit;
  visit["診療日"].SetDate(45415.0, 0);
  visit["治療代"].SetValue(kKindLong, 2500);
  // Not one of the eight default items, so it shows that an item added later is stored and loaded
  // too.
  visit["顧客ID"] = Long("顧客ID", 12);
  CDovraData visitBack = RoundTrip(visit);
  EXPECT_TRUE(visitBack == visit);
  EXPECT_EQ(visitBack.ItemText("顧客ID"), "12");
}

TEST(StoredRecord, LoadingMergesIntoTheDefaultItems) {
  CPerson source(7);  // only "ID"
  CPerson person;
  person["血液型"].SetValueFromText(kKindText, "A/Rh+");
  // The blood type is not in the image, so it loses "A/Rh+" but keeps its item and kind. The item
  // count stays at the default because "ID" lands on the item already there.
  Deserialize(Serialize(source), person);
  const DataItem* blood = person.Find("血液型");
  ASSERT_NE(blood, nullptr);
  EXPECT_EQ(blood->kind, kKindText);
  EXPECT_EQ(blood->value.vt, 0);
  EXPECT_EQ(blood->GetText(), "");
  EXPECT_EQ(person.ItemText("ID"), "7");
  EXPECT_EQ(person.items.size(), CPerson().items.size());
}

TEST(StoredRecord, CopyFromARecordWithoutItems) {
  CDovraData chart;
  chart["治療代"].SetValue(kKindLong, 100);
  chart.SetTemplate("R\\経過", DataItemMap());
  CDovraDataBase empty;
  // Assigning a record with no items leaves the eight default items and their names in place, but
  // clears the value 100 and the template name.
  chart = empty;
  EXPECT_EQ(chart.items.size(), 8u);
  EXPECT_EQ(chart.nameList.size(), 8u);
  EXPECT_EQ(chart["治療代"].value.vt, 0);
  EXPECT_EQ(chart.templateName, "");
}

TEST(StoredRecord, FirstVisitCopyReplacesEverything) {
  CIniDovraData other(5);
  other.feeItems["治療代"] = DataItem("治療代", kKindFloat);
  CIniDovraData chart;
  // Copy takes over the source's set of items, so default items the source lacks are dropped, in
  // the record and in its fees.
  chart.Copy(other);
  EXPECT_EQ(chart.Find("主訴・病名"), nullptr);
  EXPECT_EQ(chart.items.size(), 1u);
  EXPECT_EQ(chart.feeItems.items.size(), 1u);
  // Plain assignment merges and takes the fees along.
  CIniDovraData merged;
  merged = other;
  EXPECT_NE(merged.Find("主訴・病名"), nullptr);
  EXPECT_EQ(merged.feeItems.items.size(), 1u);
}

// The comparison runs over the right-hand record's items, so swapping the operands can change the
// answer. Code that needs the same items on both sides has to ask both ways.
TEST(StoredRecord, EqualityLooksAtTheOthersItems) {
  CDovraDataBase a(1), b(1);
  a["余分"] = Text("余分", "x");
  EXPECT_TRUE(a == b) << "an item only this record has is not compared";
  EXPECT_TRUE(b != a) << "an item only the other record has makes them differ";
  // Evens out the items first, so the template name is the one difference left.
  b = a;
  b.templateName = "R\\別";
  EXPECT_TRUE(a != b);
}

TEST(StoredRecord, ReadAloudTexts) {
  CPerson person;
  // An item is read as label, space, value and two spaces, so one without a value shows as its
  // label and three spaces. "ID" is read under the label 診察券番号.
  std::string expected = "診察券番号   ";
  for (const char* n : {"名前", "フリガナ", "郵便番号", "住所１", "住所２", "電話番号", "電話番号２", "Ｅメール",
                        "生年月日", "性別", "血液型", "職業", "紹介者", "備考", "雛型ID"})
    expected += std::string(n) + "   ";
  EXPECT_EQ(person.ReadAloudText(), expected) << "a default patient";

  person["ID"].SetValue(kKindLong, 12);
  // For this item -1 counts as no value: the label stays and no number is read, while the 1 set
  // further down is read.
  person["性別"].SetValue(kKindShort, -1);
  // Days count from 30 December 1899: 45292 is 1 January 2024, and 123 days later is 3 May.
  person["生年月日"].SetDate(45415.0, 0);
  std::string text = person.ReadAloudText();
  EXPECT_EQ(text.rfind("診察券番号 12  ", 0), 0u) << text;
  EXPECT_NE(text.find("性別   "), std::string::npos) << text;
  EXPECT_NE(text.find("生年月日 2024年 5月 3日  "), std::string::npos) << text;
  person["性別"].SetValue(kKindShort, 1);
  EXPECT_NE(person.ReadAloudText().find("性別 1  "), std::string::npos);

  DataItemMap templ;
  templ["体重"] = DataItem("体重", kKindLong, "kg", 1);
  templ["体重"].SetValue(kKindLong, 60);
  // Given a value so that its absence from the text shows the item is skipped, not merely empty.
  templ["親ID"] = Long("親ID", 12);
  templ.nameList = {"親ID", "体重"};
  person.SetTemplate("P\\基本", templ);
  EXPECT_EQ(person.ReadAloudText().find("体重"), std::string::npos) << "no template without 雛型ID";
  // The template's items are read once 雛型ID has a value; attaching the template is not enough. The
  // unit follows the value as a piece of its own, with its own two spaces.
  person["雛型ID"].SetValue(kKindLong, 5);
  text = person.ReadAloudText();
  EXPECT_NE(text.find("体重 60  kg  "), std::string::npos) << text;
  EXPECT_EQ(text.find("親ID"), std::string::npos) << text;

  CIniDovraData ini;
  ini["顧客ID"].SetValue(kKindLong, 12);
  ini["初診日"].SetDate(45415.0, 0);
  ini.feeItems["治療代"].SetValue(kKindFloat, 3000.0f);
  ini["主訴・病名"].SetValueFromText(kKindLongText, "腰痛");
  // The fees come between the date and the complaint, and fees without a value keep their labels.
  EXPECT_EQ(ini.ReadAloudText(), "診察券番号 12  初診日 2024年 5月 3日  治療代 3000  往診料   雑費   主訴・病名 腰痛  ");

  CDovraData visit;
  visit["診療日"].SetDate(45415.0, 0);
  visit["治療代"].SetValue(kKindLong, 2500);
  EXPECT_EQ(visit.ReadAloudText(), "診察券番号   診療日 2024年 5月 3日  治療代 2500  往診料   雑費   ");
}

TEST(StoredRecord, TruncatedImagesRaiseTheArchiveError) {
  CPerson person;
  person["名前"].SetValueFromText(kKindText, "山田");
  ExpectEveryPrefixFails(Serialize(person), [] { return std::make_unique<CPerson>(); }, "patient");
  CIniDovraData ini;
  ExpectEveryPrefixFails(Serialize(ini), [] { return std::make_unique<CIniDovraData>(); }, "first-visit chart");
}
