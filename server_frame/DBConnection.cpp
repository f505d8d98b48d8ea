#include "DBConnection.h"

#include <sqlcipher/sqlite3.h>

#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include "Cp932.h"
#include "DbError.h"
#include "FileHelpers.h"
#include "JetFunctions.h"
#include "Trace.h"

namespace {

// Jet's identity read-back, answered by SQLite's own.
bool IsIdentityQuery(const std::string& sql) {
  std::string s;
  for (char c : sql)
    if (!std::isspace(static_cast<unsigned char>(c)) && c != ';') s += c;
  return cp932::equalsNoCase(s, "SELECT@@IDENTITY");
}

bool OnlyBlanksOrComments(const char* p) {
  while (*p) {
    if (std::isspace(static_cast<unsigned char>(*p)) || *p == ';') {
      ++p;
    } else if (p[0] == '-' && p[1] == '-') {
      while (*p && *p != '\n') ++p;
    } else if (p[0] == '/' && p[1] == '*') {
      p += 2;
      while (*p && !(p[0] == '*' && p[1] == '/')) ++p;
      if (*p) p += 2;
    } else {
      return false;
    }
  }
  return true;
}

void Bind(sqlite3_stmt* stmt, int index, const SqlValue& v) {
  if (std::holds_alternative<std::int64_t>(v)) {
    sqlite3_bind_int64(stmt, index, std::get<std::int64_t>(v));
  } else if (std::holds_alternative<double>(v)) {
    sqlite3_bind_double(stmt, index, std::get<double>(v));
  } else if (std::holds_alternative<std::string>(v)) {
    const auto& s = std::get<std::string>(v);
    sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_null(stmt, index);
  }
}

// Whether the journal or write-ahead log can be made beside the file.
bool FolderIsWritable(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

CDBConnection::CDBConnection(std::string password) : m_password(std::move(password)) {}

CDBConnection::~CDBConnection() { Close(); }

int CDBConnection::Connect(const std::string& path) {
  m_dataSource = path;
  if (m_dbFileName.empty()) m_dbFileName = GetFileNameFromPath(path);
  Close();

  auto refuse = [&](int code, const std::string& text, sqlite3* db) {
    m_lastError = text;
    WriteTrace("[CDBConnection::Connect] *** Com ERROR *** %s\n", m_lastError.c_str());
    if (db) sqlite3_close_v2(db);
    return code;
  };
  // SQLite takes an empty file for an empty database and would write one
  // into it; only a file with a database in it is opened.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size == 0))
    return refuse(kConnectOpenFailed, sqlite3_errstr(SQLITE_NOTADB), nullptr);

  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (db == nullptr) {
    m_lastError = "CDBConnection CreateInstance失敗";
    WriteTrace("[CDBConnection::Connect] Initialize ERROR nRet = %d\n", kConnectCreateFailed);
    return kConnectCreateFailed;
  }
  if (rc != SQLITE_OK) return refuse(kConnectOpenFailed, sqlite3_errmsg(db), db);
  if (!m_password.empty() && sqlite3_key(db, m_password.data(), static_cast<int>(m_password.size())) != SQLITE_OK)
    return refuse(kConnectOpenFailed, sqlite3_errmsg(db), db);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // The first read proves the key: a wrong one makes the file read as no database.
  if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
    return refuse(kConnectOpenFailed, sqlite3_errmsg(db), db);
  // SQLite opens a file it may not write read-only without a word; every
  // write would fail later. Say so now, before anything is written.
  if (sqlite3_db_readonly(db, "main") != 0 || !FolderIsWritable(path))
    return refuse(kConnectReadOnly, sqlite3_errstr(SQLITE_READONLY), db);
  if (::stat(path.c_str(), &st) != 0) return refuse(kConnectOpenFailed, sqlite3_errstr(SQLITE_CANTOPEN), db);
  // Write-ahead logging lets the other server read while this one writes;
  // a file that cannot switch keeps its mode.
  if (m_useWal) sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (!RegisterJetFunctions(db)) return refuse(kConnectOpenFailed, sqlite3_errmsg(db), db);

  m_db = db;
  m_transLevel = 0;
  m_fileDevice = st.st_dev;
  m_fileInode = st.st_ino;
  m_fileLost = false;
  m_lastError.clear();
  return kConnectOk;
}

int CDBConnection::Close() {
  if (m_db) {
    // Rolls back what is still open; statements still held are finalised later.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
  m_transLevel = 0;
  m_fileLost = false;
  return 0;
}

void CDBConnection::CheckFileIsStillThere() {
  if (!m_db) return;
  struct stat st {};
  int moved = 0;
  sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
  if (!moved && ::stat(m_dataSource.c_str(), &st) == 0 && st.st_dev == m_fileDevice && st.st_ino == m_fileInode)
    return;
  const std::string text =
      "データベースのファイル <" + m_dataSource + "> が削除されたか置き換えられたため、書き込みを中止しました。";
  WriteTrace("[CDBConnection::CheckFileIsStillThere] *** ERROR *** %s\n", text.c_str());
  if (!m_fileLost) {
    m_fileLost = true;
    if (m_onFileLost) m_onFileLost(m_dataSource);
  }
  throw CDbError(SQLITE_READONLY_DBMOVED, text);
}

void CDBConnection::Exec(const char* sql) {
  if (!m_db) throw CDbError(-1, "データベースが開かれていません。");
  char* err = nullptr;
  const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    throw CDbError(rc, msg);
  }
}

int CDBConnection::BeginTrans() {
  if (m_transLevel == 0) {
    CheckFileIsStillThere();
    // Take the write lock at once: a read lock raised to a write lock later
    // could not wait for the other process.
    Exec("BEGIN IMMEDIATE");
  } else {
    Exec(("SAVEPOINT lv" + std::to_string(m_transLevel + 1)).c_str());
  }
  return ++m_transLevel;
}

void CDBConnection::CommitTrans() {
  if (m_transLevel <= 0) return;
  if (m_transLevel == 1)
    Exec("COMMIT");
  else
    Exec(("RELEASE lv" + std::to_string(m_transLevel)).c_str());
  --m_transLevel;
}

int CDBConnection::Rollback() {
  if (m_transLevel < 1) return 0;
  if (m_db && !sqlite3_get_autocommit(m_db)) {
    if (m_transLevel == 1) {
      Exec("ROLLBACK");
    } else {
      const std::string sp = "lv" + std::to_string(m_transLevel);
      Exec(("ROLLBACK TO " + sp + "; RELEASE " + sp).c_str());
    }
    --m_transLevel;
  } else {
    // The database already ended the whole transaction (a full disk, an I/O
    // error): no level is open any more.
    m_transLevel = 0;
  }
  return 0;
}

CRecordset CDBConnection::Execute(const std::string& sql, const std::vector<SqlValue>& params, int* affected) {
  if (affected) *affected = 0;
  if (!m_db) throw CDbError(-1, "データベースが開かれていません。");
  const std::string text = IsIdentityQuery(sql) ? std::string("SELECT last_insert_rowid()") : sql;
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(m_db, text.c_str(), static_cast<int>(text.size() + 1), &stmt, &tail);
  if (rc != SQLITE_OK) throw CDbError(rc, sqlite3_errmsg(m_db));
  if (stmt == nullptr) return CRecordset();  // nothing but blanks: no recordset
  if (tail && !OnlyBlanksOrComments(tail)) {
    sqlite3_finalize(stmt);
    throw CDbError(SQLITE_MISUSE, "一度に実行できるSQL文は一つだけです。");
  }
  if (m_transLevel == 0 && !sqlite3_stmt_readonly(stmt)) {
    try {
      CheckFileIsStillThere();
    } catch (...) {
      sqlite3_finalize(stmt);
      throw;
    }
  }
  for (std::size_t i = 0; i < params.size(); ++i) Bind(stmt, static_cast<int>(i + 1), params[i]);
  rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    std::string msg = sqlite3_errmsg(m_db);
    sqlite3_finalize(stmt);
    throw CDbError(rc, msg);
  }
  if (sqlite3_column_count(stmt) > 0) return CRecordset(stmt, rc == SQLITE_ROW);
  if (affected) *affected = sqlite3_changes(m_db);
  sqlite3_finalize(stmt);
  return CRecordset();
}

bool CDBConnection::ChangePassword(const std::string& password) {
  if (!m_db || sqlite3_rekey(m_db, password.data(), static_cast<int>(password.size())) != SQLITE_OK) return false;
  m_password = password;
  return true;
}

std::int64_t CDBConnection::LastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

CTransaction::~CTransaction() {
  if (m_done) return;
  try {
    if (m_conn.GetTransactionLevel() >= m_level) m_conn.Rollback();
  } catch (...) {
    // A failing rollback leaves nothing more to undo here.
  }
}

void CTransaction::Commit() {
  m_conn.CommitTrans();
  m_done = true;
}
