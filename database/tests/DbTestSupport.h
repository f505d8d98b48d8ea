// Small encrypted database files for the database layer's tests.
#pragma once

#include <linux/capability.h>
#include <sqlcipher/sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "DataItemMap.h"
#include "TableBase.h"
#include "TestSupport.h"

namespace dbtest {

// The key of the test databases (the programs take theirs from their settings).
inline constexpr const char* kTestKey = "test-key";

// Creates a database file keyed with the password and runs the SQL in it.
inline bool CreateDatabase(const std::string& path, const std::string& password, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  bool ok = password.empty() || sqlite3_key(db, password.data(), static_cast<int>(password.size())) == SQLITE_OK;
  ok = ok && sqlite3_exec(db, sql.empty() ? "PRAGMA user_version=1" : sql.c_str(), nullptr, nullptr, nullptr) ==
                 SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// Every row of a table, ordered by the given text, each row as "name=value;" text.
inline std::vector<std::string> RowTexts(CDBConnection& conn, const std::string& table, const std::string& order) {
  CTableBase t(&conn, table);
  std::vector<DataItemMap> rows;
  t.GetAll(order, rows);
  std::vector<std::string> out;
  for (const auto& r : rows) {
    std::string line;
    for (const auto& [k, item] : r.items)
      line += k + "(" + std::to_string(item.kind) + "," + std::to_string(item.value.vt) + ")=" + item.GetText() + ";";
    out.push_back(line);
  }
  return out;
}

// While it lives, the calling thread obeys file modes even when it runs as
// root (tests run as root on CI): the capabilities that pass over them are
// taken out of its effective set and put back at the end.
class FileModesObeyed {
 public:
  FileModesObeyed() {
    if (::syscall(SYS_capget, &m_header, m_saved) != 0) return;
    __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    m_changed = ::syscall(SYS_capset, &m_header, reduced) == 0;
  }
  ~FileModesObeyed() {
    if (m_changed) ::syscall(SYS_capset, &m_header, m_saved);
  }
  FileModesObeyed(const FileModesObeyed&) = delete;
  FileModesObeyed& operator=(const FileModesObeyed&) = delete;

 private:
  __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct m_saved[2]{};
  bool m_changed = false;
};

}  // namespace dbtest
