#include "DBConnection.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <fcntl.h>
#include <filesystem>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include "Cp932.h"
#include "DbError.h"
#include "FileHelpers.h"
#include "JetFunctions.h"
#include "TextHelpers.h"
#include "Trace.h"

namespace {

// Jet's identity read-back, answered by SQLite's own.
bool IsIdentityQuery(const std::string& sql) {
  if (sql.find('@') == std::string::npos) return false;
  std::string s;
  for (char c : sql)
    if (!std::isspace(static_cast<unsigned char>(c)) && c != ';') s += c;
  return cp932::equalsNoCase(s, "SELECT@@IDENTITY");
}

// Whether the statement changes the schema (or the statistics the plans
// are made from): its first word, behind blanks and comments.
bool ChangesSchema(const std::string& sql) {
  std::size_t i = 0;
  while (i < sql.size()) {
    if (std::isspace(static_cast<unsigned char>(sql[i]))) {
      ++i;
    } else if (sql.compare(i, 2, "--") == 0) {
      i = sql.find('\n', i);
    } else if (sql.compare(i, 2, "/*") == 0) {
      i = sql.find("*/", i + 2);
      if (i != std::string::npos) i += 2;
    } else {
      break;
    }
  }
  if (i >= sql.size()) return false;
  std::size_t j = i;
  while (j < sql.size() && std::isalpha(static_cast<unsigned char>(sql[j]))) ++j;
  const std::string_view word = std::string_view(sql).substr(i, j - i);
  for (const char* w : {"CREATE", "ALTER", "DROP", "ANALYZE"})
    if (cp932::equalsNoCase(word, w)) return true;
  return false;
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

int BusyHandler(void* wait, int count) { return static_cast<CLockWait*>(wait)->TryAgain(count) ? 1 : 0; }

// Non-zero turns the commit into a rollback.
int CommitHook(void* wait) { return static_cast<CLockWait*>(wait)->RefusesCommit() ? 1 : 0; }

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
  // A connection is used by one thread only: its calls need no lock.
  const int mode = m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  const int rc = sqlite3_open_v2(path.c_str(), &db, mode | SQLITE_OPEN_NOMUTEX, nullptr);
  if (db == nullptr) {
    m_lastError = "CDBConnection CreateInstance失敗";
    WriteTrace("[CDBConnection::Connect] Initialize ERROR nRet = %d\n", kConnectCreateFailed);
    return kConnectCreateFailed;
  }
  if (rc != SQLITE_OK) return refuse(kConnectOpenFailed, sqlite3_errmsg(db), db);
  if (!m_password.empty() && sqlite3_key(db, m_password.data(), static_cast<int>(m_password.size())) != SQLITE_OK)
    return refuse(kConnectOpenFailed, sqlite3_errmsg(db), db);
  if (m_lockWait) {
    sqlite3_busy_handler(db, &BusyHandler, m_lockWait);
    sqlite3_commit_hook(db, &CommitHook, m_lockWait);
  } else {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
  }
  // The first read proves the key: a wrong one makes the file read as no
  // database. A lock held past the busy wait is no verdict on the file.
  const int first = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (first == SQLITE_BUSY || first == SQLITE_LOCKED) return refuse(kConnectBusy, sqlite3_errmsg(db), db);
  if (first != SQLITE_OK) return refuse(kConnectOpenFailed, sqlite3_errmsg(db), db);
  // SQLite opens a file it may not write read-only without a word; every
  // write would fail later. Say so now, before anything is written.
  if (!m_readOnly && (sqlite3_db_readonly(db, "main") != 0 || !FolderIsWritable(path)))
    return refuse(kConnectReadOnly, sqlite3_errstr(SQLITE_READONLY), db);
  if (::stat(path.c_str(), &st) != 0) return refuse(kConnectOpenFailed, sqlite3_errstr(SQLITE_CANTOPEN), db);
  // Write-ahead logging lets the other server read while this one writes;
  // a file that cannot switch keeps its mode. A reader leaves the mode to
  // the file's owner.
  if (m_useWal && !m_readOnly) sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (!RegisterJetFunctions(db)) return refuse(kConnectOpenFailed, sqlite3_errmsg(db), db);
  // Every page is decrypted as it comes into the cache: a cache that holds
  // the whole file (with room for its bookkeeping) reads each page once.
  const long long cacheKib =
      std::clamp<long long>(static_cast<long long>(st.st_size) / 1024 * 3 / 2, kMinPageCacheKib, kMaxPageCacheBytes / 1024);
  sqlite3_exec(db, ("PRAGMA cache_size=-" + std::to_string(cacheKib)).c_str(), nullptr, nullptr, nullptr);

  m_db = db;
  m_transLevel = 0;
  m_fileDevice = st.st_dev;
  m_fileInode = st.st_ino;
  m_fileLost = false;
  m_lastError.clear();
  // Another program's file is left as that program keeps it.
  if (m_useWal) KeepStatistics();
  return kConnectOk;
}

void CDBConnection::KeepStatistics() {
  try {
    if (StatisticsAreStale()) GatherStatistics();
  } catch (const CDbError& e) {
    WriteTrace("[CDBConnection::KeepStatistics] ▲ 統計情報の確認失敗 %s\n", e.what());
  }
}

void CDBConnection::GatherStatistics() {
  try {
    const auto start = std::chrono::steady_clock::now();
    Execute("ANALYZE");
    WriteTrace("[CDBConnection::GatherStatistics] 統計情報を更新しました (%d ms)\n",
               static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count()));
  } catch (const CDbError& e) {
    WriteTrace("[CDBConnection::GatherStatistics] ▲ 統計情報の更新失敗 %s\n", e.what());
  }
}

int CDBConnection::Close() {
  m_statements.Clear();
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
  if (m_transLevel == 1) {
    Exec("COMMIT");
    Committed();
  } else {
    Exec(("RELEASE lv" + std::to_string(m_transLevel)).c_str());
  }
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
  // What was rolled back may have changed the schema the kept statements
  // were prepared on.
  m_statements.Clear();
  return 0;
}

CRecordset CDBConnection::Execute(const std::string& sql, const std::vector<SqlValue>& params, int* affected) {
  if (affected) *affected = 0;
  if (!m_db) throw CDbError(-1, "データベースが開かれていません。");
  static const std::string kLastInsertId = "SELECT last_insert_rowid()";
  const std::string& text = IsIdentityQuery(sql) ? kLastInsertId : sql;
  const bool schema = ChangesSchema(text);
  std::shared_ptr<CPreparedStatement> prepared = m_statements.Acquire(m_db, text, !schema);
  if (!prepared) return CRecordset();  // nothing but blanks: no recordset
  sqlite3_stmt* stmt = prepared->Get();
  try {
    if (m_transLevel == 0 && !sqlite3_stmt_readonly(stmt)) CheckFileIsStillThere();
    for (std::size_t i = 0; i < params.size(); ++i) Bind(stmt, static_cast<int>(i + 1), params[i]);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw CDbError(rc, sqlite3_errmsg(m_db));
    if (sqlite3_column_count(stmt) > 0) return CRecordset(std::move(prepared), rc == SQLITE_ROW);
  } catch (...) {
    prepared->Release();
    if (schema) m_statements.Clear();
    throw;
  }
  if (affected) *affected = sqlite3_changes(m_db);
  if (!sqlite3_stmt_readonly(stmt) && sqlite3_get_autocommit(m_db)) Committed();
  prepared->Release();
  // Kept statements may stand on tables that are now different or gone.
  if (schema) m_statements.Clear();
  return CRecordset();
}

bool CDBConnection::StatisticsAreStale() {
  std::map<std::string, long long> counted;
  {
    CRecordset rs = Execute("SELECT name FROM sqlite_master WHERE type='table' AND name='sqlite_stat1'");
    if (rs.IsEOF()) return true;
  }
  for (CRecordset rs = Execute("SELECT tbl, stat FROM sqlite_stat1"); !rs.IsEOF(); rs.MoveNext()) {
    // The first number of a row is the count of the table's rows.
    long long& rows = counted[rs.GetText(0)];
    rows = std::max(rows, static_cast<long long>(LeadingInt(rs.GetText(1))));
  }
  std::vector<std::string> tables;
  for (CRecordset rs = Execute("SELECT name FROM sqlite_master WHERE type='table' AND substr(name,1,7)<>'sqlite_'");
       !rs.IsEOF(); rs.MoveNext())
    tables.push_back(rs.GetText(0));
  for (const std::string& table : tables) {
    // The highest row ID stands in for the count: the records' IDs are
    // handed out in order, and reading it costs no scan.
    const long long rows = Execute("SELECT max(rowid) FROM " + QuoteSqlIdent(table)).GetInt64(0);
    const long long known = counted[table];
    if (rows > 2 * known && rows - known >= kStatisticsGrowthRows) return true;
  }
  return false;
}

bool CDBConnection::ChangePassword(const std::string& password) {
  m_statements.Clear();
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
