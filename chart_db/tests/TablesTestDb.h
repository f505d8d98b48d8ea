// Tests of the chart tables run on a fresh copy of the chart database
// template that the build makes (bin/data/DEFAULT_DOVRADB.dov).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DBConnection.h"
#include "DataItem.h"
#include "DataItemMap.h"
#include "TableBase.h"
#include "TestSupport.h"

namespace tablesdb {

// The folder of the built programs; without SUITE_BIN_DIR the "bin" beside
// the folder of the test program.
inline std::string BinDir() {
  if (!testsupport::binDir().empty()) return testsupport::binDir();
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : (exe.parent_path().parent_path() / "bin").string();
}

inline std::string TemplatePath() { return BinDir() + "/data/DEFAULT_DOVRADB.dov"; }

// The key the build stores the template with, as its SQL text gives it.
inline std::string TemplateKey() {
  const std::string sql = testsupport::readFile(testsupport::sourceDir() + "/data/templates/DEFAULT_DOVRADB.sql");
  const std::string mark = "PRAGMA key = '";
  const std::size_t at = sql.find(mark);
  if (at == std::string::npos) return std::string();
  const std::size_t start = at + mark.size();
  return sql.substr(start, sql.find('\'', start) - start);
}

class ChartDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = testsupport::makeTempDir("chartdb") + "/chart.dov";
    std::error_code ec;
    std::filesystem::copy_file(TemplatePath(), path, ec);
    ASSERT_FALSE(ec) << "no chart database template at " << TemplatePath();
    ASSERT_EQ(0, conn.Connect(path));
  }

  int Count(const std::string& table, const std::string& where = std::string()) {
    int n = -1;
    CTableBase(&conn, table).GetCount(where, &n);
    return n;
  }
  bool HasTable(const std::string& name) {
    int exists = 0;
    CTableBase(&conn).TableExists(name, &exists);
    return exists != 0;
  }
  // Runs one statement of the test's own.
  void Exec(const std::string& sql) { conn.Execute(sql); }

  CDBConnection conn{TemplateKey()};
  std::string path;
};

inline DataItem TextItem(const std::string& name, const std::string& text) {
  DataItem item(name, kKindText);
  item.SetValueFromText(kKindText, text);
  return item;
}

inline DataItem LongItem(const std::string& name, int value) {
  DataItem item(name, kKindLong);
  item.SetValue(kKindLong, value);
  return item;
}

}  // namespace tablesdb
