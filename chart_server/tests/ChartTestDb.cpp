/*
 * Writes a small keyed chart database with plain SQLite calls and finds the folder of the built
 * programs for the tests that start them.
 */
#include "ChartTestDb.h"

#include <sqlite3.h>

#include <filesystem>

#include "DBConnection.h"
#include "DovraSvrIniFile.h"
#include "TestSupport.h"

bool MakeChartTestDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it has to be closed as well.
    sqlite3_close(db);
    return false;
  }
  const std::string key = CDovraSvrIniFile::kDefaultDBPassword;
  // The key must be set before the first statement touches the file.
  sqlite3_key(db, key.data(), static_cast<int>(key.size()));
  // The statements expect a new file: a table that already exists stops them, and the function
  // returns false.
  const char* sql =
      "CREATE TABLE \"診療所情報\"(\"ID\" INTEGER PRIMARY KEY, \"診療所名\" TEXT);"
      "CREATE TABLE \"個人情報\"(\"ID\" INTEGER PRIMARY KEY, \"名前\" TEXT);"
      "CREATE TABLE \"個人情報カウンタ\"(\"COUNT\" INTEGER); INSERT INTO \"個人情報カウンタ\" VALUES(0);"
      "CREATE TABLE \"初診カルテ\"(\"ID\" INTEGER PRIMARY KEY, \"雛型ID\" INTEGER);"
      "CREATE TABLE \"初診カルテカウンタ\"(\"COUNT\" INTEGER); INSERT INTO \"初診カルテカウンタ\" VALUES(0);"
      "CREATE TABLE \"カルテ\"(\"ID\" INTEGER PRIMARY KEY, \"診療日\" TEXT, \"種類\" INTEGER);"
      "CREATE TABLE \"カルテカウンタ\"(\"COUNT\" INTEGER); INSERT INTO \"カルテカウンタ\" VALUES(0);"
      "CREATE TABLE \"雛型一覧\"(\"ID\" INTEGER PRIMARY KEY, \"種類\" INTEGER, \"名称\" TEXT);"
      "INSERT INTO \"初診カルテ\" VALUES(1, 3); INSERT INTO \"初診カルテ\" VALUES(2, 3);"
      "INSERT INTO \"初診カルテ\" VALUES(3, 4);";
  const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

std::string ProgramFolder() {
  const std::string fromEnv = testsupport::binDir();
  if (!fromEnv.empty()) return fromEnv;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A test at /b/tests/x gives /b/bin; an unreadable link gives an empty string.
  return ec ? std::string() : (exe.parent_path().parent_path() / "bin").string();
}
