/*
 * Tests the print templates, which consist of a header row with name and kind and a layout row in
 * a table chosen by the kind. Templates are added with a layout, listed, changed, copied, renamed
 * and deleted through the table under test, and direct counts confirm that header and layout stay
 * together. The edit item definitions of the kinds are checked against the columns of the layout
 * tables. Missing templates and kinds without a layout table must give error codes and leave
 * nothing behind.
 */
#include "PrintTemplateTable.h"

#include <gtest/gtest.h>

#include "TableErrors.h"
#include "tests/TablesTestDb.h"

namespace {

using tablesdb::TextItem;

// True is stored as -1, the value of VARIANT_TRUE in OLE Automation, and false as 0.
DataItem ShowFlag(const std::string& name, bool shown) {
  DataItem item(name, kKindBool);
  item.SetValue(kKindBool, shown ? -1 : 0);
  return item;
}

class PrintTemplateTableTest : public tablesdb::ChartDbTest {
 protected:
  void SetUp() override {
    ChartDbTest::SetUp();
    table = std::make_unique<CPrintTemplateTable>(&conn);
  }
  // Kind 7 is the back of a postcard. The layout holds a text and one flag that is switched off,
  // so a test can see that a false value is stored too.
  int AddBackSide(const std::string& name, const std::string& text) {
    DataItemMap layout;
    layout["本文"] = TextItem("本文", text);
    layout["差出人住所_表示"] = ShowFlag("差出人住所_表示", false);
    int id = 0;
    EXPECT_EQ(0, table->Add(7, name, layout, &id));
    return id;
  }
  // Joins kind and name, as in 7:お知らせ, so that one comparison covers both sort keys.
  std::vector<std::string> ListNames(int kind) {
    std::vector<DataItemMap> rows;
    EXPECT_EQ(0, table->GetList(kind, rows));
    std::vector<std::string> names;
    for (DataItemMap& r : rows) names.push_back(std::to_string(r["種類"].GetInt()) + ":" + r["名称"].GetText());
    return names;
  }
  std::unique_ptr<CPrintTemplateTable> table;
};

TEST_F(PrintTemplateTableTest, ListsByKindThenName) {
  AddBackSide("季節の便り", "");
  AddBackSide("お知らせ", "");
  // A header of kind 0 must not show up, even in the list asked for with -1, which covers the
  // kinds together.
  Exec("INSERT INTO 印刷雛型一覧 (名称, 種類) VALUES ('種類なし', 0)");
  EXPECT_EQ((std::vector<std::string>{"5:はがき表面（横書き）", "6:はがき表面（縦書き）", "7:お知らせ", "7:はがき裏面",
                                      "7:季節の便り", "8:診察券表面", "9:診察券裏面", "10:名刺表面", "11:名刺裏面"}),
            ListNames(-1));
  EXPECT_EQ((std::vector<std::string>{"7:お知らせ", "7:はがき裏面", "7:季節の便り"}), ListNames(7));
}

TEST_F(PrintTemplateTableTest, DefinitionsComeInTheirOrderForAKindAndForATemplate) {
  std::vector<DataItemMap> defs;
  ASSERT_EQ(0, table->GetDefinition(7, defs));
  std::vector<std::string> names;
  for (DataItemMap& d : defs) names.push_back(d["名称"].GetText());
  EXPECT_EQ((std::vector<std::string>{"本文", "差出人住所", "差出人氏名"}), names);
  EXPECT_EQ(20, defs[0]["行数"].GetInt());

  const int id = AddBackSide("案内", "");
  std::vector<DataItemMap> items;
  // GetItems starts from a template ID, GetDefinition from a kind. For a template of kind 7 both
  // must give the same items in the same order.
  ASSERT_EQ(0, table->GetItems(id, items));
  ASSERT_EQ(defs.size(), items.size());
  for (std::size_t i = 0; i < defs.size(); ++i) EXPECT_EQ(defs[i]["名称"].GetText(), items[i]["名称"].GetText());

  // Every kind has edit items whose columns its layout table holds.
  for (int kind = 5; kind <= 13; ++kind) {
    ASSERT_EQ(0, table->GetDefinition(kind, defs));
    EXPECT_FALSE(defs.empty()) << kind;
    std::vector<DataItem> columns;
    CTableBase(&conn).GetTableColumns(GetPrintTemplateTableName(kind), columns);
    for (DataItemMap& d : defs) {
      bool found = false;
      // The name of an edit item is used as a column name in the layout table, so an item without
      // its column could not be stored.
      for (const DataItem& c : columns) found = found || c.name == d["名称"].GetText();
      EXPECT_TRUE(found) << kind << " " << d["名称"].GetText();
    }
  }
}

TEST_F(PrintTemplateTableTest, AddUpdateDuplicateRenameAndDelete) {
  // Shares the layout table with the template under test. It is there to show that the deletion at
  // the end takes one template's layout and no other.
  const int other = AddBackSide("他", "そのまま");
  const int id = AddBackSide("新年", "明けまして");
  DataItemMap row;
  ASSERT_EQ(0, table->GetData(id, row));
  EXPECT_EQ("明けまして", row["本文"].GetText());
  EXPECT_EQ(0, row["差出人住所_表示"].GetInt());
  EXPECT_EQ(id, row["雛型ID"].GetInt());

  row["本文"].SetValueFromText(kKindLongText, "おめでとう");
  ASSERT_EQ(0, table->Update(id, row));
  ASSERT_EQ(0, table->GetData(id, row));
  EXPECT_EQ("おめでとう", row["本文"].GetText());

  ASSERT_EQ(0, table->Duplicate(id, "新年の複製"));
  std::vector<DataItemMap> list;
  ASSERT_EQ(0, table->GetList(7, list));
  int copyId = 0;
  // Duplicate returns no ID, so the copy is looked up by its new name in the list of its kind.
  for (DataItemMap& r : list) {
    if (r["名称"].GetText() == "新年の複製") copyId = r["ID"].GetInt();
  }
  ASSERT_GT(copyId, id);
  DataItemMap copy;
  ASSERT_EQ(0, table->GetData(copyId, copy));
  EXPECT_EQ("おめでとう", copy["本文"].GetText());
  // The copied layout must point to the new header and have a row ID of its own. If it kept the
  // old 雛型ID, deleting the original would take the copy's layout with it.
  EXPECT_EQ(copyId, copy["雛型ID"].GetInt());
  EXPECT_NE(row["ID"].GetInt(), copy["ID"].GetInt());
  for (const auto& [key, item] : row.items) {
    // These two columns identify the row and its header, so they have to differ. The other columns
    // must be copied unchanged.
    if (key != "ID" && key != "雛型ID") {
      EXPECT_EQ(item.GetText(), copy[key].GetText()) << key;
    }
  }

  ASSERT_EQ(0, table->Rename(copyId, "O'Neil's"));
  // The quotes are doubled because this condition is SQL text; the stored name has single ones.
  EXPECT_EQ(1, Count("印刷雛型一覧", "名称='O''Neil''s'"));

  ASSERT_EQ(0, table->Delete(id));
  EXPECT_EQ(0, Count("はがき裏面雛型", "雛型ID=" + std::to_string(id)));
  EXPECT_EQ(1, Count("はがき裏面雛型", "雛型ID=" + std::to_string(other)));
  EXPECT_EQ(1, Count("はがき裏面雛型", "雛型ID=" + std::to_string(copyId)));
  EXPECT_EQ(0, conn.GetTransactionLevel());
}

TEST_F(PrintTemplateTableTest, MissingTemplatesAndKindsWithoutLayout) {
  DataItemMap row;
  row["本文"] = TextItem("本文", "x");
  EXPECT_EQ(26, table->GetData(999, row));
  // The record had an item before the call, so a failed read is shown to clear it.
  EXPECT_TRUE(row.items.empty());
  EXPECT_EQ(26, table->Update(999, row));
  EXPECT_EQ(26, table->Delete(999));
  EXPECT_EQ(26, table->Duplicate(999, "x"));
  EXPECT_EQ(23, table->Rename(999, "x"));

  int id = 5;
  EXPECT_EQ(kErrAddFailed, table->Add(4, "種類なし", row, &id));
  // The ID starts at 5 to show that a refused add resets it to 0, and no header of kind 4 may
  // remain.
  EXPECT_EQ(0, id);
  EXPECT_EQ(0, Count("印刷雛型一覧", "種類=4"));

  // A header whose layout row is missing reads as an empty layout.
  Exec("INSERT INTO 印刷雛型一覧 (ID, 名称, 種類) VALUES (50, '中身なし', 8)");
  // A missing layout row is not an error, unlike a missing header: the call succeeds with an empty
  // record.
  EXPECT_EQ(0, table->GetData(50, row));
  EXPECT_TRUE(row.items.empty());
}

}  // namespace
