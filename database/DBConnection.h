// The one connection to one database file of the suite (chart, appointment,
// holiday and cash-book databases): an SQLCipher database opened with the
// password setting as its key. It counts the nesting level of the
// transaction the table layer has open, so that a failing operation can roll
// back exactly what it opened.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "LockWait.h"
#include "Recordset.h"
#include "StatementCache.h"

struct sqlite3;

class CDBConnection {
 public:
  // Results of Connect.
  static constexpr int kConnectOk = 0;
  static constexpr int kConnectCreateFailed = 1;  // no connection object could be made
  static constexpr int kConnectOpenFailed = 5;    // missing file, not a database, wrong password
  // The file (or its folder, where the journal goes) cannot be written. The
  // programs' message tables hold the same number.
  static constexpr int kConnectReadOnly = 37;
  // Another program held the file locked for longer than the busy wait: it
  // may open a moment later. The programs' message tables hold the number.
  static constexpr int kConnectBusy = 39;
  // How long a statement waits for another process's lock (the appointment
  // server reads the chart database while the chart server has it open).
  static constexpr int kBusyTimeoutMs = CLockWait::kBusyTimeoutMs;
  // The page cache is sized to hold the whole file (pages are decrypted as
  // they come into it), up to this: the file of a large practice, 100,000
  // patients with twenty years of charts, is about 100 MB.
  static constexpr long long kMaxPageCacheBytes = 128LL * 1024 * 1024;
  // SQLite's own size, for small files.
  static constexpr long long kMinPageCacheKib = 2048;
  // Statistics of a table are gathered again at the next open once it holds
  // more than twice the rows they count, by at least this many.
  static constexpr long long kStatisticsGrowthRows = 1000;

  // password: the key of the database files it opens (empty: none). The
  // programs take it from their settings; no key is built in.
  explicit CDBConnection(std::string password = std::string());
  ~CDBConnection();
  CDBConnection(const CDBConnection&) = delete;
  CDBConnection& operator=(const CDBConnection&) = delete;

  // Opens an existing database file read-write (never creates one, never
  // writes to one it refuses). 0; 5 when the file is missing, is no database
  // (an empty file is none) or the password does not fit (checked by a first
  // read); 37 when it cannot be written; 39 when it stayed locked through
  // the busy wait; 1 when no connection could be made. A read-only
  // connection takes a file it cannot write and never gives 37.
  // A file of the suite's own whose statistics are missing, or count far
  // fewer rows than its tables hold, gets them gathered (ANALYZE), so that
  // SQLite picks its plans from the data.
  int Connect(const std::string& path);
  // Closes the database when it is open. Always 0.
  int Close();
  bool IsOpen() const { return m_db != nullptr; }

  // Transactions: level 1 is a transaction, deeper levels are savepoints.
  // BeginTrans returns the new level; CommitTrans commits the innermost one.
  // Both throw CDbError when the database refuses. A write that opens level
  // 1 (and a writing statement run outside a transaction) is refused first
  // when the open file is no longer the file at its path: deleted, renamed
  // or replaced, the writes would go to a file nobody will open again.
  int BeginTrans();
  void CommitTrans();
  // Rolls the innermost level back when one is open; 0 (nothing done at level 0).
  int Rollback();
  int GetTransactionLevel() const { return m_transLevel; }

  // Runs one SQL statement with its parameters bound to ?1, ?2, ... A query
  // gives an open recordset on its first row; any other statement gives a
  // closed one and the number of rows it changed in *affected. A text with
  // more than one statement is refused. Throws CDbError.
  // The prepared statement is kept for the next run of the same text; a
  // statement that changes the schema (CREATE, ALTER, DROP, ANALYZE) is not,
  // and lets every kept one go once it has run, as a rollback does.
  CRecordset Execute(const std::string& sql, const std::vector<SqlValue>& params = {}, int* affected = nullptr);
  // Gathers the statistics of every table and index (after a bulk change
  // such as a CSV import). A failure is only traced: without statistics
  // the plans are SQLite's guesses, slower but not wrong.
  void GatherStatistics();
  // Prepared statements kept for reuse.
  std::size_t KeptStatementCount() const { return m_statements.Size(); }
  // The ID of the row inserted last on this connection.
  std::int64_t LastInsertId() const;

  // Whether Connect switches the file to write-ahead logging: on for the
  // suite's own databases, off for another program's file, whose journal
  // mode is that program's affair.
  void SetUseWriteAheadLog(bool on) { m_useWal = on; }
  // Whether Connect opens files for reading only: for a database another
  // program owns and writes meanwhile (the appointment server reads the
  // chart server's patients). Every write is then refused by the database.
  // Set before Connect.
  void SetReadOnly(bool on) { m_readOnly = on; }
  bool IsReadOnly() const { return m_readOnly; }
  // The key of the database file; empty for a file stored without one. Set
  // before Connect.
  void SetPassword(const std::string& password) { m_password = password; }
  // Stores the open database with another key (empty: none). False when the
  // database refuses.
  bool ChangePassword(const std::string& password);
  const std::string& GetPassword() const { return m_password; }
  const std::string& GetDataSource() const { return m_dataSource; }
  const std::string& GetDatabaseFileName() const { return m_dbFileName; }
  const std::string& GetLastErrorText() const { return m_lastError; }
  sqlite3* Handle() const { return m_db; }
  // True once a write was refused because the file at the path is not the
  // open one; cleared by Connect and Close.
  bool IsFileLost() const { return m_fileLost; }
  // The lock waits of the server this connection serves (it must outlive
  // the connection's use); none: every statement waits for a lock up to
  // kBusyTimeoutMs. Set before Connect.
  void SetLockWait(CLockWait* wait) { m_lockWait = wait; }
  CLockWait* GetLockWait() const { return m_lockWait; }
  // Called with the path the first time a write is refused so.
  void SetFileLostHandler(std::function<void(const std::string&)> handler) { m_onFileLost = std::move(handler); }

 private:
  void Exec(const char* sql);
  // Whether statistics are missing or far behind what the tables hold.
  bool StatisticsAreStale();
  // Gathers the statistics when they are stale.
  void KeepStatistics();
  // Throws CDbError (SQLITE_READONLY_DBMOVED) when the file at the path is
  // not the one that was opened.
  void CheckFileIsStillThere();
  // A transaction or a writing statement outside one was committed.
  void Committed() {
    if (m_lockWait) m_lockWait->OnCommit();
  }

  std::string m_dataSource;
  std::string m_password;
  sqlite3* m_db = nullptr;
  std::string m_lastError;
  int m_transLevel = 0;
  std::string m_dbFileName;
  bool m_useWal = true;
  bool m_readOnly = false;
  // Device and inode of the file that was opened.
  dev_t m_fileDevice = 0;
  ino_t m_fileInode = 0;
  bool m_fileLost = false;
  std::function<void(const std::string&)> m_onFileLost;
  CLockWait* m_lockWait = nullptr;
  CStatementCache m_statements;
};

// Opens a level on construction and rolls it back on destruction unless it
// was committed: every exit of a writing operation leaves the levels balanced.
class CTransaction {
 public:
  explicit CTransaction(CDBConnection& conn) : m_conn(conn), m_level(conn.BeginTrans()) {}
  ~CTransaction();
  CTransaction(const CTransaction&) = delete;
  CTransaction& operator=(const CTransaction&) = delete;
  void Commit();

 private:
  CDBConnection& m_conn;
  int m_level;
  bool m_done = false;
};
