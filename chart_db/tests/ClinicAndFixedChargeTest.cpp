/*
 * Tests two small tables: the clinic's own data with the field file that describes its input
 * fields, and the fixed charges stored per patient. For the clinic, a field file is placed in a
 * program folder or a data folder, loaded into definitions, and compared with the expected names
 * and the table's columns. For the charges, lists of amounts are written and read back by patient
 * and kind, including lists and kinds that must be refused.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ClinicInfoTable.h"
#include "FixedChargeTable.h"
#include "TableErrors.h"
#include "tests/TablesTestDb.h"

namespace fs = std::filesystem;

namespace {

// The sequence matters: the first test compares these names with the loaded definitions position
// by position. They must also be columns of the clinic table.
const char* const kFieldNames[] = {
    "診療所名", "施術者名", "郵便番号", "住所１", "住所２", "電話番号", "ＦＡＸ", "Ｅメール",
    "ホームページ", "営業時間", "休診日", "アクセス", "あん摩・マッサージ・指圧師_免許番号", "はり師免許番号",
    "灸師免許番号",
};

class ClinicInfoTest : public tablesdb::ChartDbTest {
 protected:
  void SetUp() override {
    ChartDbTest::SetUp();
    // The subfolders below the temporary folder are not created here, so the first test also shows
    // that loading creates the data folder when it has to copy the file there.
    dataFolder = testsupport::makeTempDir("clinicdata") + "/Orlo/server";
    programFolder = testsupport::makeTempDir("program");
    table = std::make_unique<CClinicInfoTable>(&conn);
    table->SetFieldFileFolders(dataFolder, programFolder);
  }
  std::string dataFolder;
  std::string programFolder;
  std::unique_ptr<CClinicInfoTable> table;
};

TEST_F(ClinicInfoTest, ShippedFieldFileIsCopiedAndReadInItsOrder) {
  fs::copy_file(tablesdb::BinDir() + "/data/Clinic.fld", programFolder + "/Clinic.fld");
  DataItemMapMap defs;
  ASSERT_EQ(0, table->LoadFieldDefinitions(defs));
  EXPECT_TRUE(fs::exists(dataFolder + "/Clinic.fld"));
  ASSERT_EQ(15u, defs.nameList.size());
  for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(kFieldNames[i], defs.nameList[i]) << i;
  const DataItemMap* licence = defs.Find("あん摩・マッサージ・指圧師_免許番号");
  ASSERT_NE(nullptr, licence);
  EXPECT_EQ("Edit", licence->Find("Type")->GetText());
  EXPECT_EQ("Close", licence->Find("ImeMode")->GetText());
  const DataItemMap* hours = defs.Find("営業時間");
  ASSERT_NE(nullptr, hours);
  // Numeric settings arrive as numbers: ShowRows has the kind Long, while Type and ImeMode are
  // read as text.
  EXPECT_EQ(kKindLong, hours->Find("ShowRows")->kind);
  EXPECT_EQ(3, hours->Find("ShowRows")->GetInt());
  // Every field of the file is a column of the clinic table.
  std::vector<DataItem> columns;
  table->GetTableColumns(columns);
  for (const char* name : kFieldNames) {
    bool found = false;
    for (const DataItem& c : columns) found = found || c.name == name;
    EXPECT_TRUE(found) << name;
  }
}

// The file in the program folder has a section and the one in the data folder has none, so empty
// definitions prove which one was read. The fifteen names are present even then, since they do not
// depend on the sections found.
TEST_F(ClinicInfoTest, FileOfTheDataFolderWinsAndMissingSectionsGiveEmptyDefinitions) {
  ASSERT_TRUE(testsupport::writeFile(programFolder + "/Clinic.fld", "[診療所名]\nType=Edit\n"));
  fs::create_directories(dataFolder);
  ASSERT_TRUE(testsupport::writeFile(dataFolder + "/Clinic.fld", "; no sections\n"));
  DataItemMapMap defs;
  ASSERT_EQ(0, table->LoadFieldDefinitions(defs));
  ASSERT_EQ(15u, defs.maps.size());
  for (const auto& [name, def] : defs.maps) EXPECT_TRUE(def.items.empty()) << name;
  // Loading must not replace an existing file in the data folder, or a clinic's changes to it
  // would be lost.
  EXPECT_EQ("; no sections\n", testsupport::readFile(dataFolder + "/Clinic.fld"));

  CClinicInfoTable nowhere(&conn);
  nowhere.SetFieldFileFolders(testsupport::makeTempDir("empty"), testsupport::makeTempDir("empty"));
  EXPECT_EQ(CClinicInfoTable::ERR_FIELD_FILE_NOT_FOUND, nowhere.LoadFieldDefinitions(defs));
  // The definitions were filled by the load above, so this shows that a failed load clears them.
  EXPECT_TRUE(defs.nameList.empty());
}

TEST_F(ClinicInfoTest, StoredValuesAreReadByColumnAndOtherNamesAreRefused) {
  DataItemMap row;
  ASSERT_EQ(0, table->GetSingle(row));
  row["診療所名"].SetValueFromText(kKindText, "はり灸院");
  row["営業時間"].SetValueFromText(kKindLongText, "9:00-12:00\t14:00-18:00");
  ASSERT_EQ(0, table->Update(row));
  struct Case {
    const char* column;
    int code;
    const char* value;
  } cases[] = {
      {"診療所名", 0, "はり灸院"},
      {"営業時間", 0, "9:00-12:00\t14:00-18:00"},
      {"施術者名", 0, ""},
      {"名前", kErrSearchFailed, "unchanged"},
      {"診療所名 FROM 個人情報 --", kErrSearchFailed, "unchanged"},
  };
  // A column without a stored value succeeds and gives an empty text, while a name that is no
  // column fails and leaves the caller's string as it was. Resetting value for each case is what
  // makes the two distinguishable.
  for (const Case& c : cases) {
    std::string value = "unchanged";
    EXPECT_EQ(c.code, table->GetValue(c.column, value)) << c.column;
    EXPECT_EQ(c.value, value) << c.column;
  }
}

class FixedChargeTest : public tablesdb::ChartDbTest {
 protected:
  void SetUp() override {
    ChartDbTest::SetUp();
    table = std::make_unique<CFixedChargeTable>(&conn);
  }
  // The list starts with -1 in it, so an empty result shows that Get cleared it and did not just
  // leave it alone.
  std::vector<int> Get(int patient, int kind) {
    std::vector<int> amounts{-1};
    EXPECT_EQ(0, table->Get(patient, kind, amounts));
    return amounts;
  }
  std::unique_ptr<CFixedChargeTable> table;
};

// Kinds 1 to 3 share one row per patient, so storing one kind must leave the other two as they
// are. A zero between amounts is kept: 500, 0, 1200 comes back with three entries.
TEST_F(FixedChargeTest, EachKindIsStoredInThePatientsOneRow) {
  EXPECT_TRUE(Get(7, 1).empty());
  ASSERT_EQ(0, table->AddOrUpdate(7, 1, {3000, 4500}));
  ASSERT_EQ(0, table->AddOrUpdate(7, 2, {}));
  ASSERT_EQ(0, table->AddOrUpdate(7, 3, {100}));
  ASSERT_EQ(0, table->AddOrUpdate(7, 2, {500, 0, 1200}));
  ASSERT_EQ(0, table->AddOrUpdate(8, 1, {2000}));
  EXPECT_EQ(1, Count("固定料金", "顧客ID=7"));
  EXPECT_EQ((std::vector<int>{3000, 4500}), Get(7, 1));
  EXPECT_EQ((std::vector<int>{500, 0, 1200}), Get(7, 2));
  EXPECT_EQ((std::vector<int>{100}), Get(7, 3));
  EXPECT_EQ((std::vector<int>{2000}), Get(8, 1));
  // An empty list clears the amounts of that kind but keeps the patient's row.
  ASSERT_EQ(0, table->AddOrUpdate(7, 1, {}));
  EXPECT_TRUE(Get(7, 1).empty());
  EXPECT_EQ(1, Count("固定料金", "顧客ID=7"));

  int id = 0;
  ASSERT_EQ(0, table->Add(9, &id));
  EXPECT_GT(id, 0);
  EXPECT_TRUE(Get(9, 3).empty());
}

TEST_F(FixedChargeTest, AListLongerThanItsColumnIsRefusedAndTheStoredOneStays) {
  ASSERT_EQ(0, table->AddOrUpdate(7, 1, {3000, 4500}));
  // Fifty amounts of six digits: more than the 255 characters the column takes.
  EXPECT_EQ(CTableBase::ERR_TEXT_TOO_LONG, table->AddOrUpdate(7, 1, std::vector<int>(50, 100000)));
  EXPECT_EQ((std::vector<int>{3000, 4500}), Get(7, 1));
  // Patient 9 has no row yet, so one has to be made before the list can be stored. The refusal
  // must undo that insert too. The digits alone come to 50 x 6 = 300.
  EXPECT_EQ(CTableBase::ERR_TEXT_TOO_LONG, table->AddOrUpdate(9, 1, std::vector<int>(50, 100000)));
  EXPECT_EQ(0, Count("固定料金", "顧客ID=9")) << "the row made for the list went with it";
}

TEST_F(FixedChargeTest, KindsOutsideTheThreeAreRefusedWithoutTouchingTheTable) {
  for (int kind : {0, 4, -1}) {
    std::vector<int> amounts{1};
    // Reading and writing refuse a kind with different codes, and the refused read also empties
    // the list passed in.
    EXPECT_EQ(kErrSearchFailed, table->Get(7, kind, amounts)) << kind;
    EXPECT_TRUE(amounts.empty()) << kind;
    EXPECT_EQ(kErrUpdateFailed, table->AddOrUpdate(7, kind, {1})) << kind;
  }
  EXPECT_EQ(0, Count("固定料金"));
}

}  // namespace
