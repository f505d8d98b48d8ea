// The CSV import of a database: a folder's "Schema.ini" and the CSV files its
// sections name, read into a throwaway database made once per process (each
// input runs inside a transaction that is rolled back afterwards).
//
// Input: the Schema.ini text, then up to three CSV texts, which become the
// files of the schema's first three sections in file order. A folder that
// imports is exported, imported again and exported again: the two exports
// must be the same bytes.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DBConnection.h"
#include "FuzzSupport.h"
#include "IniFile.h"
#include "TableBase.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCsvFiles = 3;

// A patient table and a template table, both already holding rows, so that
// imports into existing tables and into new ones both happen.
const char* const kDatabaseSql =
    "CREATE TABLE \"個人情報\" (\"ID\" INTEGER PRIMARY KEY, \"名前\" CHAR(100), \"生年月日\" DATE, "
    "\"性別\" SHORT, \"体重\" DOUBLE, \"身長\" FLOAT, \"確認\" YESNO, \"雛型ID\" LONG DEFAULT 0);"
    "INSERT INTO \"個人情報\" VALUES (1, '山田', '1970-01-02 00:00:00', 1, 60.5, 170, -1, 0);"
    "CREATE TABLE \"P\\標準\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"親ID\" LONG, \"既往歴\" LONGTEXT);"
    "INSERT INTO \"P\\標準\" VALUES (1, 1, 'なし');";

// The key the fuzzer stores its database with.
constexpr const char* kKey = "fuzz-csv";

struct Database {
  Database() {
    const std::string path = fuzz::CleanFolder("db") + "/import.dov";
    fuzz::MakeDatabase(path, kDatabaseSql, kKey);
    if (conn.Connect(path) != 0) fuzz::Fail("cannot open the import database");
    table.SetConnection(&conn);
  }
  CDBConnection conn{kKey};
  CTableBase table;
};

Database& TheDatabase() {
  static Database database;
  return database;
}

// A section's CSV file name as the import forms it; empty when the name
// would leave the folder (the import refuses such names itself).
std::string CsvFileOfSection(const std::string& section) {
  const std::string base = section.substr(0, section.find('.'));
  if (base.empty() || base == "." || base == ".." || base.find('/') != std::string::npos ||
      base.find('\0') != std::string::npos)
    return std::string();
  return base + ".csv";
}

// Every file of the folder, by name.
std::vector<std::pair<std::string, std::string>> FolderFiles(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files.emplace_back(entry.path().filename().string(), fuzz::ReadFileOrEmpty(entry.path().string()));
  std::sort(files.begin(), files.end());
  return files;
}

// False when there is no table to export (nothing is written then).
bool ExportAll(CTableBase& table, const std::string& folder) {
  std::vector<std::string> tables;
  table.GetTableList(tables);
  if (tables.empty()) return false;
  if (table.Export(tables, folder) != 0) fuzz::Fail("an imported database does not export");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WorkFolder();
  TheDatabase();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Database& db = TheDatabase();
  fuzz::AllocationWatch watch(size, 64, 8u << 20);
  const auto parts = fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), 1 + kCsvFiles);
  const std::string folder = fuzz::CleanFolder("import");
  fuzz::WriteFileOrDie(folder + "/Schema.ini", parts[0]);
  std::size_t next = 1;
  for (const std::string& section : ini::GetSectionNames(folder + "/Schema.ini")) {
    if (next > kCsvFiles) break;
    const std::string file = CsvFileOfSection(section);
    // A name too long for the file system leaves the file missing.
    if (!file.empty()) fuzz::WriteFile(folder + "/" + file, parts[next++]);
  }

  db.conn.BeginTrans();
  try {
    if (db.table.Import(folder) == 0) {
      const std::string first = fuzz::CleanFolder("export1");
      const std::string second = fuzz::CleanFolder("export2");
      if (ExportAll(db.table, first)) {
        if (db.table.Import(first) != 0) fuzz::Fail("an exported folder does not import");
        ExportAll(db.table, second);
        if (FolderFiles(first) != FolderFiles(second)) fuzz::Fail("an export changes when it is imported again");
      }
    }
  } catch (const CDbError& e) {
    fuzz::Fail(std::string("a database error escaped the import: ") + e.what());
  }
  if (db.conn.GetTransactionLevel() != 1)
    fuzz::Fail("the import left the transaction level at " + std::to_string(db.conn.GetTransactionLevel()));
  db.conn.Rollback();
  return 0;
}
