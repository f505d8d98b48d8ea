#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemTables.h"

namespace {
template <typename Row>
std::vector<std::string> namesUntilEnd(const Row* table) {
  std::vector<std::string> names;
  for (const Row* r = table; !r->name.empty(); ++r) names.emplace_back(r->name);
  return names;
}
}  // namespace

// Readers stop at the empty-name row, so every table must end with one and
// hold exactly the rows before it.
TEST(ItemTables, WalkingStopsAtTheEndRow) {
  EXPECT_EQ(namesUntilEnd(kIniDovraItemTable),
            (std::vector<std::string>{"顧客番号", "種類", "雛型", "初診日", "診療日", "治療代", "往診料", "雑費",
                                      "主訴・病名"}));
  EXPECT_EQ(namesUntilEnd(kDovraItemTable).size(), 8u);
  EXPECT_EQ(namesUntilEnd(kPrintTemplateKindTable).size(), 7u);
  EXPECT_EQ(namesUntilEnd(kSearchItemTable).size(), 22u);
  EXPECT_EQ(kPrintTemplateKindTable[7].kind, -1);
}

TEST(ItemTables, FeesAndRoles) {
  for (const ChartItemRow* r = kIniDovraItemTable; !r->name.empty(); ++r) {
    const bool fee = r->amount == 1;
    EXPECT_EQ(r->unit, fee ? "円" : "") << r->name;
    EXPECT_EQ(r->role == -1, fee) << r->name;  // first-visit fees come from the fee items
  }
  for (const ChartItemRow* r = kDovraItemTable; !r->name.empty(); ++r)
    EXPECT_GE(r->role, 0) << r->name;  // return-visit fees are read from the items themselves
}

TEST(ItemTables, PrintKindsInOrderAndSearchRows) {
  int kind = 5;
  for (const PrintTemplateKindRow* r = kPrintTemplateKindTable; !r->name.empty(); ++r) EXPECT_EQ(r->kind, kind++);
  EXPECT_EQ(kSearchItemTable[0].name, "未選択");
  EXPECT_EQ(kSearchItemTable[0].source, kSearchSourceNone);
  EXPECT_EQ(kSearchItemTable[2].name, "フリガナ");
  EXPECT_EQ(kSearchItemTable[2].inputMode, 2);
  EXPECT_EQ(kSearchItemTable[19].unit, "円");
  EXPECT_EQ(kSearchItemTable[19].kind, kSearchKindMoney);
}
