/*
 * Checks the account item table against a test database: sorting by hierarchy number, loading and
 * renumbering the tree, deleting by validity range and looking items up. The fixture opens the
 * database and gives its connection to the table, so a row written through the table can be read
 * back either through it or as raw column text. The add helpers return the new row's ID, which
 * then serves as the parent of further rows or as the key for the checks. Root items 1 and 2 exist
 * from the start, and new items hang below them. The two sort tests work on lists in memory and
 * need no database.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RendoTestDb.h"
#include "TableAccountItem.h"

namespace {

class AccountItemTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test goes on with a database
  // that did not open.
  void SetUp() override { ASSERT_TRUE(db.connected); }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. If Add fails,
  // the test is marked as failed but continues with whatever ID is there, 0 unless Add wrote one.
  int AddItem(const std::string& name, int parent, int level, const std::string& hierarchy, bool hasChild = false) {
    _AccountItem item;
    item.sName = name;
    item.nParentID = parent;
    item.nLevel = level;
    item.nKindID = 1;
    item.sHierarchy = hierarchy;
    item.bHasChild = hasChild;
    int id = 0;
    EXPECT_EQ(0, table.Add(item, &id));
    return id;
  }
  // The flags and the dates are set independently: a date goes to Add even when its flag is false,
  // so callers pass a filler date for an unused end. The hierarchy number keeps its default.
  int AddValidity(const std::string& name, int parent, int level, bool useStart, const OleDateTime& start,
                  bool useEnd, const OleDateTime& end) {
    _AccountItem item;
    item.sName = name;
    item.nParentID = parent;
    item.nLevel = level;
    item.nKindID = 1;
    item.bUseStart = useStart;
    item.bUseEnd = useEnd;
    item.dtStart = start;
    item.dtEnd = end;
    int id = 0;
    EXPECT_EQ(0, table.Add(item, &id));
    return id;
  }
  // Counts every result of GetItem other than 0 as a missing row.
  bool Exists(int id) {
    _AccountItem item;
    return table.GetItem(id, item) == 0;
  }
  // Reads the column past the table class, which shows how a value is really stored; a null comes
  // back as the text "<null>".
  std::string StoredText(int id, const char* column) { return db.Stored("勘定科目", id, column); }

  rendotest::StandInDb db;
  // Must stay below db: it takes the address of db.conn, and members are built in this order and
  // destroyed in reverse.
  CTableAccountItem table{&db.conn};
};

// Plain text order would put "10." before "9."; here each part counts as a number, and a number
// that is the beginning of another comes first, as "2.1." before "2.1.1.".
TEST(AccountItemSort, OrdersNumberByNumber) {
  struct Case {
    const char* name;
    std::vector<std::string> in;
    std::vector<std::string> out;
  } cases[] = {
      {"10 after 9", {"10.", "9.", "1."}, {"1.", "9.", "10."}},
      {"2. before 2.1.", {"2.1.", "2."}, {"2.", "2.1."}},
      {"2.1. before 2.10.", {"2.10.", "2.2.", "2.1."}, {"2.1.", "2.2.", "2.10."}},
      {"deeper after its parent", {"3.", "2.1.1.", "2.1.", "2."}, {"2.", "2.1.", "2.1.1.", "3."}},
  };
  for (const auto& c : cases) {
    AccountItemList list;
    for (const auto& h : c.in) {
      _AccountItem item;
      item.sHierarchy = h;
      list.push_back(item);
    }
    SortByHierarchy(list);
    std::vector<std::string> got;
    for (const auto& item : list) got.push_back(item.sHierarchy);
    EXPECT_EQ(c.out, got) << c.name;
  }
}

// The sort must be stable. The names run against the alphabet, b before a, so a sort that fell
// back on the name would fail here.
TEST(AccountItemSort, EqualNumbersKeepTheirOrder) {
  AccountItemList list(3);
  list[0].sHierarchy = "2.";
  list[0].sName = "b";
  list[1].sHierarchy = "1.";
  list[2].sHierarchy = "2.";
  list[2].sName = "a";
  SortByHierarchy(list);
  EXPECT_EQ("b", list[1].sName);
  EXPECT_EQ("a", list[2].sName);
}

// Add and UpdateItem store an invalid date differently: Add writes 1899-12-31, UpdateItem writes
// null.
TEST_F(AccountItemTest, AddKeepsQuotesAndWritesUnsetDatesAsTheDayBefore1900) {
  _AccountItem item;
  item.sName = "O'Brien \"様\"";
  item.nParentID = 1;
  item.nLevel = 1;
  // Only the start is made invalid. The end keeps the item's default, and both are stored as the
  // same day.
  item.dtStart.SetStatus(OleDateTime::invalid);
  int id = 0;
  ASSERT_EQ(0, table.Add(item, &id));
  EXPECT_EQ(id, item.nID);
  _AccountItem back;
  ASSERT_EQ(0, table.GetItem(id, back));
  EXPECT_EQ("O'Brien \"様\"", back.sName);
  // The test never sets a width, so 70 is the default a new item ends up with.
  EXPECT_EQ(70, back.nDispWidth);
  EXPECT_EQ("1899-12-31 00:00:00", StoredText(id, "有効開始日"));
  EXPECT_EQ("1899-12-31 00:00:00", StoredText(id, "有効終了日"));
  EXPECT_EQ("<null>", StoredText(id, "備考"));

  back.dtStart.SetStatus(OleDateTime::invalid);
  back.dtEnd = OleDateTime(2024, 5, 3, 0, 0, 0);
  back.sRemark = "メモ";
  ASSERT_EQ(0, table.UpdateItem(back));
  EXPECT_EQ("<null>", StoredText(id, "有効開始日"));
  EXPECT_EQ("2024-05-03 00:00:00", StoredText(id, "有効終了日"));
  EXPECT_EQ("メモ", StoredText(id, "備考"));

  // An update that matches no row must report it and not pass as a success.
  back.nID = 9999;
  EXPECT_EQ(CTableBase::ERR_TABLE_UPDATE_RECORD_NOTFOUND, table.UpdateItem(back));
}

TEST_F(AccountItemTest, LoadTreeStopsFourLevelsBelowTheRootAndNumbersChildren) {
  // The stand-in's roots: 1 収入 (1.) and 2 支出 (2.).
  int parent = 1;
  std::vector<int> chain;
  for (int level = 1; level <= 4; ++level) {
    // Each item becomes the parent of the next, one level deeper. All are stored with "9.", so the
    // numbers checked below can only come from LoadTree.
    parent = AddItem("L" + std::to_string(level), parent, level, "9.", true);
    chain.push_back(parent);
  }
  const int second = AddItem("L1b", 1, 1, "10.");
  AccountTreeNode root;
  ASSERT_EQ(0, table.LoadTree(root));
  ASSERT_EQ(2u, root.Children().size());
  const AccountTreeNode* income = root.FirstChild();
  EXPECT_EQ("1.", income->hierarchy);
  EXPECT_EQ("2.", root.LastChild()->hierarchy);
  ASSERT_EQ(2u, income->Children().size());
  // "9." sorts before "10.": the chain comes first.
  EXPECT_EQ(chain[0], income->FirstChild()->item.nID);
  EXPECT_EQ("1.1.", income->FirstChild()->hierarchy);
  EXPECT_EQ(second, income->LastChild()->item.nID);
  EXPECT_EQ("1.2.", income->LastChild()->hierarchy);
  const AccountTreeNode* l2 = income->FirstChild()->FirstChild();
  ASSERT_NE(nullptr, l2);
  const AccountTreeNode* l3 = l2->FirstChild();
  ASSERT_NE(nullptr, l3);
  // Item 1, L1, L2 and L3 take up the four levels below the root, which gives four number parts
  // and depth 4. L4 is stored but stays out of the tree.
  EXPECT_EQ("1.1.1.1.", l3->hierarchy);
  EXPECT_EQ(4, l3->depth);
  EXPECT_TRUE(l3->Children().empty()) << "the fifth level is not loaded";
  EXPECT_FALSE(income->changed);
}

// The items are stored as "7." and "8."; LoadTree numbers them 1.1. and 1.2. by their place, and
// SaveHierarcky writes those numbers back. The tree must be loaded first, since the save takes its
// numbers from it.
TEST_F(AccountItemTest, SaveHierarckyWritesComputedNumbers) {
  const int a = AddItem("a", 1, 1, "7.");
  const int b = AddItem("b", 1, 1, "8.");
  AccountTreeNode root;
  ASSERT_EQ(0, table.LoadTree(root));
  ASSERT_EQ(0, table.SaveHierarcky(root));
  EXPECT_EQ("1.1.", StoredText(a, "階層番号"));
  EXPECT_EQ("1.2.", StoredText(b, "階層番号"));
  EXPECT_EQ("2.", StoredText(2, "階層番号"));
}

// Validity ranges: items using both dates must overlap the range to count
// as valid in it.
TEST_F(AccountItemTest, RangeDeletesChooseByValidity) {
  const OleDateTime y2020a(2020, 1, 1, 0, 0, 0), y2020b(2020, 12, 31, 0, 0, 0);
  const OleDateTime mar(2024, 3, 1, 0, 0, 0), apr(2024, 4, 1, 0, 0, 0);
  const OleDateTime from(2024, 1, 1, 0, 0, 0), to(2024, 12, 31, 0, 0, 0);
  const OleDateTime y2030(2030, 1, 1, 0, 0, 0), y2031(2031, 1, 1, 0, 0, 0);
  const int old = AddValidity("old", 1, 1, true, y2020a, true, y2020b);
  const int inside = AddValidity("inside", 1, 1, true, mar, true, apr);
  const int future = AddValidity("future", 1, 1, true, y2030, true, y2031);
  const int open = AddValidity("open", 1, 1, false, OleDateTime(1.0), false, OleDateTime(1.0));
  // Uses one date only: its start in 2030 lies after the range, so DeleteRangeIn leaves it and
  // DeleteRangeOut takes it.
  const int startsLate = AddValidity("startsLate", 1, 1, true, y2030, false, OleDateTime(1.0));

  ASSERT_EQ(0, table.DeleteRangeIn(from, to));
  EXPECT_TRUE(Exists(old)) << "ended before the range";
  EXPECT_FALSE(Exists(inside));
  EXPECT_TRUE(Exists(future)) << "starts after the range";
  EXPECT_TRUE(Exists(open));
  EXPECT_TRUE(Exists(startsLate));

  // Works on what the first delete left, so between them the two calls remove every dated item and
  // keep the undated ones, root item 1 among them.
  ASSERT_EQ(0, table.DeleteRangeOut(from, to));
  EXPECT_FALSE(Exists(old));
  EXPECT_FALSE(Exists(future));
  EXPECT_FALSE(Exists(startsLate));
  EXPECT_TRUE(Exists(open)) << "items without dates are never deleted by a range";
  EXPECT_TRUE(Exists(1));
}

TEST_F(AccountItemTest, LoadTreeInRangeKeepsTopItemsAndValidChildren) {
  const OleDateTime from(2024, 1, 1, 0, 0, 0), to(2024, 12, 31, 0, 0, 0);
  const int old = AddValidity("old", 1, 1, true, OleDateTime(2020, 1, 1, 0, 0, 0), true,
                              OleDateTime(2020, 12, 31, 0, 0, 0));
  // Begins before the range and ends inside it; a partial overlap is enough to be kept.
  const int cur = AddValidity("cur", 1, 1, true, OleDateTime(2023, 1, 1, 0, 0, 0), true,
                              OleDateTime(2024, 6, 30, 0, 0, 0));
  AccountTreeNode root;
  ASSERT_EQ(0, table.LoadTreeInRange(root, from, to));
  ASSERT_EQ(2u, root.Children().size());
  std::vector<int> ids;
  for (const auto& c : root.FirstChild()->Children()) ids.push_back(c->item.nID);
  EXPECT_EQ(std::vector<int>{cur}, ids);
  (void)old;
}

TEST_F(AccountItemTest, LookupsByNameAndParent) {
  const int p = AddItem("00000001 山田", 1, 1, "2.", true);
  const int dupLow = AddItem("治療代", p, 2, "2.1.");
  // Same name and parent as dupLow. Both lookups by name below must settle on the item with the
  // lower ID.
  AddItem("治療代", p, 2, "2.2.");
  const int pct = AddItem("50%_off", p, 2, "2.3.");

  AccountItemList list;
  ASSERT_EQ(0, table.FindChild(p, "治療代", list));
  ASSERT_EQ(1u, list.size());
  EXPECT_EQ(dupLow, list[0].nID);
  EXPECT_EQ(-1, table.FindChildID(p, "往診料"));
  EXPECT_EQ(dupLow, table.FindChildID(p, "治療代"));

  // As wildcards, "%_" would match every name that is not empty; taken literally it is found only
  // in "50%_off".
  ASSERT_EQ(0, table.SearchByName("%_", list));
  ASSERT_EQ(1u, list.size()) << "% and _ are taken literally";
  EXPECT_EQ(pct, list[0].nID);

  _AccountItem root;
  ASSERT_EQ(0, table.GetRoot(2, root));
  EXPECT_EQ(2, root.nID);
  _AccountItem none;
  // A root that does not exist is no error: the result is 0 and the item shows the miss with ID 0
  // and level -1, so callers must look at the ID.
  ASSERT_EQ(0, table.GetRoot(7, none));
  EXPECT_EQ(0, none.nID);
  EXPECT_EQ(-1, none.nLevel);

  bool empty = false;
  ASSERT_EQ(0, table.HasNoChildren(pct, &empty));
  EXPECT_TRUE(empty);
  ASSERT_EQ(0, table.HasNoChildren(p, &empty));
  EXPECT_FALSE(empty);

  std::vector<unsigned> leaves;
  ASSERT_EQ(0, table.GetLeafIDs(1, leaves));
  // The leaves are the two items of the same name and pct; p has children and does not count.
  EXPECT_EQ(3u, leaves.size());

  std::vector<_AccountItem> path;
  ASSERT_EQ(0, table.GetPath(dupLow, path));
  // The path starts below the root item: p hangs under item 1, yet item 1 is not in it.
  ASSERT_EQ(2u, path.size());
  EXPECT_EQ(p, path[0].nID);
  EXPECT_EQ(dupLow, path[1].nID);
}

}  // namespace
