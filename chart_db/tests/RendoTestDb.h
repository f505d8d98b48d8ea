// A fresh copy of the stand-in cash-book database for each test.
#pragma once

#include <filesystem>
#include <string>

#include "DBConnection.h"
#include "TestSupport.h"

namespace rendotest {

// The folder of the built programs: the test environment's, else the bin
// folder beside this test executable's folder.
inline std::string BinDir() {
  const std::string dir = testsupport::binDir();
  if (!dir.empty()) return dir;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : (exe.parent_path().parent_path() / "bin").string();
}

// Copies the shipped stand-in file into a new temporary folder; the path.
inline std::string CopyStandIn() {
  const std::string dir = testsupport::makeTempDir("rendo");
  const std::string path = dir + "/RENDO.db";
  std::filesystem::copy_file(BinDir() + "/data/RENDO_STANDIN.db", path);
  return path;
}

// A connection to a fresh copy (the stand-in file is not keyed).
struct StandInDb {
  StandInDb() : path(CopyStandIn()) {
    conn.SetPassword("");
    connected = conn.Connect(path) == 0;
  }
  // One column of the row with that ID as stored: "<none>" without the row,
  // "<null>" for NULL.
  std::string Stored(const char* table, int id, const char* column) {
    CRecordset rs = conn.Execute(std::string("SELECT \"") + column + "\" FROM \"" + table + "\" WHERE ID = ?",
                                 {SqlValue{std::int64_t{id}}});
    return rs.IsEOF() ? "<none>" : rs.IsNull(0) ? "<null>" : rs.GetText(0);
  }

  std::string path;
  CDBConnection conn;
  bool connected = false;
};

}  // namespace rendotest
