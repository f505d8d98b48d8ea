/*
 * Exports small encrypted databases to folders of CSV files with a Schema.ini, imports them again
 * and compares the two sides. Most database tests work on the fixture's chart.dov and compare
 * Snapshot texts, which cover tables, columns and rows in one string; a few tests need no database
 * and check the CSV writer and reader, the Schema.ini parser and the file naming by themselves.
 * Broken input is tested against the same snapshot, which must not change. The expected files are
 * named and encoded exactly, so a change of format shows up here even if export and import still
 * agree with each other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Cp932.h"
#include "CsvReader.h"
#include "CsvWriter.h"
#include "DbTestSupport.h"
#include "DovraConverter.h"
#include "TableBase.h"

namespace fs = std::filesystem;

namespace {

// Each value is one that a careless round trip would alter: '007' must stay text, the name with
// quotes and a line break needs CSV quoting, and 61.29999923706055 is 61.3 at single precision.
// Row 2 has an empty name and a NULL memo, while row 7 has an empty memo, so NULL and empty text
// must stay apart. The gap from ID 2 to 7 shows whether IDs are kept or numbered anew.
const char* const kChartSchema =
    "CREATE TABLE 個人情報 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 名前 CHAR(50), メモ LONGTEXT, 年齢 SHORT,"
    " 番号 LONG, 体重 FLOAT, 金額 DOUBLE, 誕生日 DATE, 有効 YESNO);"
    "CREATE TABLE 個人情報カウンタ (COUNT LONG);"
    "CREATE TABLE \"P\\問診\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, 体温 LONG, 所見 LONGTEXT);"
    "INSERT INTO 個人情報 VALUES (1, '007', 'O''Neil, \"quoted\"\r\n二行目', 30, 2000000000, 61.29999923706055,"
    " 0.1, '1970-03-04 05:06:07', -1);"
    "INSERT INTO 個人情報 VALUES (2, '', NULL, NULL, NULL, NULL, NULL, NULL, 0);"
    "INSERT INTO 個人情報 VALUES (7, '髙橋　ｶﾅ', '', -5, 0, 1e-7, -2.5e300, '2024-02-29 00:00:00', NULL);"
    "INSERT INTO 個人情報カウンタ VALUES (7);"
    "INSERT INTO \"P\\問診\" VALUES (1, 36, '所見なし');";

// Every test gets its own temporary folder holding a filled chart.dov, already connected, and an
// empty export folder. A fatal failure in SetUp keeps the test body from running.
class CsvImportExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::makeTempDir("csv");
    ASSERT_TRUE(dbtest::CreateDatabase(dir + "/chart.dov", dbtest::kTestKey, kChartSchema));
    ASSERT_EQ(0, conn.Connect(dir + "/chart.dov"));
    folder = dir + "/export";
    fs::create_directory(folder);
  }
  // Tables, columns and rows of a database as one comparable text.
  static std::string Snapshot(CDBConnection& c) {
    // GetTableList leaves out SQLite's own tables, so sqlite_sequence and gathered statistics do
    // not disturb the comparison. It lists by rowid, so two snapshots are equal only if the tables
    // also come in the same order.
    CTableBase base(&c);
    std::vector<std::string> tables;
    base.GetTableList(tables);
    std::string out;
    for (const auto& t : tables) {
      out += "[" + t + "]";
      std::vector<DataItem> cols;
      base.GetTableColumns(t, cols);
      // Kind and length are part of the text, so a column that comes back with another type or
      // size fails even when its rows read the same.
      for (const auto& col : cols) out += col.name + ":" + std::to_string(col.kind) + "/" + std::to_string(col.maxLength) + " ";
      out += "\n";
      for (const auto& row : dbtest::RowTexts(c, t, "")) out += row + "\n";
    }
    return out;
  }
  std::string NewEmptyDatabase(const std::string& name) {
    const std::string path = dir + "/" + name;
    // EXPECT instead of ASSERT, because the fatal form cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(dbtest::CreateDatabase(path, dbtest::kTestKey, ""));
    return path;
  }
  // Imports the export folder into a new empty database opened on target,
  // which then must hold what the test's database holds.
  void ImportIntoNewDatabase(CDBConnection& target) {
    // A fatal failure here leaves only this helper; the calling test goes on with its next line.
    ASSERT_EQ(0, target.Connect(NewEmptyDatabase("empty.dov")));
    ASSERT_EQ(0, CTableBase(&target).Import(folder));
    EXPECT_EQ(Snapshot(conn), Snapshot(target));
  }
  // Exports whatever GetTableList reports, so tables a test has added are included.
  int ExportAll() {
    CTableBase base(&conn);
    std::vector<std::string> tables;
    base.GetTableList(tables);
    return base.Export(tables, folder);
  }
  std::string dir, folder;
  CDBConnection conn{dbtest::kTestKey};
};

// Writes one row with every kind of field, checks the raw bytes, then reads the file back. The
// byte check matters because a writer and a reader with the same mistake would still agree.
TEST(CsvFiles, WriterAndReaderAgree) {
  CCsvWriter w;
  w.AddText("a,b");
  w.AddText("say \"hi\"\r\nnext");
  // NULL is written as nothing between two commas and empty text as a pair of quotes. That is the
  // only difference in the file, and the reader has to keep it.
  w.AddNull();
  w.AddText("");
  w.AddRaw("-1.5");
  w.AddText("日本");
  w.EndRow();
  w.AddRaw("1");
  w.EndRow();
  const std::string path = testsupport::makeTempDir("csvfile") + "/x.csv";
  ASSERT_TRUE(w.WriteFile(path));
  const std::string bytes = testsupport::readFile(path);
  EXPECT_NE(std::string::npos, bytes.find("\x93\xfa\x96\x7b"));  // 日本 in code page 932
  // Quotes inside a text are doubled and the line break stays inside the quoted field. The part
  // ",,\"\"," is the NULL followed by the empty text, and the raw number carries no quotes.
  EXPECT_NE(std::string::npos, bytes.find("\"a,b\",\"say \"\"hi\"\"\r\nnext\",,\"\",-1.5,"));

  CCsvReader r;
  ASSERT_TRUE(r.Load(path));
  // Two rows, although the first holds a line break: a break inside quotes does not end a row.
  ASSERT_EQ(2u, r.Rows().size());
  const CsvRow& row = r.Rows()[0];
  ASSERT_EQ(6u, row.size());
  struct Case {
    // The NULL at index 2 and the empty text at index 3 both have empty text; only IsNull tells
    // them apart.
    std::size_t index;
    const char* text;
    bool null;
  } cases[] = {{0, "a,b", false}, {1, "say \"hi\"\r\nnext", false}, {2, "", true},
               {3, "", false},    {4, "-1.5", false},              {5, "日本", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, row[c.index].text) << c.index;
    EXPECT_EQ(c.null, row[c.index].IsNull()) << c.index;
  }
  EXPECT_EQ("1", r.Rows()[1][0].text);
}

// Covers the odd lines of a Schema.ini. [Setup] is not listed because it names no CSV file, a
// header with a blank before it is not taken as a section, and "[open.csv" counts although its
// closing bracket is missing.
TEST(SchemaIni, SectionNamesAndColumnDefinitions) {
  const std::string path = testsupport::makeTempDir("schema") + "/Schema.ini";
  testsupport::writeFile(path,
                         "[Setup]\r\nx=1\r\n[個人情報.csv]\r\nColNameHeader=True\r\nCol1=\"ID\" Integer\r\n"
                         " [blank.csv]\r\n[open.csv\r\n");
  // No connection is needed; the object only receives the error code.
  CTableBase table;
  std::vector<std::string> names;
  EXPECT_TRUE(CDovraConverter::GetSectionNameList(&table, path, names));
  EXPECT_EQ((std::vector<std::string>{"個人情報.csv", "open.csv"}), names);

  std::vector<std::pair<std::string, std::string>> defs;
  EXPECT_TRUE(CDovraConverter::GetColumnDefinitions(path, "個人情報.csv", defs));
  // The settings line is returned along with the column line, so whoever uses the list has to pick
  // out the ColN keys, as CreateTable does.
  ASSERT_EQ(2u, defs.size());
  EXPECT_EQ("ColNameHeader", defs[0].first);
  EXPECT_EQ("\"ID\" Integer", defs[1].second);

  // A missing file gives false and leaves the reason in the table object that was passed in.
  EXPECT_FALSE(CDovraConverter::GetSectionNameList(&table, path + ".none", names));
  EXPECT_EQ(CTableBase::ERR_SCHEMA_NOT_FOUND, table.m_nError);
}

// The full path: export every table, import into an empty database, compare, and then add a row to
// the result.
TEST_F(CsvImportExportTest, WholeDatabaseRoundTripsThroughAFolder) {
  ASSERT_EQ(0, ExportAll());
  for (const char* f : {"個人情報.csv", "個人情報カウンタ.csv", "P_問診.csv", "Schema.ini"})
    EXPECT_TRUE(fs::exists(folder + "/" + f)) << f;

  CDBConnection empty{dbtest::kTestKey};
  ImportIntoNewDatabase(empty);
  // A name such as '007' could come back as a number and still print alike; typeof shows that it
  // and the date are stored as text.
  CRecordset rs = empty.Execute("SELECT typeof(名前) || typeof(誕生日) FROM 個人情報 WHERE ID = 1");
  EXPECT_EQ("texttext", rs.GetText(0));

  // New IDs continue after the imported ones.
  DataItemMap rec;
  rec["名前"] = DataItem("名前", kKindText);
  ASSERT_EQ(0, CTableBase(&empty, "個人情報").Add(rec));
  // The highest imported ID is 7, so the next one must be 8. Starting again at 1 would collide
  // with an imported row.
  EXPECT_EQ(8, rec["ID"].GetInt());
}

// Imports over the database the files came from. The snapshot is taken before the extra table and
// row are added, so the import has to remove both: the table because Schema.ini does not list it,
// the row because the contents are replaced.
TEST_F(CsvImportExportTest, ImportReplacesRowsAndDropsUnlistedTables) {
  ASSERT_EQ(0, ExportAll());
  const std::string before = Snapshot(conn);
  conn.Execute("CREATE TABLE カルテ (ID INTEGER PRIMARY KEY AUTOINCREMENT, 記録 LONGTEXT)");
  conn.Execute("INSERT INTO 個人情報 (名前) VALUES ('added later')");
  CTableBase importer(&conn);
  ASSERT_EQ(0, importer.Import(folder));
  EXPECT_EQ(before, Snapshot(conn));
}

// The header gives the columns in another order than the table and leaves most of them out.
// Matching by position would put 12 into ID.
TEST_F(CsvImportExportTest, ColumnsAreMatchedByName) {
  // The section has no Col lines, so the columns have to come from the table that is already
  // there.
  testsupport::writeFile(folder + "/Schema.ini", "[個人情報.csv]\r\nColNameHeader=True\r\n");
  testsupport::writeFile(folder + "/個人情報.csv", "\"番号\",\"名前\",\"ID\"\r\n12,\"x\",3\r\n");
  CTableBase importer(&conn);
  ASSERT_EQ(0, importer.Import(folder));
  // COUNT(*) makes this a single result row, and with exactly one row in the table SQLite takes
  // the other columns from it. The final check on the count also shows that the three old rows are
  // gone.
  CRecordset rs = conn.Execute("SELECT ID, 名前, 番号, COUNT(*) FROM 個人情報");
  EXPECT_EQ(3, rs.GetInt64(0));
  EXPECT_EQ("x", rs.GetText(1));
  EXPECT_EQ(12, rs.GetInt64(2));
  EXPECT_EQ(1, rs.GetInt64(3));
}

// A CSV header in code page 932 holds "?" for a character the code page
// lacks; the export of a column so named must still import.
TEST_F(CsvImportExportTest, ColumnNamesOutsideCodePage932RoundTrip) {
  // The column name lies outside the code page while the stored value lies inside it, so the name
  // alone decides how the files must be written.
  conn.Execute("CREATE TABLE \"P\\来歴\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, \"𠮷田\" LONGTEXT)");
  conn.Execute("INSERT INTO \"P\\来歴\" VALUES (1, 'あ')");
  ASSERT_EQ(0, ExportAll());
  CDBConnection empty{dbtest::kTestKey};
  ASSERT_EQ(0, empty.Connect(NewEmptyDatabase("empty.dov")));
  CTableBase importer(&empty);
  ASSERT_EQ(0, importer.Import(folder));
  EXPECT_EQ(Snapshot(conn), Snapshot(empty));
}

// After an import, in either form, the plans are made from the rows it
// brought: the statistics count them.
TEST_F(CsvImportExportTest, StatisticsCountTheImportedRows) {
  // Builds 300 rows. The fixture starts with 3, so an outdated count cannot be mistaken for the
  // right one.
  std::string csv = "\"ID\",\"名前\"\r\n";
  for (int i = 1; i <= 300; ++i) csv += std::to_string(i) + ",\"n" + std::to_string(i) + "\"\r\n";
  testsupport::writeFile(folder + "/Schema.ini", "[個人情報.csv]\r\nColNameHeader=True\r\n");
  testsupport::writeFile(folder + "/個人情報.csv", csv);
  struct Case {
    const char* form;
    std::function<int()> import;
  } cases[] = {
      {"a folder", [&] { return CTableBase(&conn).Import(folder); }},
      {"one file", [&] { return CTableBase(&conn, "個人情報").ImportFile(folder + "/個人情報.csv"); }},
  };
  for (const Case& c : cases) {
    // The statistics are removed before each form; otherwise the second case could pass on what
    // the first one gathered.
    conn.Execute("DROP TABLE IF EXISTS sqlite_stat1");
    ASSERT_EQ(0, c.import()) << c.form;
    CRecordset rs = conn.Execute("SELECT stat FROM sqlite_stat1 WHERE tbl='個人情報'");
    ASSERT_FALSE(rs.IsEOF()) << c.form;
    // The stat text starts with the number of rows, and any further numbers describe an index, so
    // only the first is compared.
    EXPECT_EQ(300, LeadingInt(rs.GetText(0))) << c.form;
  }
}

// Each case is one faulty folder, and after every one the database must equal its snapshot. The
// faults cover names, types, missing files and bad values.
TEST_F(CsvImportExportTest, UnsafeOrBrokenFolderIsRefusedAndChangesNothing) {
  // Stands first in every case, with its valid CSV file beside it, so an import that worked table
  // by table without undoing would already have rewritten 個人情報 when it met the fault.
  const std::string goodSection = "[個人情報.csv]\r\nColNameHeader=True\r\n";
  ASSERT_EQ(0, ExportAll());
  const std::string exported = testsupport::readFile(folder + "/個人情報.csv");
  struct Case {
    const char* what;
    std::string schema;
    // An empty name means that no further file is written, as in the case where the CSV file is
    // missing.
    std::string extraFile;
    std::string extraText;
  } cases[] = {
      {"table name with SQL", goodSection + "[x\"; DROP TABLE 個人情報; --.csv]\r\nCol1=\"a\" Integer\r\n",
       "x\"; DROP TABLE 個人情報; --.csv", "\"a\"\r\n1\r\n"},
      {"column name with SQL", goodSection + "[新表.csv]\r\nCol1=\"a\"\"); DROP TABLE 個人情報; --\" Integer\r\n",
       "新表.csv", "1\r\n"},
      {"unknown column type", goodSection + "[新表.csv]\r\nCol1=\"a\" Integer); DROP TABLE 個人情報; --\r\n",
       "新表.csv", "\"a\"\r\n1\r\n"},
      {"path in a table name", goodSection + "[../up.csv]\r\nCol1=\"a\" Integer\r\n", "", ""},
      {"control character in a table name", goodSection + "[\x1b新表.csv]\r\nCol1=\"a\" Integer\r\n",
       "\x1b新表.csv", "\"a\"\r\n1\r\n"},
      {"escaped byte that is no character in a table name", goodSection + "[a%AD.csv]\r\nCol1=\"a\" Integer\r\n",
       "a%AD.csv", "\"a\"\r\n1\r\n"},
      {"escaped control character in a table name", goodSection + "[%1B新表.csv]\r\nCol1=\"a\" Integer\r\n",
       "%1B新表.csv", "\"a\"\r\n1\r\n"},
      // A Schema.ini in code page 932 with a byte that is no character:
      // the name it is in would hold U+FFFD, which no export writes again.
      {"undecodable byte in a table name",
       cp932::fromUtf8(goodSection + "[新表") + "\xFF" + cp932::fromUtf8(".csv]\r\nCol1=\"a\" Integer\r\n"),
       "新表\xEF\xBF\xBD.csv", ""},
      {"undecodable byte in a column name",
       cp932::fromUtf8(goodSection + "[新表.csv]\r\nCol1=\"a") + "\xFF\" Integer\r\n", "新表.csv", ""},
      {"CSV file missing", goodSection + "[無い表.csv]\r\nCol1=\"a\" Integer\r\n", "", ""},
      {"text in a number column", goodSection + "[個人情報カウンタ.csv]\r\nColNameHeader=True\r\n",
       "個人情報カウンタ.csv", "\"COUNT\"\r\n\"many\"\r\n"},
      {"header names an unknown column", goodSection + "[個人情報カウンタ.csv]\r\n", "個人情報カウンタ.csv",
       "\"COUNT\",\"extra\"\r\n1,2\r\n"},
  };
  const std::string before = Snapshot(conn);
  for (const Case& c : cases) {
    // A new folder for each case keeps a file left by an earlier one from hiding the fault under
    // test.
    const std::string sub = testsupport::makeTempDir("bad");
    testsupport::writeFile(sub + "/Schema.ini", c.schema);
    testsupport::writeFile(sub + "/個人情報.csv", exported);
    if (!c.extraFile.empty()) testsupport::writeFile(sub + "/" + c.extraFile, c.extraText);
    CTableBase importer(&conn);
    EXPECT_EQ(CTableBase::ERR_CSV_IMPORT, importer.Import(sub)) << c.what;
    EXPECT_EQ(before, Snapshot(conn)) << c.what;
    // A level above 0 would mean that the refused import left its transaction open, and later
    // writes would hang on it.
    EXPECT_EQ(0, conn.GetTransactionLevel()) << c.what;
  }
  CTableBase importer(&conn);
  // A folder without Schema.ini has a code of its own, different from that for faulty contents.
  EXPECT_EQ(CTableBase::ERR_SCHEMA_NOT_FOUND, importer.Import(testsupport::makeTempDir("none")));
}

// A slash in a table name would lead to a subfolder if it were used as it is. It is written as
// %2F, so the file is a%2Fb.csv directly in the folder, and the table beside it is exported as
// usual.
TEST_F(CsvImportExportTest, ExportWritesTablesWhoseNamesCannotBeFileNamesInsideTheFolder) {
  conn.Execute("CREATE TABLE \"a/b\" (x LONG)");
  CTableBase base(&conn);
  EXPECT_EQ(0, base.Export({"a/b", "個人情報"}, folder));
  EXPECT_TRUE(fs::exists(folder + "/個人情報.csv"));
  EXPECT_TRUE(fs::exists(folder + "/a%2Fb.csv"));
  EXPECT_FALSE(fs::exists(dir + "/export/a"));
}

// Checks the mapping in both directions. A one-letter prefix with a backslash becomes the letter
// with an underscore, so a real underscore in that place must be escaped: P\x gives P_x, and P_x
// gives P%5Fx. Without that, two tables would share one file. Further on an underscore is plain,
// as in P__x. Blanks are escaped only at the ends of the name part.
TEST(CsvFileNames, EveryTableNameHasItsOwnFileNameAndReadsBackFromIt) {
  struct Case {
    const char* table;
    const char* base;
  } cases[] = {
      {"個人情報", "個人情報"},
      {"P\\問診", "P_問診"},
      {"P\\問診 (初回)", "P_問診 (初回)"},
      {"I\\体重/kg", "I_体重%2Fkg"},
      {"R\\v1.2", "R_v1.2"},
      {"R\\a\\b", "R_a%5Cb"},
      {"P_x", "P%5Fx"},
      {"P\\_x", "P__x"},
      {"P", "P"},
      {"50%", "50%25"},
      {"../../x", "..%2F..%2Fx"},
      {"/tmp/x", "%2Ftmp%2Fx"},
      {"a:b|c*?<>", "a%3Ab%7Cc%2A%3F%3C%3E"},
      {"[x]", "%5Bx%5D"},
      {"P\\ 前後 ", "P_%20前後%20"},
      {"𠮷田", "𠮷田"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CsvBaseNameOfTable(c.table), c.base) << c.table;
    std::string back;
    // Reading back must give the exact table name; together with the check above it, this shows
    // that no two of the listed names fall together.
    EXPECT_TRUE(TableNameOfCsvBase(c.base, back)) << c.base;
    EXPECT_EQ(back, c.table) << c.base;
    EXPECT_EQ(CsvBaseOfSection(std::string(c.base) + ".csv"), c.base) << c.base;
  }
  // Names no export writes are not read.
  for (const char* base : {"a/b", "x\"y", "50%", "50%2", "50%G0", "a\\b", "", "a%AD", "%E3%81%82"}) {
    // A name is refused when its escape is cut short (50%2), is not hexadecimal (50%G0) or decodes
    // to a broken character (a%AD). %E3%81%82 decodes properly to あ, but an export writes that
    // letter as itself, so this spelling is refused too.
    std::string table;
    EXPECT_FALSE(TableNameOfCsvBase(base, table)) << base;
  }
  // The extension is removed whether it is .csv or .txt.
  EXPECT_EQ(CsvBaseOfSection("個人情報.txt"), "個人情報");
}

// Takes names with brackets, dots, slashes, commas and outer blanks through a full export and
// import, for tables as well as columns. One column has no declared type at all and must come back
// that way.
TEST_F(CsvImportExportTest, NamesTheClientAcceptsComeBackWithTheirRows) {
  const char* const statements[] = {
      "DROP TABLE \"P\\問診\"",
      "CREATE TABLE \"雛型一覧\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, 名称 CHAR(255), 種類 SHORT)",
      "INSERT INTO \"雛型一覧\" VALUES (1, 'P\\問診 (初回)', 1)",
      "CREATE TABLE \"P\\問診 (初回)\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, \"血圧 (上)\" LONG,"
      " \"体重/kg\" DOUBLE, \"メモ-1\" LONGTEXT, \"a,b.c;d\" CHAR(20), \"無型 (x)\")",
      "INSERT INTO \"P\\問診 (初回)\" VALUES (1, 120, 61.5, 'メモ', 'x', 'y')",
      "CREATE TABLE \"I\\v1.2 (旧)\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, \"所見:左|右\" LONGTEXT)",
      "INSERT INTO \"I\\v1.2 (旧)\" VALUES (3, '良好')",
      "CREATE TABLE \"P_x\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, v LONG)",
      "INSERT INTO \"P_x\" VALUES (1, 5)",
      "CREATE TABLE \"../../x\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, v LONG)",
      "CREATE TABLE \"R\\ 前後 \" (ID INTEGER PRIMARY KEY AUTOINCREMENT, \" 前後 \" LONG)",
      "INSERT INTO \"R\\ 前後 \" VALUES (1, 2)",
  };
  // The statements run one at a time, because Execute refuses a text that holds more than one.
  for (const char* sql : statements) conn.Execute(sql);
  ASSERT_EQ(0, ExportAll());
  EXPECT_FALSE(fs::exists(dir + "/x.csv")) << "nothing outside the folder";
  for (const char* f : {"P_問診 (初回).csv", "I_v1.2 (旧).csv", "P%5Fx.csv", "..%2F..%2Fx.csv", "R_%20前後%20.csv"})
    EXPECT_TRUE(fs::exists(folder + "/" + f)) << f;

  CDBConnection empty{dbtest::kTestKey};
  ImportIntoNewDatabase(empty);
}

// One character outside code page 932 switches the whole export to UTF-8. The two tildes look
// alike, but only the full-width one is in the code page, so "1～3" stays in 932 and "1〜3" does
// not.
TEST_F(CsvImportExportTest, TextOutsideCodePage932IsWrittenInUtf8AndComesBack) {
  struct Case {
    const char* what;
    const char* value;
    bool utf8;
  } cases[] = {
      {"plain Japanese and half-width kana", "髙橋　ｶﾅ", false},
      {"full-width tilde", "1～3", false},
      {"wave dash", "1〜3", true},
      {"a character outside the basic plane", "𠮷田", true},
      {"a Latin letter with an accent", "café", true},
  };
  for (const Case& c : cases) {
    const std::string sub = testsupport::makeTempDir("enc");
    const std::string db = sub + "/db.dov";
    ASSERT_TRUE(dbtest::CreateDatabase(db, dbtest::kTestKey,
                                       "CREATE TABLE 個人情報 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 名前 CHAR(50));"));
    CDBConnection source{dbtest::kTestKey};
    ASSERT_EQ(0, source.Connect(db)) << c.what;
    // The value is bound as a parameter, so it reaches the table without passing through SQL
    // quoting.
    source.Execute("INSERT INTO 個人情報 (名前) VALUES (?1)", {std::string(c.value)});
    fs::create_directory(sub + "/out");
    ASSERT_EQ(0, CTableBase(&source).Export({"個人情報"}, sub + "/out")) << c.what;

    const std::string csv = testsupport::readFile(sub + "/out/個人情報.csv");
    const std::string ini = testsupport::readFile(sub + "/out/Schema.ini");
    // rfind with start 0 can match only at the beginning, so this asks whether the file starts
    // with the mark. The CSV file and Schema.ini must agree, and the CharacterSet line has to name
    // the same encoding.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF", 0) == 0, c.utf8) << c.what << ": byte-order mark of the CSV file";
    EXPECT_EQ(ini.rfind("\xEF\xBB\xBF", 0) == 0, c.utf8) << c.what << ": byte-order mark of Schema.ini";
    EXPECT_NE(ini.find(c.utf8 ? "CharacterSet=65001\r\n" : "CharacterSet=932\r\n"), std::string::npos) << c.what;
    for (const std::string* text : {&csv, &ini}) {
      // Counts line feeds without a carriage return before them. None of the values contains a
      // line break, so every line feed found is a line end.
      std::size_t lone = 0;
      for (std::size_t i = 0; i < text->size(); ++i)
        if ((*text)[i] == '\n' && (i == 0 || (*text)[i - 1] != '\r')) ++lone;
      EXPECT_EQ(lone, 0u) << c.what << ": every line ends with CR LF";
    }
    // In the 932 form the section name is looked for in its code page bytes, which shows that
    // Schema.ini was really converted and not merely labelled.
    if (!c.utf8) {
      EXPECT_NE(ini.find(cp932::fromUtf8("[個人情報.csv]")), std::string::npos) << c.what;
    }

    CDBConnection target{dbtest::kTestKey};
    // The distance from the start of the array is the case's index, giving back0.dov, back1.dov
    // and so on, so each case imports into a new database in the fixture's folder.
    ASSERT_EQ(0, target.Connect(NewEmptyDatabase(std::string("back") + std::to_string(&c - cases) + ".dov")));
    ASSERT_EQ(0, CTableBase(&target).Import(sub + "/out")) << c.what;
    CRecordset rs = target.Execute("SELECT 名前 FROM 個人情報");
    ASSERT_FALSE(rs.IsEOF()) << c.what;
    EXPECT_EQ(rs.GetText(0), c.value) << c.what;
  }
}

// Code page 932 bytes can be valid UTF-8 as well ("蛟倶ｺｺ" is "個人" then),
// and a text file that is valid UTF-8 is read as UTF-8: a folder holding
// only such names must still import as it was exported.
TEST_F(CsvImportExportTest, NamesWhoseCodePage932BytesLookLikeUtf8RoundTrip) {
  // Neither table has rows, so the files hold just names and no other text can reveal the
  // encoding. The same characters are tried once as a table name and once as a column name.
  struct Case {
    const char* what;
    const char* sql;
  } cases[] = {
      {"table name", "CREATE TABLE \"蛟倶ｺｺ\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, v LONG)"},
      {"column name", "CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, \"蛟倶ｺｺ\" LONG)"},
  };
  for (const Case& c : cases) {
    const std::string sub = testsupport::makeTempDir("look");
    ASSERT_TRUE(dbtest::CreateDatabase(sub + "/db.dov", dbtest::kTestKey, std::string(c.sql) + ";")) << c.what;
    CDBConnection source{dbtest::kTestKey};
    ASSERT_EQ(0, source.Connect(sub + "/db.dov")) << c.what;
    fs::create_directory(sub + "/out");
    std::vector<std::string> tables;
    CTableBase(&source).GetTableList(tables);
    ASSERT_EQ(0, CTableBase(&source).Export(tables, sub + "/out")) << c.what;

    CDBConnection target{dbtest::kTestKey};
    ASSERT_TRUE(dbtest::CreateDatabase(sub + "/back.dov", dbtest::kTestKey, "")) << c.what;
    ASSERT_EQ(0, target.Connect(sub + "/back.dov")) << c.what;
    ASSERT_EQ(0, CTableBase(&target).Import(sub + "/out")) << c.what;
    // If the names were read in the wrong encoding, the table or column would return under another
    // name, and the snapshots would differ.
    EXPECT_EQ(Snapshot(source), Snapshot(target)) << c.what;
  }
}

// The forms for one table use a file instead of a folder. The snapshot covers all tables, so it
// also shows that importing one file leaves the others in place, unlike a folder import.
TEST_F(CsvImportExportTest, SingleTableFileForms) {
  CTableBase persons(&conn, "個人情報");
  const std::string file = folder + "/one.csv";
  ASSERT_EQ(0, persons.Export(file));
  const std::string before = Snapshot(conn);
  // Removing a row first proves that the import really brings it back, with its old ID 7.
  conn.Execute("DELETE FROM 個人情報 WHERE ID = 7");
  ASSERT_EQ(0, persons.ImportFile(file));
  EXPECT_EQ(before, Snapshot(conn));

  EXPECT_EQ(CTableBase::ERR_FILE_NOT_FOUND, persons.ImportFile(folder + "/none.csv"));
  // The ID is valid and the text in the number column is not, so the fault is met only at the
  // second field of the row.
  testsupport::writeFile(file, "\"ID\",\"番号\"\r\n1,\"abc\"\r\n");
  EXPECT_EQ(CTableBase::ERR_CSV_IMPORT, persons.ImportFile(file));
  EXPECT_EQ(before, Snapshot(conn));  // the table was not left empty
}

}  // namespace
