// The chart server's data manager without sockets: the general verbs, the
// cash-book link settings, the print formats and the database files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/DbTestSupport.h"
#include "ByteImage.h"
#include "tests/ChartDbFixture.h"
#include "ChartTestDb.h"
#include "DOV_SvrDataManager.h"
#include "DataManagerFixture.h"
#include "DataItemMapMap.h"
#include "DovraServerApp.h"
#include "DovraSvrIniFile.h"
#include "IniFile.h"
#include "PrintFmtFile.h"
#include "RendoKey.h"
#include "TableBase.h"
#include "TestSupport.h"
#include "tests/SharedResultCodes.h"

// Hands request texts straight to the data manager and compares the answers, split into a head
// such as "OK 0000" and a body. Each fixture test starts from a database written by
// MakeChartTestDatabase, so the expected counts follow from the rows inserted there. The tests
// work on the fixture's manager, ini and dir, and some close, replace or reconfigure the manager's
// connection before asking again. The tests without the fixture check the print format reader on a
// file they write themselves, and the table of error texts.
class ChartDataManager : public DataManagerFixture {
 protected:
  void SetUp() override { StartManager("dm", MakeChartTestDatabase); }
};

TEST_F(ChartDataManager, GeneralVerbs) {
  // The code in a head is hexadecimal: NG 0011 is the 17 and NG 000F the 15 of the decimal result
  // codes. An unknown verb, or a known one in lower case, still gets OK with an empty body.
  struct Case {
    const char* text;
    const char* head;
    // Counts travel as text padded to two places, so three rows give " 3", while the status is a
    // binary integer built with IntToBytes.
    std::string body;
  } cases[] = {
      {"REQ.VERSION", "OK 0000", "4.0.0.0"},
      {"REQ.STATUS", "OK 0000", IntToBytes(2)},
      {"REQ.TERMINATE 500", "OK 0000", ""},
      {"FOO", "OK 0000", ""},
      {"person.getbyid 1", "OK 0000", ""},
      {"GEN.GETCOUNT 初診カルテ", "OK 0000", " 3"},
      {"GEN.GETCOUNT 初診カルテ 雛型ID=3", "OK 0000", " 2"},
      // Failed counts carry the code of a failed search, not 0.
      {"GEN.GETCOUNT 初診カルテ 雛型ID=3;DROP", "NG 0011", " 0"},
      {"GEN.GETCOUNT 初診カルテ 無い列=3", "NG 0011", " 0"},
      {"GEN.GETCOUNT sqlite_master", "NG 0011", " 0"},
      {"GEN.GETCOLUMNS 無い表", "NG 000F", IntToBytes(0)},
      {"GEN.DBEXISTS Dovra", "OK 0000", ""},
      {"GEN.DBEXISTS Other", "OK 0000", ""},
      // A verb without the argument it needs is refused, not read past.
      {"GEN.GETCOUNT", "NG 0001", ""},
  };
  for (const Case& c : cases) {
    const Answer a = Ask(c.text);
    EXPECT_EQ(a.head, c.head) << c.text;
    EXPECT_EQ(a.body, c.body) << c.text;
  }
  // The body starts with the number of columns. The test table has just ID and 雛型ID, hence 2.
  const Answer columns = Ask("GEN.GETCOLUMNS 初診カルテ");
  EXPECT_EQ(columns.head, "OK 0000");
  EXPECT_EQ(BytesToInt(columns.body, 0), 2) << "two columns";
}

TEST_F(ChartDataManager, DbExistsReportsAClosedDatabase) {
  // Closing first shows that the verb looks at the connection: the head stays OK, but its code
  // changes from 0 to 6.
  manager->Connection().Close();
  EXPECT_EQ(Ask("GEN.DBEXISTS Dovra").head, "OK 0006");
}

TEST_F(ChartDataManager, LinkSettingsOnlyFromTheAdminClient) {
  RendoKey key;
  key.IsLinked = 1;
  key.bFlag[1] = 1;
  key.sDBFilePath = "/srv/cash.db";
  const std::string image = Serialize(key);
  // The last argument says whether the request comes from the server's own computer. NG 0024 is
  // decimal 36, whose text says that the setting can be changed only there.
  EXPECT_EQ(Ask("RENDO.SETPARAM", &image, false).head, "NG 0024") << "another computer";
  // A refusal must also leave the stored settings alone, so the ini file is read back and not just
  // the answer.
  EXPECT_EQ(ini.LoadRendoSettings().sDBFilePath, "");
  EXPECT_EQ(Ask("RENDO.SETPARAM", &image, true).head, "OK 0000");
  const Answer got = Ask("RENDO.GETPARAM");
  ASSERT_EQ(got.head, "OK 0000");
  RendoKey back;
  // The image begins behind the first four bytes of the body. Reading from offset 0 would take
  // those bytes for data.
  Deserialize(std::string_view(got.body).substr(4), back);
  EXPECT_EQ(back, key);
  const std::string broken = "xx";
  EXPECT_EQ(Ask("RENDO.SETPARAM", &broken, true).head, "NG 0001") << "an image that does not load";
}

TEST_F(ChartDataManager, PrintFormatsOfEveryKind) {
  // Kinds 5 to 13 have a format. 4 and 14, asked below, lie just outside either end and get a
  // different code from each verb.
  for (int kind = 5; kind <= 13; ++kind) {
    const std::string k = std::to_string(kind);
    const Answer fmt = Ask("PRNFMT.GETFMT " + k);
    ASSERT_EQ(fmt.head, "OK 0000") << "kind " << kind;
    DataItemMapMap items;
    Deserialize(std::string_view(fmt.body).substr(4), items);
    EXPECT_FALSE(items.nameList.empty()) << "kind " << kind;
    EXPECT_EQ(Ask("PRNFMT.GETSHT " + k).head, "OK 0000") << "kind " << kind;
  }
  EXPECT_EQ(Ask("PRNFMT.GETFMT 4").head, "NG 001E");
  EXPECT_EQ(Ask("PRNFMT.GETSHT 14").head, "NG 001F");
}

TEST(PrintFmtFile, SectionsInFileOrderAndTextOnlyWhenSet) {
  const std::string dir = testsupport::makeTempDir("ptm");
  // The sections stand as Z, A, M so that a reader returning them sorted by name would fail.
  // Information and Sheet are not print items and must not show up in the list.
  testsupport::writeFile(dir + "/" + GetPrintTemplateTableName(7) + ".ptm",
                         "[Information]\nTitle=x\n[Sheet]\nCardWidth=91\n[Z]\nType=Text\nText=hello\n"
                         "[A]\nType=Text\nText=\n[M]\nType=Data\nData=名前@Personal\n");
  CPrintFmtFile file(dir);
  DataItemMapMap items;
  ASSERT_TRUE(file.LoadPrintFormatList(7, items));
  EXPECT_EQ(items.nameList, (std::vector<std::string>{"Z", "A", "M"}));
  EXPECT_EQ(items.maps["Z"].Find("Text")->GetText(), "hello");
  // "Text=" with nothing behind it yields no entry at all, so callers have to expect a null
  // pointer here.
  EXPECT_EQ(items.maps["A"].Find("Text"), nullptr);
  EXPECT_EQ(items.maps["M"].Find("Data")->GetText(), "名前@Personal");
  // The file sets no AlignHorz, so "Left" is a default filled in by the reader.
  EXPECT_EQ(items.maps["A"].Find("AlignHorz")->GetText(), "Left");
  DataItemMap sheet;
  ASSERT_TRUE(file.LoadSheetFormat(7, sheet));
  EXPECT_EQ(sheet.Find("CardWidth")->GetInt(), 91);
  // Only CardWidth is in the file; the other seven of the eight items are filled in by the reader.
  EXPECT_EQ(sheet.items.size(), 8u);
  // A kind without a template table name has no file to load, so the sheet format fails too.
  EXPECT_EQ(GetPrintTemplateTableName(4), "");
  EXPECT_FALSE(file.LoadSheetFormat(4, sheet));
}

TEST_F(ChartDataManager, TableListHoldsEveryLayoutTableAndTheTemplates) {
  std::vector<std::string> list;
  ASSERT_TRUE(manager->GetAllTableList(list));
  for (int kind = 5; kind <= 13; ++kind)
    EXPECT_NE(std::find(list.begin(), list.end(), GetPrintTemplateTableName(kind)), list.end()) << "kind " << kind;
  // A has ID 1 and kind 1, B has ID 2 and kind 0. Ordering by ID or name would put A first; the
  // expected B, A at the end of the list follows the kind.
  manager->Connection().Execute("INSERT INTO \"雛型一覧\" VALUES(1, 1, 'A'), (2, 0, 'B')");
  ASSERT_TRUE(manager->GetAllTableList(list));
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[list.size() - 2], "B");
  EXPECT_EQ(list.back(), "A");
}

TEST_F(ChartDataManager, BackupCopiesTheClosedFileAndKeepsItOpen) {
  // The test database has no patients, so this one row is the count of 1 expected in the copy.
  manager->Connection().Execute("INSERT INTO \"個人情報\" VALUES(7, 'x')");
  const std::string backup = dir + "/backup.dov";
  ASSERT_EQ(manager->BackupDBFile(backup), 0);
  EXPECT_TRUE(manager->IsConnected());
  // The copy is opened through a connection of its own with the default key, which shows that the
  // backup keeps the key of its source.
  CDBConnection copy{CDovraSvrIniFile::kDefaultDBPassword};
  ASSERT_EQ(copy.Connect(backup), 0);
  int count = -1;
  ASSERT_EQ(CTableBase(&copy, "個人情報").GetCount(&count), 0);
  EXPECT_EQ(count, 1);
}

TEST_F(ChartDataManager, DatabaseKeyIsTheSettingWithTheSuiteDefault) {
  // New files are copies of the built template; the folder is put back however the test ends.
  struct ShippedData {
    const char* saved = std::getenv("ORLO_DATA_DIR");
    // The text is copied before the constructor changes the variable, because setenv may
    // invalidate the pointer from getenv. After that, saved only tells whether the variable was
    // set, so that the destructor removes it instead of leaving it empty.
    std::string value = saved ? saved : "";
    ShippedData() { setenv("ORLO_DATA_DIR", (ProgramFolder() + "/data").c_str(), 1); }
    ~ShippedData() {
      if (saved)
        setenv("ORLO_DATA_DIR", value.c_str(), 1);
      else
        unsetenv("ORLO_DATA_DIR");
    }
  } shipped;
  struct Case {
    const char* what;
    const char* setting;  // nullptr: none in the file
    std::string key;
  } cases[] = {
      {"no setting", nullptr, "tivgeb3"},
      {"a key of the practice's own", "praxis-7", "praxis-7"},
  };
  int n = 0;
  for (const Case& c : cases) {
    ini.WriteString("Setup", "DBPassword", c.setting ? c.setting : "");
    // Deleting the key, not just emptying it, gives the state of a settings file that never had
    // one.
    if (!c.setting) ini::DeleteProfileKey(ini.GetFilePath(), "Setup", "DBPassword");
    EXPECT_EQ(ini.LoadDBPassword(), c.key) << c.what;
    const std::string made = dir + "/made" + std::to_string(++n) + ".dov";
    ASSERT_EQ(manager->CreateDBFile(made), 0) << c.what;
    EXPECT_TRUE(manager->IsConnected()) << c.what;
    // The manager lets go of the new file before it is opened again with an explicit key.
    manager->Connection().Close();
    EXPECT_EQ(CDBConnection(c.key).Connect(made), 0) << c.what << ": the new file has the setting's key";
    // With the default key as the setting, this check would contradict the one above it.
    if (c.key != "tivgeb3") {
      EXPECT_NE(CDBConnection("tivgeb3").Connect(made), 0) << c.what << ": and no other";
    }
    EXPECT_TRUE(manager->ConnectTo(made)) << c.what;
  }
}

// Every table and row of a database as one comparable text.
std::string DatabaseText(CDBConnection& conn) {
  CTableBase base(&conn);
  std::vector<std::string> tables;
  base.GetTableList(tables);
  // Two databases with the same content may list their tables in a different order; sorting makes
  // their texts equal.
  std::sort(tables.begin(), tables.end());
  std::string out;
  for (const std::string& t : tables) {
    out += "[" + t + "]\n";
    for (const std::string& row : dbtest::RowTexts(conn, t, "")) out += row + "\n";
  }
  return out;
}

TEST_F(ChartDataManager, ExportAndImportGiveBackTemplatesOfAnyNameAndEveryCharacter) {
  const std::string original = dir + "/original.dov", restored = dir + "/restored.dov";
  ASSERT_TRUE(chartdb::MakeChartDatabase(original));
  ASSERT_TRUE(chartdb::MakeChartDatabase(restored));
  ASSERT_TRUE(manager->ConnectTo(original));
  CTemplate templ;
  // The backslash, space and brackets here, and the slash and hyphen in the item names below, all
  // have to survive as table and column names and through the export folder.
  templ.name = "P\\問診 (初回)";
  templ.kind = CTemplate::kPerson;
  const std::pair<const char*, int> items[] = {
      {"親ID", kKindLong}, {"血圧 (上)", kKindLong}, {"体重/kg", kKindDouble}, {"メモ-1", kKindLongText}};
  for (const auto& [name, kind] : items) {
    templ.items.nameList.push_back(name);
    // The name is already in nameList, so size minus one is the item's position: the first gets 0,
    // the last 3.
    templ.items[name] = DataItem(name, kind, "", static_cast<int>(templ.items.nameList.size()) - 1);
  }
  int id = 0;
  ASSERT_EQ(manager->TemplateTable().Add(templ, &id), 0);
  CDBConnection& conn = manager->Connection();
  // 𠮷 lies outside the basic plane, and 〜 and ～ are two different characters; a detour through
  // code page 932 would not keep them all.
  conn.Execute("INSERT INTO \"個人情報\" (ID, 名前, 雛型ID) VALUES (1, '𠮷田 〜 ～', ?1)", {std::int64_t{id}});
  conn.Execute("INSERT INTO \"P\\問診 (初回)\" (親ID, \"血圧 (上)\", \"体重/kg\", \"メモ-1\") VALUES (1, 120, 61.5, '𠮷')");
  const std::string before = DatabaseText(conn);

  const std::string folder = dir + "/export";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(manager->ExportDBFile(folder), 0);
  ASSERT_TRUE(manager->ConnectTo(restored));
  ASSERT_EQ(manager->ImportDBFile(folder, restored), 0);
  // The template's table was created only in the first database, so equal texts mean that the
  // import made the table as well as its rows.
  EXPECT_EQ(DatabaseText(manager->Connection()), before);
}

TEST(DovraServerErrors, TextsOfTheTable) {
  EXPECT_EQ(DovraServerErrorMessage(0), "");
  EXPECT_EQ(DovraServerErrorMessage(26), "該当レコードが見つかりません。");
  EXPECT_EQ(DovraServerErrorMessage(36), "この設定はサーバーのパソコンでのみ変更できます。");
  // A code without a text of its own gets the general sentence with its decimal number. The loop
  // below uses that opening to prove that each shared code has a real text.
  EXPECT_EQ(DovraServerErrorMessage(3), "コード 3 のエラーが発生しました。");
  EXPECT_EQ(DovraServerErrorMessage(99), "コード 99 のエラーが発生しました。");
  for (const int code : servertest::kSharedResultCodes)
    EXPECT_FALSE(DovraServerErrorMessage(code).starts_with("コード ")) << code;
}
