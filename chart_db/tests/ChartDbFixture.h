// A fresh copy of the chart database template for each test, and small
// helpers that seed patients and charts into it.
#pragma once

#include <sqlcipher/sqlite3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DBConnection.h"
#include "ChartDbKey.h"
#include "DovraData.h"
#include "IniDovraData.h"
#include "Person.h"
#include "TestSupport.h"

namespace chartdb {

// The built template when the build made it, else the same database made
// from its SQL text.
inline bool MakeChartDatabase(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path built = fs::path(testsupport::binDir()) / "data" / "DEFAULT_DOVRADB.dov";
  std::error_code ec;
  if (fs::exists(built, ec)) {
    const bool copied = fs::copy_file(built, path, fs::copy_options::overwrite_existing, ec);
    if (!copied) ADD_FAILURE() << "copy " << built << " -> " << path << ": " << ec.message();
    return copied;
  }
  const std::string sql =
      testsupport::readFile(testsupport::sourceDir() + "/data/templates/DEFAULT_DOVRADB.sql");
  if (sql.empty()) return false;
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  const std::string key = kChartDbDefaultKey;
  ok = ok && sqlite3_key(db, key.data(), static_cast<int>(key.size())) == SQLITE_OK;
  ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

inline DataItem Text(const std::string& name, const std::string& text, int kind = kKindText) {
  DataItem item(name, kind);
  item.SetValueFromText(kind, text);
  return item;
}

inline DataItem Long(const std::string& name, int value) {
  DataItem item(name, kKindLong);
  item.SetValue(kKindLong, value);
  return item;
}

inline DataItem Short(const std::string& name, int value) {
  DataItem item(name, kKindShort);
  item.SetValue(kKindShort, value);
  return item;
}

inline DataItem Date(const std::string& name, int y, int m, int d) {
  DataItem item(name, kKindDate);
  item.SetDate(OleDateTime(y, m, d, 0, 0, 0));
  return item;
}

inline void Put(DataItemMap& record, const DataItem& item) { record.items[item.name] = item; }

// A patient record with the given name and reading; sex 1 male, 2 female.
inline CPerson Patient(const std::string& name, const std::string& kana, int birthYear = 0, int sex = 0) {
  CPerson p;
  Put(p, Text("名前", name));
  Put(p, Text("フリガナ", kana));
  if (birthYear > 0) Put(p, Date("生年月日", birthYear, 6, 15));
  if (sex > 0) Put(p, Short("性別", sex));
  Put(p, Long("雛型ID", 0));
  return p;
}

// A first-visit chart of the patient on the day, with its own fees.
inline CIniDovraData FirstVisit(int patientId, int y, int m, int d, const std::string& complaint, int fee = 0) {
  CIniDovraData c;
  Put(c, Long("顧客ID", patientId));
  Put(c, Date("初診日", y, m, d));
  Put(c, Text("主訴・病名", complaint, kKindLongText));
  Put(c, Long("雛型ID", 0));
  c.feeItems["治療代"] = Long("治療代", fee);
  c.feeItems["往診料"] = Long("往診料", 0);
  c.feeItems["雑費"] = Long("雑費", 0);
  return c;
}

// A visit (種類 0 unless given) of a first-visit chart.
inline CDovraData Visit(int patientId, int iniId, int y, int m, int d, int fee = 0, int kind = 0) {
  CDovraData v;
  Put(v, Long("顧客ID", patientId));
  Put(v, Long("初診ID", iniId));
  Put(v, Short("種類", kind));
  Put(v, Date("診療日", y, m, d));
  Put(v, Long("治療代", fee));
  Put(v, Long("往診料", 0));
  Put(v, Long("雑費", 0));
  Put(v, Long("雛型ID", 0));
  return v;
}

// One fresh chart database per test, opened on conn.
class ChartDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = testsupport::makeTempDir("chartdb") + "/chart.dov";
    ASSERT_TRUE(MakeChartDatabase(path));
    ASSERT_EQ(0, conn.Connect(path));
  }
  // Rows of a table meeting the condition.
  int Count(const std::string& table, const std::string& where = "") {
    std::string sql = "SELECT COUNT(*) FROM \"" + table + "\"";
    if (!where.empty()) sql += " WHERE " + where;
    CRecordset rs = conn.Execute(sql);
    return rs.IsEOF() ? -1 : static_cast<int>(rs.GetInt64(0));
  }
  std::string path;
  CDBConnection conn{kChartDbDefaultKey};
};

}  // namespace chartdb
