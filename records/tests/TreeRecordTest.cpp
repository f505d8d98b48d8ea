/*
 * Tests the trees that hang charts and visits under a patient, once as bare IDs and once with full
 * records. In the ID trees a node writes its ID, a count and its children, so a patient's image
 * contains the chart's image unchanged.
 */
#include <gtest/gtest.h>

#include "DovraTree.h"
#include "ImageTestSupport.h"
#include "PersonIDTree.h"
#include "PersonTreeElem.h"

TEST(TreeRecord, IdTreeImages) {
  CDovraIDTree chart(12);
  chart.childIds = {30, 31};
  // ID 12, a count of 2, then the children 30 (0x1E) and 31 (0x1F), low byte first.
  const std::string chartImage = Bytes({0x0C, 0, 0, 0, 2, 0, 0, 0, 0x1E, 0, 0, 0, 0x1F, 0, 0, 0});
  EXPECT_EQ(Serialize(chart), chartImage);
  CPersonIDTree person(5);
  person.charts.push_back(chart);
  EXPECT_EQ(Serialize(person), Bytes({5, 0, 0, 0, 1, 0, 0, 0}) + chartImage);
  CPersonIDTree back = RoundTrip(person);
  EXPECT_TRUE(back == person);

  CDovraIDTree target(1);
  target.childIds = {7};
  // Assignment replaces the children, so the 7 must be gone.
  target = CDovraIDTree(2);
  EXPECT_TRUE(target.childIds.empty());

  ExpectEveryPrefixFails(Serialize(person), [] { return std::make_unique<CPersonIDTree>(); }, "patient ID tree");
  CDovraIDTree huge;
  // The image claims 0x0FFFFFFF = 268,435,455 children and carries none, which has to end in the
  // archive error.
  EXPECT_THROW(Deserialize(Bytes({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F}), huge), ArchiveError);
}

TEST(TreeRecord, PersonElementRoundTrip) {
  CPerson patient;
  patient["ID"].SetValue(kKindLong, 4);
  CPersonTreeElem empty(patient);
  const std::string image = Serialize(empty);
  // Without charts the element ends in a chart count of zero.
  EXPECT_EQ(image.substr(image.size() - 4), Bytes({0, 0, 0, 0}));
  CPersonTreeElem back;
  Deserialize(image, back);
  EXPECT_TRUE(back.charts.empty());
  EXPECT_EQ(back.person.items.size(), CPerson().items.size());

  CIniDovraData ini;
  ini["ID"].SetValue(kKindLong, 9);
  ini.feeItems["治療代"].SetValue(kKindFloat, 1200.0f);
  CDovraData v1, v2;
  v1["ID"].SetValue(kKindLong, 20);
  v2["ID"].SetValue(kKindLong, 21);
  CPersonTreeElem full(patient, {CDovraTree(ini, {v1, v2})});
  CPersonTreeElem fullBack = RoundTrip(full);
  EXPECT_TRUE(fullBack == full);
  ASSERT_EQ(fullBack.charts.size(), 1u);
  EXPECT_EQ(fullBack.charts[0].visits.size(), 2u);
  EXPECT_EQ(fullBack.charts[0].iniData.feeItems["治療代"].GetInt(), 1200) << "copies keep the fees";
  ExpectEveryPrefixFails(Serialize(full), [] { return std::make_unique<CPersonTreeElem>(); }, "patient element");
}

TEST(TreeRecord, ChartTreeEquality) {
  CDovraData v1, v2;
  v1["ID"].SetValue(kKindLong, 1);
  v2["ID"].SetValue(kKindLong, 2);
  CIniDovraData ini;
  CDovraTree a(ini, {v1, v2}), b(ini, {v2, v1});
  EXPECT_TRUE(a != b) << "visits in another order";
  EXPECT_TRUE(a == CDovraTree(a));

  CIniDovraData noItems(0);
  noItems.items.clear();
  // The tree's chart starts with the default items, and taking in a record without items leaves
  // them there without values.
  CDovraTree kept(noItems, {});
  EXPECT_EQ(kept.iniData.items.size(), CIniDovraData().items.size()) << "default items kept";
  EXPECT_EQ(kept.iniData["ID"].value.vt, 0);
}
