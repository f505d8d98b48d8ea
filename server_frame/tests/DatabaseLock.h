// Another program's write lock on a database file, for tests: a connection
// of its own that begins a write transaction at once and holds it until
// released (rolled back: it writes nothing).
#pragma once

#include <sqlcipher/sqlite3.h>

#include <string>

namespace testsupport {

class DatabaseLock {
 public:
  // key: the file's key, empty for a file stored without one.
  DatabaseLock(const std::string& path, const std::string& key) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return;
    if (!key.empty()) sqlite3_key(db_, key.data(), static_cast<int>(key.size()));
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~DatabaseLock() {
    Release();
    sqlite3_close(db_);
  }
  DatabaseLock(const DatabaseLock&) = delete;
  DatabaseLock& operator=(const DatabaseLock&) = delete;

  bool Held() const { return held_; }
  void Release() {
    if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
  }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

}  // namespace testsupport
