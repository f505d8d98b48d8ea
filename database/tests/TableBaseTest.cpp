/*
 * Runs CTableBase, the template writer and the quoting helpers against real encrypted database
 * files and checks both the returned codes and what ends up in the tables. Tests that need a
 * database build a new file in a temporary directory, connect with the same key and then work
 * through one connection. Records go in as DataItemMap objects and come back through the readers,
 * while plain SQL on the connection prepares rows or looks at the stored form. Expected IDs and
 * counts follow from the rows each test has added so far, so the steps within a test depend on
 * their order.
 */
#include "TableBase.h"

#include <gtest/gtest.h>

#include <functional>

#include "ColumnTypes.h"
#include "DbError.h"
#include "DbTestSupport.h"

namespace {

// The declared type of a column decides the item kind that the reads give back, so the main table
// has one column for each kind under test. The counter starts at 41, which makes 42 the first ID
// it hands out. The second counter table has no row at all, and "~tmp" needs its quotes because of
// the tilde.
const char* const kSchema =
    "CREATE TABLE 個人情報 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 名前 CHAR(50), メモ LONGTEXT, 年齢 SHORT,"
    " 番号 LONG, 体重 FLOAT, 金額 DOUBLE, 誕生日 DATE, 有効 YESNO);"
    "CREATE TABLE 個人情報カウンタ (COUNT LONG);"
    "INSERT INTO 個人情報カウンタ VALUES (41);"
    "CREATE TABLE 空カウンタ (COUNT LONG);"
    "CREATE TABLE \"~tmp\" (x LONG);";

class TableBaseTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so no test runs on a connection that did
  // not open. The counter table name belongs to this one CTableBase object; another object on the
  // same table has to be given its own.
  void SetUp() override {
    const std::string path = testsupport::makeTempDir("table") + "/chart.dov";
    ASSERT_TRUE(dbtest::CreateDatabase(path, dbtest::kTestKey, kSchema));
    ASSERT_EQ(0, conn.Connect(path));
    persons.SetCounterTableName("個人情報カウンタ");
  }
  // Drops the result code and starts from -1, so a call that sets nothing shows up as -1 and not
  // as a believable count of 0.
  int Count(const std::string& where = "") {
    int n = -1;
    persons.GetCount(where, &n);
    return n;
  }
  // Reads the value kept in the counter table, not the highest ID among the rows; GetDataMaxID in
  // MaxIdAndCounterReset is the call that looks at the rows.
  int Counter() {
    int v = -1;
    persons.GetMaxID(&v);
    return v;
  }
  // The text is converted to the kind, so "7" with kKindLong gives a number item. The kind goes
  // both to the item and to its value to keep the two in step.
  static DataItem Text(const char* name, const std::string& text, int kind = kKindText) {
    DataItem d(name, kind);
    d.SetValueFromText(kind, text);
    return d;
  }
  // Must stay declared before persons, which takes its address: members are built in this order
  // and destroyed in reverse, so the connection outlives the table object.
  CDBConnection conn{dbtest::kTestKey};
  CTableBase persons{&conn, "個人情報"};
};

// Writes one row with a value in every column but ID and reads it back by the ID that Add reports.
// On the empty table that ID is 1.
TEST_F(TableBaseTest, EveryItemKindIsWrittenAndReadBack) {
  DataItemMap rec;
  rec["名前"] = Text("名前", "007");
  // The quote would end an SQL literal if it were not escaped, and the line break and Japanese
  // text must come through unchanged too.
  rec["メモ"] = Text("メモ", "O'Neil の\n記録", kKindLongText);
  DataItem age("年齢", kKindShort);
  age.SetValue(kKindShort, -12);
  DataItem number("番号", kKindLong);
  number.SetValue(kKindLong, 2000000000);
  DataItem weight("体重", kKindFloat);
  weight.SetValue(kKindFloat, 61.3f);
  DataItem amount("金額", kKindDouble);
  amount.SetValue(kKindDouble, 1234567.891011);
  DataItem birth("誕生日", kKindDate);
  birth.SetDate(OleDateTime(1970, 3, 4, 5, 6, 7));
  DataItem valid("有効", kKindBool);
  // True goes in as 1 but is read back as -1, which is the text the table of cases below expects.
  valid.SetValue(kKindBool, 1);
  for (DataItem* d : {&age, &number, &weight, &amount, &birth, &valid}) rec[d->name] = *d;

  int id = 0;
  ASSERT_EQ(0, persons.Add(rec, &id));
  EXPECT_EQ(1, id);
  DataItemMap back;
  ASSERT_EQ(0, persons.Get(id, back));

  // Only kinds whose text form is exact are compared as text; the floating point and date columns
  // are checked by value after the loop.
  struct Case {
    const char* column;
    int kind;
    std::string text;
  } cases[] = {
      {"ID", kKindLong, "1"},         {"名前", kKindText, "007"},         {"メモ", kKindLongText, "O'Neil の\n記録"},
      {"年齢", kKindShort, "-12"},    {"番号", kKindLong, "2000000000"},  {"有効", kKindBool, "-1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.kind, back[c.column].kind) << c.column;
    EXPECT_EQ(c.text, back[c.column].GetText()) << c.column;
  }
  EXPECT_EQ(kKindFloat, back["体重"].kind);
  EXPECT_EQ(61.3f, back["体重"].value.Float());  // the float exactly, not rounded to "%g"
  EXPECT_EQ(kKindDouble, back["金額"].kind);
  EXPECT_EQ(1234567.891011, back["金額"].value.Double());
  EXPECT_EQ(kKindDate, back["誕生日"].kind);
  EXPECT_EQ("1970-03-04 05:06:07", back["誕生日"].GetDate().ToIsoText());
  // The full fill lists the columns in row order.
  ASSERT_EQ(9u, back.nameList.size());
  EXPECT_EQ("ID", back.nameList[0]);
  EXPECT_EQ("有効", back.nameList[8]);
  // Stored as text, so the leading zeros survive.
  CRecordset rs = conn.Execute("SELECT typeof(名前), typeof(誕生日) FROM 個人情報");
  EXPECT_EQ("text", rs.GetText(0));
  // SQLite gives a DATE column numeric affinity, but a date text such as "1970-03-04 05:06:07"
  // does not look like a number and so stays text.
  EXPECT_EQ("text", rs.GetText(1));
}

// A NULL takes a different form for each kind of column: a text column gives an empty text, a date
// column gives the number 1.0 that prints as nothing, and a number column keeps its kind while its
// value is marked null.
TEST_F(TableBaseTest, NullColumnsReadAsTheRecordsExpect) {
  conn.Execute("INSERT INTO 個人情報 (ID) VALUES (5)");
  DataItemMap rec;
  ASSERT_EQ(0, persons.Get(5, rec));
  EXPECT_EQ(kKindText, rec["名前"].kind);
  EXPECT_EQ(kKindText, rec["名前"].value.vt);
  EXPECT_EQ("", rec["名前"].GetText());
  EXPECT_EQ(kKindDate, rec["誕生日"].kind);
  // As an OLE date, counted in days from 1899-12-30, 1.0 is 1899-12-31. GetText must still give an
  // empty text for it, not that day.
  EXPECT_EQ(1.0, rec["誕生日"].value.Double());
  EXPECT_EQ("", rec["誕生日"].GetText());
  EXPECT_EQ(kKindLong, rec["番号"].kind);
  EXPECT_EQ(kKindNull, rec["番号"].value.vt);

  // A date before 1900 is left out of an INSERT and written as NULL by an UPDATE.
  rec["名前"] = Text("名前", "x");
  rec["誕生日"].SetDate(OleDateTime(1899, 12, 31, 0, 0, 0));
  // The record still carries ID 5 from the read above, and that item tells Update which row to
  // write.
  ASSERT_EQ(0, persons.Update(rec));
  CRecordset rs = conn.Execute("SELECT 誕生日 IS NULL, 名前 FROM 個人情報 WHERE ID=5");
  EXPECT_EQ(1, rs.GetInt64(0));
  EXPECT_EQ("x", rs.GetText(1));
}

// An update by record needs a positive ID that exists. Were a missing or zero ID to drop the
// condition, the name "everyone" would land in both rows, which is what the count after each case
// looks for.
TEST_F(TableBaseTest, UpdateWithoutRowIdIsRefusedAndChangesNothing) {
  for (const char* name : {"a", "b"}) {
    DataItemMap rec;
    rec["名前"] = Text("名前", name);
    ASSERT_EQ(0, persons.Add(rec));
  }
  struct Case {
    const char* what;
    bool withId;
    int id;
  } cases[] = {{"ID 0", true, 0}, {"negative ID", true, -3}, {"no ID item", false, 0}};
  for (const Case& c : cases) {
    DataItemMap rec;
    rec["名前"] = Text("名前", "everyone");
    if (c.withId) {
      rec["ID"] = DataItem("ID", kKindLong);
      rec["ID"].SetValue(kKindLong, c.id);
    }
    EXPECT_EQ(CTableBase::ERR_TABLE_UPDATE_RECORD_NOTFOUND, persons.Update(rec)) << c.what;
    EXPECT_EQ(0, Count("名前 = 'everyone'")) << c.what;
  }
  // A positive ID without a row gives the same code as no ID. The same record then succeeds once
  // its ID is 2, the row added as "b".
  DataItemMap rec;
  rec["ID"] = DataItem("ID", kKindLong);
  rec["ID"].SetValue(kKindLong, 99);
  rec["名前"] = Text("名前", "b'2");
  EXPECT_EQ(CTableBase::ERR_TABLE_UPDATE_RECORD_NOTFOUND, persons.Update(rec));
  rec["ID"].SetValue(kKindLong, 2);
  EXPECT_EQ(0, persons.Update(rec));
  // The stored name is b'2; the doubled quote is only its spelling inside an SQL literal.
  EXPECT_EQ(1, Count("名前 = 'b''2'"));
}

// For each column, a text of exactly the allowed length is stored and one character more is
// refused by Add and by both forms of Update. This test has its own schema, so it builds its own
// connection and does not use the fixture.
TEST(TableLimits, TextsAreLimitedByTheirColumns) {
  const std::string path = testsupport::makeTempDir("limits") + "/limits.dov";
  ASSERT_TRUE(dbtest::CreateDatabase(path, dbtest::kTestKey,
                                     "CREATE TABLE 長さ (ID INTEGER PRIMARY KEY AUTOINCREMENT, 短 CHAR(20),"
                                     " 広 CHAR(400), 無指定 TEXT, 記録 LONGTEXT, 数 LONG);"
                                     "CREATE TABLE カウンタ (COUNT LONG); INSERT INTO カウンタ VALUES (7);"));
  CDBConnection conn{dbtest::kTestKey};
  ASSERT_EQ(0, conn.Connect(path));
  CTableBase sizes(&conn, "長さ");
  auto Text = [](const char* name, const std::string& text, int kind = kKindText) {
    DataItem d(name, kind);
    d.SetValueFromText(kind, text);
    return d;
  };
  struct Case {
    const char* column;
    int kind;
    std::size_t allowed;  // characters
  } cases[] = {
      {"短", kKindText, CTableBase::kMaxShortTextChars},  // declared sizes below 255 give room up to it
      {"広", kKindText, 400},
      {"無指定", kKindText, CTableBase::kMaxShortTextChars},
      {"記録", kKindLongText, CTableBase::kMaxLongTextChars},
      {"記録", kKindText, CTableBase::kMaxLongTextChars},  // the column decides, not the item's kind
      {"数", kKindText, CTableBase::kMaxShortTextChars},
  };
  for (const Case& c : cases) {
    std::string text;
    // This character takes three bytes in UTF-8, so the limit has to count characters: 400 of them
    // are 1200 bytes and must still fit the CHAR(400) column.
    for (std::size_t i = 0; i < c.allowed; ++i) text += "字";
    DataItemMap fits;
    fits[c.column] = Text(c.column, text, c.kind);
    // The number column takes its text as well, since SQLite stores a text that is no number
    // unchanged in a LONG column.
    EXPECT_EQ(0, sizes.Add(fits)) << c.column;
    DataItemMap over;
    over[c.column] = Text(c.column, text + "a", c.kind);
    EXPECT_EQ(CTableBase::ERR_TEXT_TOO_LONG, sizes.Add(over)) << c.column;
    EXPECT_EQ(c.column, sizes.GetLastErrorText()) << c.column;
    // Add has put the new row's ID into the record. With it, Update has a real row to write, so
    // the refusal comes from the length and not from a missing row.
    over["ID"] = fits["ID"];
    EXPECT_EQ(CTableBase::ERR_TEXT_TOO_LONG, sizes.Update(over)) << c.column;
    EXPECT_EQ(CTableBase::ERR_TEXT_TOO_LONG, sizes.Update("ID=1", over)) << c.column;
    int n = -1;
    // SQLite's length() counts characters for text values, the same unit as the limit.
    sizes.GetCount("length(" + QuoteSqlIdent(c.column) + ") > " + std::to_string(c.allowed), &n);
    EXPECT_EQ(0, n) << c.column << ": nothing longer was written";
  }
  int id = -1;
  DataItemMap over;
  // One character above the 255 that a short column has room for, although it is declared as
  // CHAR(20).
  over["短"] = Text("短", std::string(256, 'x'));
  sizes.SetCounterTableName("カウンタ");
  // An id of -1 asks for a new number from the counter. The refused text must not use one up, so
  // the counter stays at 7 and the next good record would get 8.
  EXPECT_EQ(CTableBase::ERR_TEXT_TOO_LONG, sizes.AddWithID(over, &id));
  int counter = -1;
  sizes.GetMaxID(&counter);
  EXPECT_EQ(7, counter) << "the counter did not move";
}

// A statement that SQLite rejects is thrown as CDbError, unlike the refusals above, which come
// back as codes. After each kind of failing write the one good row must be all there is.
TEST_F(TableBaseTest, FailingWriteLeavesNoChange) {
  DataItemMap good;
  good["名前"] = Text("名前", "keep");
  ASSERT_EQ(0, persons.Add(good));

  DataItemMap bad;
  bad["名前"] = Text("名前", "new");
  // The table has no such column, so the INSERT fails even though the name item beside it is good.
  bad["無い列"] = Text("無い列", "x");
  EXPECT_THROW(persons.Add(bad), CDbError);
  int id = -1;
  EXPECT_THROW(persons.AddWithID(bad, &id), CDbError);
  // The caller's variable is not touched either, so it never holds a number that was rolled back.
  EXPECT_EQ(-1, id);
  EXPECT_EQ(41, Counter());  // the counter moved inside the failed transaction and came back
  EXPECT_THROW(persons.Execute("UPDATE 個人情報 SET 名前 = 'gone' WHERE 無い列 = 1"), CDbError);
  EXPECT_THROW(persons.Update("名前 = 'gone'", "ID = (SELECT 無い列 FROM 個人情報)"), CDbError);
  EXPECT_EQ(1, Count());
  EXPECT_EQ(1, Count("名前 = 'keep'"));
  // The counts above run on this same connection and would also see changes not yet committed, so
  // the level has to be checked by itself: a transaction left open would take in later writes.
  EXPECT_EQ(0, conn.GetTransactionLevel());
}

TEST_F(TableBaseTest, IdsComeFromTheCounterTable) {
  DataItemMap rec;
  rec["名前"] = Text("名前", "a");
  int id = -1;
  // With -1 the counter goes from 41 to 42, and the new number is written to id, to the record's
  // ID item and to the counter table.
  ASSERT_EQ(0, persons.AddWithID(rec, &id));
  EXPECT_EQ(42, id);
  EXPECT_EQ(42, rec["ID"].GetInt());
  EXPECT_EQ(42, Counter());

  // An explicit ID moves the counter past it; a lower one leaves it.
  id = 100;
  ASSERT_EQ(0, persons.AddWithID(rec, &id));
  EXPECT_EQ(100, Counter());
  id = 50;
  ASSERT_EQ(0, persons.AddWithID(rec, &id));
  EXPECT_EQ(100, Counter());
  id = -1;
  // The record already has an ID item from the earlier adds, yet the -1 in id decides: the next
  // number is 100 + 1 = 101, not one after the 50 used last.
  ASSERT_EQ(0, persons.AddWithID(rec, &id));
  EXPECT_EQ(101, id);

  CTableBase empty(&conn, "個人情報");
  empty.SetCounterTableName("空カウンタ");
  id = -1;
  // Without a counter row there is no number to hand out, so nothing is inserted. The count of 4
  // stands for the rows 42, 100, 50 and 101.
  EXPECT_EQ(CTableBase::ERR_RECORD_NOT_FOUND, empty.AddWithID(rec, &id));
  EXPECT_EQ(-1, id);
  EXPECT_EQ(4, Count());
}

TEST_F(TableBaseTest, MaxIdAndCounterReset) {
  int highest = 0;
  ASSERT_EQ(0, persons.GetDataMaxID(&highest));
  EXPECT_EQ(1, highest);  // an empty table
  conn.Execute("INSERT INTO 個人情報 (ID) VALUES (77)");
  // A row inserted by plain SQL does not move the counter, which is still at 41. This call raises
  // it to the highest ID in the table and also reports that value.
  ASSERT_EQ(0, persons.SetMaxCount(&highest));
  EXPECT_EQ(77, highest);
  EXPECT_EQ(77, Counter());
}

TEST_F(TableBaseTest, ReadersAndCursor) {
  DataItemMap rec;
  // The code 0 alone does not mean that a row was read; a caller has to look at the record, which
  // stays empty here.
  EXPECT_EQ(0, persons.GetNext(rec));  // no cursor yet
  EXPECT_TRUE(rec.items.empty());
  EXPECT_EQ(CTableBase::ERR_RECORD_NOT_FOUND, persons.Get(3, rec));
  EXPECT_TRUE(rec.nameList.empty());

  for (const char* name : {"b", "a", "c"}) {
    DataItemMap r;
    r["名前"] = Text("名前", name);
    persons.Add(r);
  }
  std::vector<DataItemMap> all;
  EXPECT_EQ(0, persons.ReadAll(all));
  EXPECT_EQ(3u, all.size());

  std::vector<DataItemMap> sorted;
  // The order text is what follows ORDER BY, without the keywords, and may name a direction.
  EXPECT_EQ(0, persons.GetAll("名前 DESC", sorted));
  ASSERT_EQ(3u, sorted.size());
  EXPECT_EQ("c", sorted[0]["名前"].GetText());

  // The named-column form: a SUM over no rows is a null of kind 0.
  std::vector<DataItemMap> sums;
  // An aggregate without GROUP BY gives one row even when nothing matches. The sum is then NULL,
  // and as an expression it has no declared type to take a kind from; GetInt turns it into 0.
  EXPECT_EQ(0, persons.Select("SELECT SUM(番号) AS 合計 FROM 個人情報 WHERE 名前 = 'none'", std::vector<std::string>{"合計"}, sums));
  ASSERT_EQ(1u, sums.size());
  EXPECT_EQ(0, sums[0]["合計"].kind);
  EXPECT_EQ(0, sums[0]["合計"].GetInt());

  // Blank SQL yields a code of its own and not an empty result, and the error text is then a fixed
  // label.
  EXPECT_EQ(CTableBase::ERR_NO_RECORDSET, persons.Select("  ", all));
  EXPECT_EQ("(データ検索)", persons.GetLastErrorText());
}

// Items go into a record in the order of their names, whatever the order of
// the columns: each holds its own column's value, a later column of the same
// name (a joined row) replaces an earlier one, and the name list keeps the
// columns' order.
TEST_F(TableBaseTest, RowsFillRecordsWhateverTheOrderOfTheirColumns) {
  // "b" becomes row 1 and "a" row 2, so the order by ID differs from the order by name.
  for (const char* name : {"b", "a"}) {
    DataItemMap r;
    r["名前"] = Text("名前", name);
    r["メモ"] = Text("メモ", std::string(name) + "のメモ", kKindLongText);
    persons.Add(r);
  }
  DataItemMap rec;
  ASSERT_EQ(0, persons.Get(2, rec));
  EXPECT_EQ((std::vector<std::string>{"ID", "名前", "メモ", "年齢", "番号", "体重", "金額", "誕生日", "有効"}),
            rec.nameList);
  EXPECT_EQ("a", rec["名前"].GetText());
  EXPECT_EQ("aのメモ", rec["メモ"].GetText());
  EXPECT_EQ(2, rec["ID"].GetInt());

  // In the joins, a is row 1 with the name "b" and b is row 2 with the name "a". Selecting a.名前
  // and then b.名前 leaves 名前=a, because the later column wins; with the two swapped, 名前=b is left.
  struct Case {
    const char* sql;
    const char* items;  // name=value of every item, in the record's order
  } cases[] = {
      {"SELECT メモ, 名前, ID FROM 個人情報 WHERE ID=1", "ID=1;メモ=bのメモ;名前=b;"},
      {"SELECT a.名前, b.名前, a.ID FROM 個人情報 a, 個人情報 b WHERE a.ID=1 AND b.ID=2", "ID=1;名前=a;"},
      {"SELECT b.名前, a.名前 FROM 個人情報 a, 個人情報 b WHERE a.ID=1 AND b.ID=2", "名前=b;"},
  };
  for (const Case& c : cases) {
    std::vector<DataItemMap> rows;
    ASSERT_EQ(0, persons.Select(c.sql, rows)) << c.sql;
    ASSERT_EQ(1u, rows.size()) << c.sql;
    std::string items;
    for (const auto& [key, item] : rows[0].items) items += key + "=" + item.GetText() + ";";
    EXPECT_EQ(c.items, items) << c.sql;
  }

  // A record read into again keeps the items the row does not have.
  DataItemMap kept;
  kept["_印"] = Text("_印", "x");
  kept["名前"] = Text("名前", "古い");
  // This differs from a read by ID, which drops items that the table does not have, as the next
  // test shows.
  ASSERT_EQ(0, persons.GetSingle(kept));
  EXPECT_EQ("x", kept["_印"].GetText());
  EXPECT_EQ("b", kept["名前"].GetText());
}

// A read by ID into a record that an earlier read filled (whose items it
// reuses) gives the same record, byte for byte, as a read into a new one.
TEST_F(TableBaseTest, AReadIntoAUsedRecordGivesWhatAReadIntoANewOneGives) {
  DataItemMap full;
  full["名前"] = Text("名前", "長い名前の患者さんですよ");
  full["メモ"] = Text("メモ", "メモ", kKindLongText);
  full["番号"] = Text("番号", "7", kKindLong);
  persons.Add(full);
  DataItemMap sparse;
  sparse["名前"] = Text("名前", "x");
  persons.Add(sparse);
  // The cases share one record and run in this order, each starting from what the last one left.
  // The row with nulls, for example, must come after the row with values, or there would be no old
  // values to clear.
  struct Case {
    const char* what;
    int id;
    int code;
    std::function<void(DataItemMap&)> before;  // done to the used record first
  } cases[] = {
      {"a row with values", 1, 0, nullptr},
      {"a row with nulls where the last had values", 2, 0, nullptr},
      {"a row after the last read was changed", 1, 0,
       [](DataItemMap& r) {
         r["名前"] = Text("名前", "変えた");
         r["番号"].unit = "円";
         r.name = "名";
       }},
      {"a record with an item the table lacks in place of one", 2, 0,
       [](DataItemMap& r) {
         // One item goes and another comes, so the number of items stays the same; a reuse that
         // compared only the counts would keep the wrong item.
         r.items.erase("メモ");
         r["_印"] = Text("_印", "x");
       }},
      {"a record with an item more", 1, 0, [](DataItemMap& r) { r["_印"] = Text("_印", "x"); }},
      {"a row that is not there", 99, CTableBase::ERR_RECORD_NOT_FOUND, nullptr},
      {"a column added since", 1, 0, [&](DataItemMap&) { conn.Execute("ALTER TABLE 個人情報 ADD COLUMN 追加 LONG"); }},
  };
  DataItemMap used;
  for (const Case& c : cases) {
    // This runs before both reads, so a column it adds is there for the used and the new record
    // alike. A case without a step holds an empty function, which tests as false.
    if (c.before) c.before(used);
    EXPECT_EQ(c.code, persons.Get(c.id, used)) << c.what;
    DataItemMap fresh;
    EXPECT_EQ(c.code, persons.Get(c.id, fresh)) << c.what;
    EXPECT_EQ(Serialize(fresh), Serialize(used)) << c.what;
    if (c.code != 0) {
      // A failed read must empty the record, or the caller could take the previous row for the one
      // asked for.
      EXPECT_TRUE(used.items.empty()) << c.what;
    }
  }
}

TEST_F(TableBaseTest, SchemaReaders) {
  std::vector<DataItem> cols;
  ASSERT_EQ(0, persons.GetTableColumns(cols));
  ASSERT_EQ(9u, cols.size());
  EXPECT_EQ("名前", cols[1].name);
  // The kinds listed here are ADO type codes, not the kKind values that records carry. CHAR and
  // LONGTEXT share one code, and the declared length of 50 is given separately; a LONG has length
  // 0.
  EXPECT_EQ(adLongVarWChar, cols[1].kind);
  EXPECT_EQ(50, cols[1].maxLength);
  EXPECT_EQ(adLongVarWChar, cols[2].kind);
  EXPECT_EQ(adInteger, cols[4].kind);
  EXPECT_EQ(0, cols[4].maxLength);

  std::vector<std::string> tables;
  ASSERT_EQ(0, persons.GetTableList(tables));
  // The list leaves out "~tmp" and also sqlite_sequence, which SQLite creates by itself for
  // AUTOINCREMENT columns.
  EXPECT_EQ((std::vector<std::string>{"個人情報", "個人情報カウンタ", "空カウンタ"}), tables);
  int exists = 0;
  persons.TableExists("~tmp", &exists);
  EXPECT_EQ(1, exists);
  // SQLite ignores the case of ASCII letters in table names, but this check compares the name
  // exactly.
  persons.TableExists("~TMP", &exists);
  EXPECT_EQ(0, exists);
}

// A plain CREATE TABLE AS SELECT would copy the rows but lose the primary key and the defaults, so
// the definitions are compared column by column and then tried out with an insert.
TEST_F(TableBaseTest, CopiedTableKeepsColumnTypesKeyAndDefaults) {
  conn.Execute(
      "CREATE TABLE 元 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 名前 CHAR(50) DEFAULT '無名', 回数 LONG DEFAULT 3)");
  conn.Execute("INSERT INTO 元 (名前) VALUES ('山田')");
  ASSERT_EQ(0, persons.CopyTable("元", "写し"));

  const std::vector<TableColumnInfo> source = ReadTableColumns(conn, "元");
  const std::vector<TableColumnInfo> copy = ReadTableColumns(conn, "写し");
  ASSERT_EQ(3u, source.size());
  ASSERT_EQ(source.size(), copy.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    EXPECT_EQ(source[i].name, copy[i].name) << i;
    EXPECT_EQ(source[i].decl, copy[i].decl) << source[i].name;
    EXPECT_EQ(source[i].defaultValue, copy[i].defaultValue) << source[i].name;
    EXPECT_EQ(source[i].primaryKey, copy[i].primaryKey) << source[i].name;
  }
  EXPECT_EQ("3", copy[2].defaultValue);

  // Gives no values at all, so the row shows what the copy supplies by itself: ID 2 after the
  // copied row 1, and both column defaults.
  conn.Execute("INSERT INTO 写し DEFAULT VALUES");
  CRecordset rs = conn.Execute("SELECT ID, 名前, 回数 FROM 写し ORDER BY ID");
  ASSERT_TRUE(rs.IsOpen() && !rs.IsEOF());
  EXPECT_EQ("山田", rs.GetText(1)) << "rows copied";
  rs.MoveNext();
  ASSERT_FALSE(rs.IsEOF());
  EXPECT_EQ(2, rs.GetInt64(0)) << "the key still counts";
  EXPECT_EQ("無名", rs.GetText(1));
  EXPECT_EQ(3, rs.GetInt64(2));
  // An unknown table gives an empty list and does not throw.
  EXPECT_TRUE(ReadTableColumns(conn, "無い表").empty());
}

TEST(TableLayerHelpers, QuotingAndSegments) {
  EXPECT_EQ("O''Neil''s", QuoteSqlText("O'Neil's"));
  EXPECT_EQ("\"a\"\"b\"", QuoteSqlIdent("a\"b"));
  // The bracketed form is undone first: the outer brackets go and "]]" becomes "]", which leaves
  // P\X]. That name is then put in double quotes.
  EXPECT_EQ("\"P\\X]\"", QuoteSqlIdent("[P\\X]]]"));
  // QuoteSqlText only doubles the quotes inside the text; this form also adds the ones around it.
  EXPECT_EQ("'O''Neil'", QuoteSqlLiteral("O'Neil"));
  EXPECT_EQ("a]b", UnbracketSqlName("[a]]b]"));
  EXPECT_EQ("[a", UnbracketSqlName("[a")) << "one bracket only: the name as it is";

  // Each segment is a four-byte length, lowest byte first, followed by that many bytes. A length
  // of 2 with one byte left gives just that byte, while a length of 0 or a length field cut short
  // ends the split. The strings are built with an explicit size because they contain zero bytes.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> segments;
  } cases[] = {
      {"two segments", std::string("\x03\0\0\0abc\x01\0\0\0d", 12), {"abc", "d"}},
      {"short segment", std::string("\x02\0\0\0x", 5), {"x"}},
      {"zero length first", std::string("\0\0\0\0ab", 6), {}},
      {"cut length field", std::string("\x01\0\0\0a\x05\0", 7), {"a"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out;
    SplitDataSegments(c.bytes, out);
    EXPECT_EQ(c.segments, out) << c.what;
  }
}

}  // namespace

namespace {

// Adding a template writes one row to the list, one definition row for each item except ID, and
// creates a table with the template's name. The backslash in that name and the quote in an item
// name check that identifiers are quoted.
TEST(TemplateTables, AddTemplateWritesDefinitionsAndCreatesItsTable) {
  const std::string path = testsupport::makeTempDir("templ") + "/chart.dov";
  ASSERT_TRUE(dbtest::CreateDatabase(
      path, dbtest::kTestKey,
      "CREATE TABLE 雛型一覧 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 名称 CHAR(50), 種類 SHORT);"
      "CREATE TABLE 項目定義 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 親ID LONG, 名称 CHAR(50), 型 SHORT,"
      " 単位 CHAR(20), 順序 SHORT);"));
  CDBConnection conn{dbtest::kTestKey};
  ASSERT_EQ(0, conn.Connect(path));

  CTemplate t;
  t.name = "P\\問診";
  t.kind = CTemplate::kPerson;
  // This list sets the order of the new table's columns, as the comparison with GetTableColumns
  // below shows.
  t.items.nameList = {"ID", "体温", "所見", "空\"欄"};
  t.items["ID"] = DataItem("ID", kKindLong);
  t.items["体温"] = DataItem("体温", kKindLong, "度", 1);
  t.items["所見"] = DataItem("所見", kKindLongText, "", 2);
  t.items["空\"欄"] = DataItem("空\"欄", kKindNull, "", 3);
  // No table name is given, since AddTemplate finds the tables it writes to by itself.
  CTableBase base(&conn);
  ASSERT_EQ(0, base.AddTemplate(t));
  EXPECT_EQ(1, t.id);
  EXPECT_EQ(0, conn.GetTransactionLevel());

  // Each entry reads name(kind,value type)=text. The items come in the record's order, so 種類
  // stands before 名称 although the table has them the other way round.
  EXPECT_EQ(std::vector<std::string>{"ID(3,3)=1;種類(2,2)=1;名称(8,8)=P\\問診;"},
            dbtest::RowTexts(conn, "雛型一覧", ""));
  std::vector<DataItemMap> defs;
  CTableBase(&conn, "項目定義").GetAll("ID", defs);
  ASSERT_EQ(3u, defs.size());
  EXPECT_EQ("体温", defs[0]["名称"].GetText());
  EXPECT_EQ("度", defs[0]["単位"].GetText());
  EXPECT_EQ(kKindLongText, defs[1]["型"].GetInt());

  std::vector<DataItem> cols;
  base.GetTableColumns("P\\問診", cols);
  ASSERT_EQ(4u, cols.size());
  // An item of kind kKindNull still gets its column, but one that reports type code 0.
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"ID", adInteger}, {"体温", adInteger}, {"所見", adLongVarWChar}, {"空\"欄", 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(cases[i].name, cols[i].name) << i;
    EXPECT_EQ(cases[i].code, cols[i].kind) << i;
  }
  // The template's table hands out its own IDs.
  DataItemMap row;
  row["体温"] = DataItem("体温", kKindLong);
  row["体温"].SetValue(kKindLong, 36);
  // Add works without a counter table here: the key of the new table supplies the ID, and Add
  // writes it back into the record.
  ASSERT_EQ(0, CTableBase(&conn, "P\\問診").Add(row));
  EXPECT_EQ(1, row["ID"].GetInt());
}

}  // namespace
