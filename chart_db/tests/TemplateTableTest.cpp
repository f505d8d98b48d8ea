/*
 * Checks how templates, their item definitions and the data tables made from them stay in step.
 * Each test adds a template, which creates a table with one column per item, and then updates,
 * lists or deletes it and compares the definitions with the real columns. An update takes the
 * edited template together with a map of item changes; the map drives changes to columns, while
 * the template gives the new order of the items. Some tests change tables or definitions by direct
 * SQL to bring about states the class must cope with. Every test runs on its own copy of the chart
 * database, which already holds four templates.
 */
#include "TemplateTable.h"

#include <gtest/gtest.h>

#include <set>

#include "TablesTestDb.h"
#include "ColumnTypes.h"
#include "DbError.h"

namespace {

using tablesdb::LongItem;
using tablesdb::TextItem;

class TemplateTableTest : public tablesdb::ChartDbTest {
 protected:
  void SetUp() override {
    ChartDbTest::SetUp();
    // The base SetUp must come first, since it copies the database file and opens the connection.
    table = std::make_unique<CTemplateTable>(&conn);
  }

  // A new template with the parent-ID item and the given items (kind, unit),
  // positions in the order given.
  CTemplate MakeTemplate(const std::string& name, int kind,
                         const std::vector<std::pair<std::string, int>>& items) {
    // The name list holds the order and the map holds the items by name, so each name has to go
    // into both. The parent-ID item takes position 0 and the given items count from 1.
    CTemplate t;
    t.name = name;
    t.kind = kind;
    t.items.nameList.push_back("親ID");
    t.items["親ID"] = DataItem("親ID", kKindLong, "", 0);
    int order = 1;
    for (const auto& [itemName, itemKind] : items) {
      t.items.nameList.push_back(itemName);
      t.items[itemName] = DataItem(itemName, itemKind, itemKind == kKindLong ? "円" : "", order++);
    }
    return t;
  }
  // Takes the template by value, so whatever Add does to it stays in the copy.
  int AddTemplate(CTemplate t) {
    int id = 0;
    EXPECT_EQ(0, table->Add(t, &id));
    return id;
  }
  // Gives each column as "name:kind" in table order. In the expected values 3 is a long and 203 a
  // long text.
  std::vector<std::string> ColumnNames(const std::string& tableName) {
    std::vector<DataItem> cols;
    CTableBase(&conn).GetTableColumns(tableName, cols);
    std::vector<std::string> out;
    for (const DataItem& c : cols) out.push_back(c.name + ":" + std::to_string(c.kind));
    return out;
  }
  // Listing is not a pure read: GetList also removes broken templates, so a second call can return
  // fewer IDs.
  std::vector<int> ListIds(const std::vector<int>& kinds) {
    std::vector<CTemplate> list;
    EXPECT_EQ(0, table->GetList(kinds, list));
    std::vector<int> ids;
    for (const CTemplate& t : list) ids.push_back(t.id);
    return ids;
  }

  std::unique_ptr<CTemplateTable> table;
};

// One update renames and converts an item, adds a second and deletes a third, while the two stored
// rows must keep their values.
TEST_F(TemplateTableTest, ItemChangesKeepTheRecordsValues) {
  const int id = AddTemplate(MakeTemplate("I\\問診", 2, {{"体温", kKindLong}, {"所見", kKindLongText}}));
  // The four built-in templates have IDs 1 to 4, so the first new one gets 5.
  EXPECT_EQ(5, id);
  // Two records with values.
  Exec("INSERT INTO \"I\\問診\" (親ID, 体温, 所見) VALUES (1, 36, 'よし'), (2, 38, '熱')");

  CTemplate edited = MakeTemplate("I\\問診", 2, {{"体温℃", kKindLongText}, {"脈拍", kKindLong}});
  edited.id = id;
  ItemUpdateInfoMap changes;
  // The key is the item's index in the edited list, counted from 0 without the parent-ID item: 体温℃
  // has position 1 and key 0.
  changes[0] = CItemUpdateInfo(CItemUpdateInfo::kNameChanged | CItemUpdateInfo::kKindChanged |
                                   CItemUpdateInfo::kUnitChanged,
                               DataItem("体温", kKindLong, "円", 1), DataItem("体温℃", kKindLongText, "度", 1));
  changes[1] = CItemUpdateInfo(CItemUpdateInfo::kAdded, DataItem(), DataItem("脈拍", kKindLong, "回", 2));
  // A deleted item has no place in the new list, so its key is negative.
  changes[-1] = CItemUpdateInfo(CItemUpdateInfo::kDeleted, DataItem("所見", kKindLongText, "", 2), DataItem());
  ASSERT_EQ(0, table->Update(edited, changes));
  EXPECT_EQ(0, conn.GetTransactionLevel());

  CTemplate got;
  ASSERT_EQ(0, table->GetTemplate(id, got));
  EXPECT_EQ((std::vector<std::string>{"親ID", "体温℃", "脈拍"}), got.items.nameList);
  EXPECT_EQ(kKindLongText, got.items["体温℃"].kind);
  // The units come from the change map, not from the edited template: MakeTemplate gave this item
  // no unit and 脈拍 the unit 円, yet 度 and 回 are stored.
  EXPECT_EQ("度", got.items["体温℃"].unit);
  EXPECT_EQ("回", got.items["脈拍"].unit);
  EXPECT_EQ((std::vector<std::string>{"ID:3", "親ID:3", "体温℃:203", "脈拍:3"}), ColumnNames("I\\問診"));

  std::vector<DataItemMap> rows;
  CTableBase(&conn, "I\\問診").GetAll("親ID", rows);
  ASSERT_EQ(2u, rows.size());
  // The number 36 has become the text "36" under the new column name.
  EXPECT_EQ("36", rows[0]["体温℃"].GetText());
  EXPECT_EQ("38", rows[1]["体温℃"].GetText());
  EXPECT_EQ(2, rows[1]["親ID"].GetInt());
  EXPECT_EQ(2, rows[1]["ID"].GetInt());

  // A new row after the rebuild still gets the next ID of its own.
  DataItemMap row;
  row["親ID"] = LongItem("親ID", 3);
  ASSERT_EQ(0, CTableBase(&conn, "I\\問診").Add(row));
  // The rebuilt table kept IDs 1 and 2, so the next is 3. Add writes the new ID into the row it
  // was given.
  EXPECT_EQ(3, row["ID"].GetInt());
}

// Reads of a template's rows run on statements the connection keeps; after
// the template changes, the same read must give the table's new columns.
TEST_F(TemplateTableTest, ReadAfterATemplateChangeGivesTheNewColumns) {
  struct Case {
    const char* what;
    ItemUpdateInfoMap changes;
    std::vector<std::pair<std::string, int>> newItems;
    std::set<std::string> columns;
  } cases[] = {
      {"an item added (the column is added to the table)",
       {{1, CItemUpdateInfo(CItemUpdateInfo::kAdded, DataItem(), DataItem("脈拍", kKindLong, "回", 2))}},
       {{"体温", kKindLong}, {"脈拍", kKindLong}},
       {"ID", "親ID", "体温", "所見", "脈拍"}},
      {"an item renamed and one deleted (the table is made anew)",
       {{0, CItemUpdateInfo(CItemUpdateInfo::kNameChanged, DataItem("体温", kKindLong, "円", 1),
                            DataItem("体温℃", kKindLong, "円", 1))},
        {-1, CItemUpdateInfo(CItemUpdateInfo::kDeleted, DataItem("所見", kKindLongText, "", 2), DataItem())}},
       {{"体温℃", kKindLong}},
       {"ID", "親ID", "体温℃"}},
  };
  for (Case& c : cases) {
    // The index of the case makes the name unique, as both templates live in the same database.
    const std::string name = std::string("P\\体質") + std::to_string(&c - cases);
    const int id = AddTemplate(MakeTemplate(name, 1, {{"体温", kKindLong}, {"所見", kKindLongText}}));
    Exec("INSERT INTO " + QuoteSqlIdent(name) + " (親ID, 体温, 所見) VALUES (1, 36, 'よし')");
    // Runs the same query text each time, so that a statement kept from an earlier read can be
    // used again. A set is enough, because only the presence of columns matters here.
    auto readColumns = [&] {
      std::vector<DataItemMap> rows;
      EXPECT_EQ(0, CTableBase(&conn, name).Select("親ID=1", "ID", rows)) << c.what;
      std::set<std::string> columns;
      if (!rows.empty())
        for (const auto& [key, item] : rows.front().items) columns.insert(key);
      return columns;
    };
    const std::set<std::string> before{"ID", "親ID", "体温", "所見"};
    EXPECT_EQ(before, readColumns()) << c.what;
    // The repeated read gives a kept statement the chance to be used before the table changes.
    EXPECT_EQ(before, readColumns()) << c.what;
    EXPECT_GT(conn.KeptStatementCount(), 0u) << c.what << ": the read's statement is kept";
    CTemplate edited = MakeTemplate(name, 1, c.newItems);
    edited.id = id;
    ASSERT_EQ(0, table->Update(edited, c.changes)) << c.what;
    // A statement still tied to the old table would show here, by missing 脈拍 in the first case or
    // by still giving 所見 in the second.
    EXPECT_EQ(c.columns, readColumns()) << c.what;
  }
}

TEST_F(TemplateTableTest, EmptyChangeMapOnlyRenumbersAndAMissingItemUndoesIt) {
  const int id = AddTemplate(MakeTemplate("R\\経過", 3, {{"A", kKindLong}, {"B", kKindLong}}));
  CTemplate swapped = MakeTemplate("R\\経過", 3, {{"B", kKindLong}, {"A", kKindLong}});
  swapped.id = id;
  // With no changes listed, only the positions of the items are rewritten. The definitions then
  // read B, A while the table's columns stay in the order A, B.
  ASSERT_EQ(0, table->Update(swapped, {}));
  CTemplate got;
  ASSERT_EQ(0, table->GetTemplate(id, got));
  EXPECT_EQ((std::vector<std::string>{"親ID", "B", "A"}), got.items.nameList);
  EXPECT_EQ((std::vector<std::string>{"ID:3", "親ID:3", "A:3", "B:3"}), ColumnNames("R\\経過"));

  CTemplate unknown = MakeTemplate("R\\経過", 3, {{"A", kKindLong}, {"無い", kKindLong}});
  unknown.id = id;
  // A comes before the unknown item in the list, so a position may already have been written when
  // the update fails. The order read back must still be B, A, and no transaction may stay open.
  EXPECT_EQ(CTableBase::ERR_TABLE_UPDATE_RECORD_NOTFOUND, table->Update(unknown, {}));
  ASSERT_EQ(0, table->GetTemplate(id, got));
  EXPECT_EQ((std::vector<std::string>{"親ID", "B", "A"}), got.items.nameList);
  EXPECT_EQ(0, conn.GetTransactionLevel());
}

// Update finds the table by the template's ID and its stored name. The name passed in belongs to
// another table, which must not get the new column.
TEST_F(TemplateTableTest, UpdateWorksOnTheStoredTemplatesTable) {
  const int id = AddTemplate(MakeTemplate("P\\追加", 1, {{"A", kKindLong}}));
  CTemplate forged = MakeTemplate("個人情報", 1, {{"A", kKindLong}, {"B", kKindLong}});
  forged.id = id;
  ItemUpdateInfoMap changes;
  changes[1] = CItemUpdateInfo(CItemUpdateInfo::kAdded, DataItem(), DataItem("B", kKindLong, "", 2));
  ASSERT_EQ(0, table->Update(forged, changes));
  EXPECT_EQ((std::vector<std::string>{"ID:3", "親ID:3", "A:3", "B:3"}), ColumnNames("P\\追加"));
  for (const std::string& c : ColumnNames("個人情報")) EXPECT_NE("B:3", c);
  forged.id = 99;
  EXPECT_EQ(CTableBase::ERR_RECORD_NOT_FOUND, table->Update(forged, changes));
}

TEST_F(TemplateTableTest, ListsByKindAndRemovesBrokenTemplatesOnly) {
  // Built-in templates: 1 patient, 2 first visit, 3 and 4 return visit.
  EXPECT_EQ((std::vector<int>{2, 3, 4}), ListIds({2, 3}));
  // An empty list of kinds means no filter.
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), ListIds({}));

  // Names without a backslash are checked; kinds that make columns whose
  // declared type differs from the item kind (short, text) are healthy.
  const int healthy = AddTemplate(
      MakeTemplate("健全", 1, {{"数", kKindShort}, {"文", kKindText}, {"長文", kKindLongText}, {"日", kKindDate}}));
  const int dropped = AddTemplate(MakeTemplate("消失", 1, {{"A", kKindLong}}));
  const int mismatched = AddTemplate(MakeTemplate("不一致", 1, {{"A", kKindLong}}));
  const int qualified = AddTemplate(MakeTemplate("P\\消失", 1, {{"A", kKindLong}}));
  Exec("DROP TABLE 消失");
  Exec("DROP TABLE \"P\\消失\"");
  // Changes the definition but not the table, so the item's stored type no longer fits its column.
  Exec("UPDATE 項目定義 SET 型=13 WHERE 親ID=" + std::to_string(mismatched) + " AND 名称='A'");

  const std::vector<int> first = ListIds({1});
  // The call that finds the broken templates still lists them; they are gone from the next one.
  // The one with a backslash in its name stays although its table is dropped too.
  EXPECT_EQ((std::vector<int>{1, healthy, dropped, mismatched, qualified}), first);
  EXPECT_EQ((std::vector<int>{1, healthy, qualified}), ListIds({1}));
  EXPECT_EQ(0, Count("項目定義", "親ID=" + std::to_string(dropped)));
  EXPECT_EQ(0, Count("項目定義", "親ID=" + std::to_string(mismatched)));
  // For a type mismatch the template and its definitions go, but the table with its data is left
  // in place.
  EXPECT_TRUE(HasTable("不一致"));
}

TEST_F(TemplateTableTest, DeleteRemovesRowsAndTable) {
  const int id = AddTemplate(MakeTemplate("R\\削除", 3, {{"A", kKindLong}}));
  ASSERT_TRUE(HasTable("R\\削除"));
  ASSERT_EQ(0, table->Delete(id));
  EXPECT_FALSE(HasTable("R\\削除"));
  EXPECT_EQ(0, Count("雛型一覧", "ID=" + std::to_string(id)));
  EXPECT_EQ(0, Count("項目定義", "親ID=" + std::to_string(id)));
  // The first delete removed the template row, so a second one finds no record.
  EXPECT_EQ(CTableBase::ERR_RECORD_NOT_FOUND, table->Delete(id));
  CTemplate got;
  EXPECT_EQ(CTableBase::ERR_RECORD_NOT_FOUND, table->GetTemplate(id, got));
  EXPECT_TRUE(got.name.empty());
  EXPECT_TRUE(got.items.nameList.empty());

  // A template whose table is already gone can still be deleted.
  const int orphan = AddTemplate(MakeTemplate("R\\孤児", 3, {{"A", kKindLong}}));
  Exec("DROP TABLE \"R\\孤児\"");
  ASSERT_EQ(0, table->Delete(orphan));
  EXPECT_EQ(0, Count("雛型一覧", "ID=" + std::to_string(orphan)));
}

TEST_F(TemplateTableTest, MisplacedPositionsKeepTheirItems) {
  const int id = AddTemplate(MakeTemplate("P\\順序", 1, {{"A", kKindLong}, {"B", kKindLong}}));
  // The positions are now 0, 2 and 9. Items are listed in the order of these values and the gaps
  // are closed, so A moves behind B and no empty name appears.
  Exec("UPDATE 項目定義 SET 順序=9 WHERE 親ID=" + std::to_string(id) + " AND 名称='A'");
  CTemplate got;
  ASSERT_EQ(0, table->GetTemplate(id, got));
  EXPECT_EQ((std::vector<std::string>{"親ID", "B", "A"}), got.items.nameList);
}

}  // namespace
