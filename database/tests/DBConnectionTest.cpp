/*
 * Tests the connection class against real encrypted files: opening and refusing them, nested
 * transactions, locks held by other connections, reuse of prepared statements, statistics and the
 * Jet functions. The fixture makes one small database per test and leaves it closed, so each test
 * chooses its own way of connecting. Where another program is needed, the test opens a second
 * connection or a raw SQLite handle on the same file and holds locks from there. Several tests
 * measure time or use threads, and the order in which a lock is taken and a thread is joined is
 * part of what they check.
 */
#include "DBConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <thread>

#include "DbError.h"
#include "DbTestSupport.h"
#include "OleDate.h"

namespace fs = std::filesystem;

namespace {

// What a refused file must still be: its bytes, its time and no journal beside it.
std::string FileState(const std::string& path) {
  // The text holds mode, size, modification time to the nanosecond and the contents, so even a
  // write of the same bytes shows. Contents are read for regular files only, since a case may pass
  // a folder.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "missing";
  std::string state = std::to_string(st.st_mode) + "/" + std::to_string(st.st_size) + "/" +
                      std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  if (S_ISREG(st.st_mode)) state += "/" + testsupport::readFile(path);
  // Existing side files are added at the end as " with -wal" and so on; the read-only test relies
  // on that form to cut them off again.
  for (const char* side : {"-wal", "-shm", "-journal"})
    if (fs::exists(path + side)) state += " with " + std::string(side);
  return state;
}

// Creates the file but opens nothing, because many tests need to change its mode, key or location
// before they connect.
class DBConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = testsupport::makeTempDir("conn") + "/chart.dov";
    ASSERT_TRUE(dbtest::CreateDatabase(path, dbtest::kTestKey,
                                       "CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, v LONG);"));
  }
  // The recordset ends with this call, so no read stays open and each count starts from the newest
  // committed state.
  long long Count(CDBConnection& c) {
    CRecordset rs = c.Execute("SELECT COUNT(*) FROM t");
    return rs.GetInt64(0);
  }
  std::string path;
};

// One object must survive closing and opening again, with no trace of the first session. The file
// name is reported without its folder.
TEST_F(DBConnectionTest, ConnectCloseAndConnectAgain) {
  CDBConnection conn{dbtest::kTestKey};
  ASSERT_EQ(0, conn.Connect(path));
  EXPECT_TRUE(conn.IsOpen());
  EXPECT_EQ("chart.dov", conn.GetDatabaseFileName());
  EXPECT_EQ(0, conn.Close());
  EXPECT_EQ(0, conn.Close());  // closing twice does nothing
  EXPECT_FALSE(conn.IsOpen());
  ASSERT_EQ(0, conn.Connect(path));
  EXPECT_EQ(0, Count(conn));
}

// A missing file and a wrong key give the same code, so a caller cannot tell them apart by the
// return value; the error text must be there in each case.
TEST_F(DBConnectionTest, MissingFileAndWrongPasswordGiveOpenFailure) {
  struct Case {
    const char* what;
    std::string path;
    std::string password;
  } cases[] = {
      {"missing file", path + ".missing", dbtest::kTestKey},
      {"wrong password", path, "wrong"},
      {"no password on an encrypted file", path, ""},
  };
  for (const Case& c : cases) {
    CDBConnection conn{dbtest::kTestKey};
    // Replaces the key given to the constructor, so an empty one here means that no key is used.
    conn.SetPassword(c.password);
    EXPECT_EQ(CDBConnection::kConnectOpenFailed, conn.Connect(c.path)) << c.what;
    EXPECT_FALSE(conn.IsOpen()) << c.what;
    // The path is kept even after a failure, so a message can name the file that was tried.
    EXPECT_EQ(c.path, conn.GetDataSource()) << c.what;
    EXPECT_FALSE(conn.GetLastErrorText().empty()) << c.what;
  }
  // A missing file is never created by the attempt.
  EXPECT_FALSE(std::filesystem::exists(path + ".missing"));
}

// SQLite itself takes an empty file for a new, empty database and would write to it, so that case
// needs a refusal of its own. The text file and the folder are refused with the same code.
TEST_F(DBConnectionTest, WhatIsNoDatabaseIsRefusedAndLeftUntouched) {
  const std::string dir = testsupport::makeTempDir("notdb");
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"empty file", dir + "/empty.dov"},
      {"text file", dir + "/text.dov"},
      {"folder", dir + "/folder.dov"},
  };
  testsupport::writeFile(cases[0].path, "");
  testsupport::writeFile(cases[1].path, "not a database at all, but long enough to hold a header.........");
  fs::create_directory(cases[2].path);
  for (const Case& c : cases) {
    const std::string before = FileState(c.path);
    CDBConnection conn{dbtest::kTestKey};
    EXPECT_EQ(CDBConnection::kConnectOpenFailed, conn.Connect(c.path)) << c.what;
    EXPECT_FALSE(conn.IsOpen()) << c.what;
    EXPECT_FALSE(conn.GetLastErrorText().empty()) << c.what;
    // Closed before the comparison, so that anything written or left behind by closing is caught
    // as well.
    conn.Close();
    EXPECT_EQ(before, FileState(c.path)) << c.what;
  }
}

// There are two ways to be unable to write. In the second the file's own mode is unchanged, but
// SQLite has to create its journal files beside it, and the folder does not allow that. Both must
// be reported at Connect, not at the first write.
TEST_F(DBConnectionTest, FileThatCannotBeWrittenIsSaidToBeReadOnlyAtConnect) {
  const std::string dir = testsupport::makeTempDir("readonly");
  struct Case {
    const char* what;
    std::string path;
    std::string lockedFolder;  // made read-only besides the file
  } cases[] = {
      {"read-only file", dir + "/file/chart.dov", ""},
      {"file in a read-only folder", dir + "/folder/chart.dov", dir + "/folder"},
  };
  for (const Case& c : cases) {
    fs::create_directories(fs::path(c.path).parent_path());
    fs::copy_file(path, c.path);
    if (c.lockedFolder.empty())
      fs::permissions(c.path, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    else
      fs::permissions(c.lockedFolder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    // Taken after the mode was changed, because the mode is part of the state.
    const std::string before = FileState(c.path);
    CDBConnection conn{dbtest::kTestKey};
    {
      // The inner block limits this object to the Connect call, the step whose result depends on
      // the file modes.
      dbtest::FileModesObeyed modes;
      EXPECT_EQ(CDBConnection::kConnectReadOnly, conn.Connect(c.path)) << c.what;
    }
    EXPECT_FALSE(conn.IsOpen()) << c.what;
    EXPECT_FALSE(conn.GetLastErrorText().empty()) << c.what;
    EXPECT_EQ(before, FileState(c.path)) << c.what;
    // A folder without write permission does not let its entries be deleted, so the owner gets the
    // rights back once the checks are over.
    if (!c.lockedFolder.empty()) fs::permissions(c.lockedFolder, fs::perms::owner_all, fs::perm_options::replace);
  }
}

// An open file stays readable after its name is removed or given to another file, and writes to it
// would go where nobody finds them. Each case changes the name in a different way, and the
// connection must notice before the next write.
TEST_F(DBConnectionTest, WritesAreRefusedOnceTheFileAtThePathIsAnotherOne) {
  struct Case {
    const char* what;
    void (*change)(const std::string& path, const std::string& other);
  } cases[] = {
      {"deleted", [](const std::string& p, const std::string&) { fs::remove(p); }},
      {"renamed away", [](const std::string& p, const std::string& o) { fs::rename(p, o + ".moved"); }},
      {"replaced by another database", [](const std::string& p, const std::string& o) { fs::rename(o, p); }},
      {"deleted and made again", [](const std::string& p, const std::string& o) {
         fs::remove(p);
         fs::copy_file(o, p);
       }},
  };
  for (const Case& c : cases) {
    const std::string dir = testsupport::makeTempDir("moved");
    const std::string file = dir + "/chart.dov", other = dir + "/other.dov";
    // Each case works on copies, so the fixture's file remains the source for the next one.
    fs::copy_file(path, file);
    fs::copy_file(path, other);
    CDBConnection conn{dbtest::kTestKey};
    std::vector<std::string> told;
    conn.SetFileLostHandler([&](const std::string& p) { told.push_back(p); });
    ASSERT_EQ(0, conn.Connect(file)) << c.what;
    conn.Execute("INSERT INTO t (v) VALUES (1)");
    {
      // A plain write and a transaction both pass while the file is in place, which rules out a
      // check that refuses too early. They leave the two rows counted below.
      CTransaction tx(conn);
      conn.Execute("INSERT INTO t (v) VALUES (2)");
      tx.Commit();
    }
    EXPECT_FALSE(conn.IsFileLost()) << c.what;

    c.change(file, other);
    try {
      // The constructor itself must throw; reaching the next line is the failure. The refused
      // start may not raise the level, which is checked right after.
      CTransaction tx(conn);
      ADD_FAILURE() << c.what << ": a transaction was opened";
    } catch (const CDbError& e) {
      EXPECT_EQ(SQLITE_READONLY_DBMOVED, e.Code()) << c.what;
      EXPECT_NE(std::string::npos, e.Description().find(file)) << c.what << ": " << e.Description();
    }
    EXPECT_EQ(0, conn.GetTransactionLevel()) << c.what;
    EXPECT_THROW(conn.Execute("INSERT INTO t (v) VALUES (3)"), CDbError) << c.what;
    // Both rows are still read through the open handle although the path now leads elsewhere.
    EXPECT_EQ(2, Count(conn)) << c.what << ": reading goes on";
    EXPECT_TRUE(conn.IsFileLost()) << c.what;
    // Two writes were refused, the transaction and the insert, but the handler may be called only
    // for the first.
    EXPECT_EQ(std::vector<std::string>{file}, told) << c.what << ": told once";

    // Opening the path again takes whatever file is there now.
    if (fs::exists(file)) {
      ASSERT_EQ(0, conn.Connect(file)) << c.what;
      EXPECT_FALSE(conn.IsFileLost()) << c.what;
      EXPECT_NO_THROW(conn.Execute("INSERT INTO t (v) VALUES (4)")) << c.what;
    }
  }
}

// Covers the levels through direct calls and through CTransaction. The row count tells which
// inserts survived.
TEST_F(DBConnectionTest, NestedLevelsRollBackOnlyTheInnermost) {
  CDBConnection conn{dbtest::kTestKey};
  ASSERT_EQ(0, conn.Connect(path));
  EXPECT_EQ(0, conn.Rollback());  // level 0: nothing to undo
  EXPECT_EQ(0, conn.GetTransactionLevel());

  // BeginTrans returns the new level, whereas Rollback returns 0 for success.
  EXPECT_EQ(1, conn.BeginTrans());
  conn.Execute("INSERT INTO t (v) VALUES (1)");
  EXPECT_EQ(2, conn.BeginTrans());
  conn.Execute("INSERT INTO t (v) VALUES (2)");
  // Undoes the insert of 2 alone; the level falls from 2 to 1 and the insert of 1 is still
  // pending, so one row remains after the commit.
  EXPECT_EQ(0, conn.Rollback());
  EXPECT_EQ(1, conn.GetTransactionLevel());
  conn.CommitTrans();
  EXPECT_EQ(0, conn.GetTransactionLevel());
  EXPECT_EQ(1, Count(conn));

  {
    CTransaction outer(conn);
    conn.Execute("INSERT INTO t (v) VALUES (3)");
    {
      CTransaction inner(conn);
      conn.Execute("INSERT INTO t (v) VALUES (4)");
      // An inner commit only hands its row to the outer level. As the outer one ends without
      // Commit, rows 3 and 4 both vanish and the count stays at 1.
      inner.Commit();
    }
    // outer ends without commit: both rows go
  }
  EXPECT_EQ(0, conn.GetTransactionLevel());
  EXPECT_EQ(1, Count(conn));
}

// The text must be refused before its first statement runs, so the count is 0 and not 1. A comment
// after the semicolon is no second statement.
TEST_F(DBConnectionTest, RefusesMoreThanOneStatement) {
  CDBConnection conn{dbtest::kTestKey};
  ASSERT_EQ(0, conn.Connect(path));
  EXPECT_THROW(conn.Execute("INSERT INTO t (v) VALUES (1); DROP TABLE t"), CDbError);
  EXPECT_EQ(0, Count(conn));
  EXPECT_NO_THROW(conn.Execute("INSERT INTO t (v) VALUES (1); -- note"));
  // @@IDENTITY is not SQLite syntax, so the connection has to answer it itself. The value 1 also
  // confirms that the refused insert used up no ID.
  CRecordset rs = conn.Execute("SELECT @@IDENTITY");
  EXPECT_EQ(1, rs.GetInt64(0));
}

// The reader gets the old count at once while the writer's row is pending, and the new one after
// the commit. Because Count leaves no read open, the second call is not tied to the earlier state.
TEST_F(DBConnectionTest, SecondConnectionReadsWhileFirstWrites) {
  CDBConnection writer{dbtest::kTestKey}, reader{dbtest::kTestKey};
  ASSERT_EQ(0, writer.Connect(path));
  ASSERT_EQ(0, reader.Connect(path));
  writer.BeginTrans();
  writer.Execute("INSERT INTO t (v) VALUES (7)");
  EXPECT_EQ(0, Count(reader));  // reads the last committed state without waiting
  writer.CommitTrans();
  EXPECT_EQ(1, Count(reader));
}

// A reader of another program's database: a file it may not write is
// opened all the same, nothing is written to it, and a write is refused.
TEST_F(DBConnectionTest, ReadOnlyConnectionReadsWhatItCannotWriteAndWritesNothing) {
  {
    // The writer's block ends before the file is made read-only, so its connection is gone by the
    // time the modes change.
    CDBConnection writer{dbtest::kTestKey};
    ASSERT_EQ(0, writer.Connect(path));
    writer.Execute("INSERT INTO t (v) VALUES (5)");
  }
  fs::permissions(path, fs::perms::owner_read, fs::perm_options::replace);
  // The reader may make the owner's write-ahead log and index beside the
  // file, as every reader of such a file does; the file itself stays.
  auto mainFile = [this] {
    const std::string state = FileState(path);
    // Cuts the text at the first side file, because the reader is allowed to create those. Mode,
    // size, time and bytes of the database itself remain in the comparison.
    return state.substr(0, state.find(" with -"));
  };
  const std::string before = mainFile();
  CDBConnection reader{dbtest::kTestKey};
  reader.SetReadOnly(true);
  {
    dbtest::FileModesObeyed modes;
    ASSERT_EQ(0, reader.Connect(path));
    EXPECT_EQ(1, Count(reader));
    EXPECT_THROW(reader.Execute("INSERT INTO t (v) VALUES (6)"), CDbError);
    // Starting a transaction is refused as well, not only the write inside it.
    EXPECT_THROW(reader.BeginTrans(), CDbError);
  }
  reader.Close();
  // Compared as a truth value, so a failure prints the message and not the binary contents of the
  // file.
  EXPECT_TRUE(before == mainFile()) << "the file keeps its bytes, mode and time";
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);

  CDBConnection wrongKey{"other-key"};
  wrongKey.SetReadOnly(true);
  // Read-only mode does not soften the key check: a wrong key is still an open failure.
  EXPECT_EQ(CDBConnection::kConnectOpenFailed, wrongKey.Connect(path));
}

// The owner writes in its own transactions while the reader reads: a lock
// that ends within the busy wait is waited for; one that does not is an
// error, never an empty answer.
TEST_F(DBConnectionTest, ReadOnlyConnectionWaitsForTheOwnersLockAndNeverReadsNothing) {
  {
    // In rollback-journal mode an exclusive lock shuts readers out, while with a write-ahead log
    // they would read on. The test needs the first, and the change away from the log stays in the
    // file after this connection closes.
    CDBConnection writer{dbtest::kTestKey};
    ASSERT_EQ(0, writer.Connect(path));
    writer.Execute("PRAGMA journal_mode=DELETE");  // a writer that shuts readers out
    writer.Execute("INSERT INTO t (v) VALUES (1)");
  }
  sqlite3* owner = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(path.c_str(), &owner, SQLITE_OPEN_READWRITE, nullptr));
  // The raw handle needs the same key before its first access, or it could not read the encrypted
  // file.
  sqlite3_key(owner, dbtest::kTestKey, static_cast<int>(std::strlen(dbtest::kTestKey)));
  // The lock is taken on the calling thread and only its release runs on the new one, so the lock
  // is surely held when this returns. Each call also inserts a row that the COMMIT makes visible.
  auto lockFor = [owner](int ms) {
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(owner, "BEGIN EXCLUSIVE; INSERT INTO t (v) VALUES (2)", nullptr, nullptr, nullptr));
    return std::thread([owner, ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      sqlite3_exec(owner, "COMMIT", nullptr, nullptr, nullptr);
    });
  };
  CDBConnection reader{dbtest::kTestKey};
  reader.SetReadOnly(true);
  {
    std::thread release = lockFor(300);
    EXPECT_EQ(0, reader.Connect(path)) << "connected once the lock ended";
    // Joined before the next lock is taken: the handle must have finished its transaction, since
    // BEGIN inside another one fails. A thread still joinable when it is destroyed would end the
    // program.
    release.join();
  }
  {
    std::thread release = lockFor(300);
    // One row came from the writer and one from each of the two locks, so 3 shows that the read
    // really waited for the second commit.
    EXPECT_EQ(3, Count(reader)) << "the rows committed meanwhile";
    release.join();
  }
  {
    // Held through two busy waits: the read's and the connect's.
    std::thread release = lockFor(2 * CDBConnection::kBusyTimeoutMs + 1000);
    // The lock lasts two busy waits and one second more, so it outlives this read as well as the
    // connect after it. An empty result here would look like a table without rows.
    EXPECT_THROW(Count(reader), CDbError) << "a lock past the busy wait";
    reader.Close();
    // A lock has its own code, apart from an open failure, so a caller can tell a busy file from a
    // wrong key.
    EXPECT_EQ(CDBConnection::kConnectBusy, reader.Connect(path));
    release.join();
  }
  sqlite3_close(owner);
}

// A server's connection under its lock waits: a step that has committed
// nothing gives way to another program's lock at once and may then commit
// nothing more (it runs again whole); once it has committed, and outside a
// step, a statement waits for the lock as before.
TEST_F(DBConnectionTest, AStepGivesWayToALockOnlyWhileNothingOfItIsCommitted) {
  using Clock = CLockWait::Clock;
  // Plays the other program through a raw handle, so its lock does not pass through the class
  // under test.
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr));
  sqlite3_key(other, dbtest::kTestKey, static_cast<int>(std::strlen(dbtest::kTestKey)));
  // BEGIN IMMEDIATE takes the write lock at once without writing anything, and the ROLLBACK that
  // ends it leaves the data unchanged.
  auto lock = [other] { return sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; };
  auto releaseAfter = [other](int ms) {
    return std::thread([other, ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
  };
  // Declared before the connection and therefore destroyed after it, since the connection is given
  // a pointer to it.
  CLockWait wait;
  CDBConnection conn{dbtest::kTestKey};
  conn.SetLockWait(&wait);
  ASSERT_EQ(0, conn.Connect(path));
  const auto later = Clock::now() + std::chrono::seconds(5);

  // Giving way: at once, and no later commit of the step gets through.
  ASSERT_TRUE(lock());
  // With true the step may give way. The deadline lies five seconds ahead, so returning within 200
  // ms cannot come from the deadline.
  wait.BeginStep(true, later);
  const auto start = Clock::now();
  EXPECT_THROW(conn.Execute("INSERT INTO t (v) VALUES (1)"), CDbError);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200)) << "no busy wait";
  EXPECT_TRUE(wait.GaveWay());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  // The other lock is already gone, so the refusal comes from the step having given way. If this
  // write got through, running the whole step again would leave part of it stored twice.
  EXPECT_THROW(conn.Execute("INSERT INTO t (v) VALUES (2)"), CDbError) << "a commit after giving way";
  // A transaction is refused in the same way as a single statement, and it must leave no open
  // level behind.
  EXPECT_THROW({ CTransaction tx(conn); conn.Execute("INSERT INTO t (v) VALUES (3)"); tx.Commit(); }, CDbError);
  wait.EndStep();
  EXPECT_EQ(0, Count(conn)) << "nothing of the step is stored";
  EXPECT_EQ(0, conn.GetTransactionLevel());

  // After a commit of its own the step waits for the lock, as outside a step.
  wait.BeginStep(true, later);
  // Outside a transaction this insert commits by itself. From here on the step can no longer be
  // repeated as a whole, so waiting is the only choice left.
  conn.Execute("INSERT INTO t (v) VALUES (4)");
  ASSERT_TRUE(lock());
  std::thread release = releaseAfter(300);
  // The lock ends after about 300 ms and the insert must then succeed without an exception.
  conn.Execute("INSERT INTO t (v) VALUES (5)");
  release.join();
  EXPECT_FALSE(wait.GaveWay());
  EXPECT_TRUE(wait.Committed());
  wait.EndStep();
  // The same lock once more with no step open: the statement waits as well, which gives rows 4, 5
  // and 6 for the count.
  ASSERT_TRUE(lock());
  release = releaseAfter(300);
  conn.Execute("INSERT INTO t (v) VALUES (6)");
  release.join();
  EXPECT_EQ(3, Count(conn));

  // The last run of a step waits only until the request's wait is over.
  ASSERT_TRUE(lock());
  // With false the step may not give way, and the deadline of 300 ms is what limits the wait.
  wait.BeginStep(false, Clock::now() + std::chrono::milliseconds(300));
  const auto lastRun = Clock::now();
  EXPECT_THROW(conn.Execute("INSERT INTO t (v) VALUES (7)"), CDbError);
  const auto waited = Clock::now() - lastRun;
  // The lower bound lies a little under 300 ms to leave room for coarse timers; the upper one
  // allows for a slow machine. The step ran out of time, so GaveWay stays false.
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_LT(waited, std::chrono::milliseconds(2000));
  EXPECT_FALSE(wait.GaveWay());
  wait.EndStep();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

// A statement is kept by its text and reused; whatever may have changed the
// schema lets every kept one go, and the next run of the text is right.
TEST_F(DBConnectionTest, KeptStatementsGoWhenTheSchemaMayHaveChanged) {
  CDBConnection conn{dbtest::kTestKey};
  ASSERT_EQ(0, conn.Connect(path));
  conn.Execute("INSERT INTO t (v) VALUES (5)");
  // The value is bound to ?1, so the text is the same on every call and can be found among the
  // kept statements.
  auto read = [&] { return conn.Execute("SELECT v FROM t WHERE ID=?1", {std::int64_t{1}}).GetInt64(0); };
  // The order counts: table u has to exist before it is altered and dropped. The index statement
  // begins with a comment and is in lower case, so a check for schema changes has to see past
  // both. A rollback is listed because it may undo a schema change.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"a table created", [&] { conn.Execute("CREATE TABLE u (x LONG)"); }},
      {"a table altered", [&] { conn.Execute("ALTER TABLE u ADD COLUMN y LONG"); }},
      {"an index made", [&] { conn.Execute("  /* note */ create index t_v ON t (v)"); }},
      {"statistics gathered", [&] { conn.GatherStatistics(); }},
      {"a table dropped", [&] { conn.Execute("DROP TABLE u"); }},
      {"a rollback", [&] {
         conn.BeginTrans();
         conn.Rollback();
       }},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(5, read()) << s.what;
    const std::size_t kept = conn.KeptStatementCount();
    EXPECT_GT(kept, 0u) << s.what;
    EXPECT_EQ(5, read()) << s.what;
    // An unchanged count after the second read means that the statement was reused; a second copy
    // of the text would raise it.
    EXPECT_EQ(kept, conn.KeptStatementCount()) << s.what << ": the same text runs on the kept statement";
    s.change();
    // The count is 0 right after the change, not merely before the next use, and the read at the
    // start of the next round must still give 5.
    EXPECT_EQ(0u, conn.KeptStatementCount()) << s.what;
  }
  EXPECT_EQ(5, read());
  // SQLite does not close a handle that still has unfinished statements, so the kept ones have to
  // go first.
  conn.Close();
  EXPECT_EQ(0u, conn.KeptStatementCount());
}

// A query still being read holds its statement: the same text runs on a
// statement of its own meanwhile, and letting the kept ones go leaves it be.
TEST_F(DBConnectionTest, AStatementInUseIsNeitherHandedOutAgainNorTakenAway) {
  CDBConnection conn{dbtest::kTestKey};
  ASSERT_EQ(0, conn.Connect(path));
  conn.Execute("INSERT INTO t (v) VALUES (1), (2), (3)");
  const std::string all = "SELECT v FROM t ORDER BY ID";
  std::vector<long long> seen;
  // This recordset stays open during the whole loop and occupies the kept statement for this text.
  CRecordset outer = conn.Execute(all);
  for (; !outer.IsEOF(); outer.MoveNext()) {
    long long inner = 0;
    // Runs the same text inside the loop. If both shared one statement, the inner run would move
    // the outer position, and the sum 1 + 2 + 3 or the order in seen would be wrong.
    for (CRecordset rs = conn.Execute(all); !rs.IsEOF(); rs.MoveNext()) inner += rs.GetInt64(0);
    EXPECT_EQ(6, inner);
    seen.push_back(outer.GetInt64(0));
    // Done once, after the first row: it lets the kept statements go in the middle of the outer
    // read, which must still deliver 2 and 3.
    if (seen.size() == 1) conn.Execute("CREATE TABLE u (x LONG)");
  }
  EXPECT_EQ((std::vector<long long>{1, 2, 3}), seen);
  // Only now is the outer statement free. The last run checks that the text works again, whether
  // its statement is reused or prepared anew.
  outer.Close();
  long long again = 0;
  for (CRecordset rs = conn.Execute(all); !rs.IsEOF(); rs.MoveNext()) again += rs.GetInt64(0);
  EXPECT_EQ(6, again);
}

// Another connection changes the table a kept statement reads: the read
// gives the table's fields as they are now, names and types.
TEST_F(DBConnectionTest, AKeptReadFollowsAnotherConnectionsChanges) {
  struct Case {
    const char* what;
    const char* change;
    // A LONG column is expected as 3 and a CHAR column as 202, so the second case differs from the
    // start only in the type of v.
    const char* fields;  // name:ADO type of every field
  } cases[] = {
      {"a column added", "ALTER TABLE t ADD COLUMN w CHAR(10) DEFAULT 'x'", "ID:3 v:3 w:202 "},
      {"a column of the same name made text",
       "CREATE TABLE t2 (ID INTEGER PRIMARY KEY, v CHAR(10)); INSERT INTO t2 SELECT ID, v FROM t; DROP TABLE t;"
       " ALTER TABLE t2 RENAME TO t",
       "ID:3 v:202 "},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(dbtest::CreateDatabase(path + c.what, dbtest::kTestKey,
                                       "CREATE TABLE t (ID INTEGER PRIMARY KEY, v LONG); INSERT INTO t VALUES (1, 7);"));
    CDBConnection reader{dbtest::kTestKey};
    ASSERT_EQ(0, reader.Connect(path + c.what));
    auto fields = [&] {
      // The star is resolved when a statement is prepared, so one kept from before the change
      // would know only the old columns.
      CRecordset rs = reader.Execute("SELECT * FROM t WHERE ID=?1", {std::int64_t{1}});
      std::string text;
      for (int i = 0; i < rs.GetFieldCount(); ++i)
        text += std::string(rs.GetFieldName(i)) + ":" + std::to_string(rs.GetFieldType(i)) + " ";
      return text;
    };
    EXPECT_EQ("ID:3 v:3 ", fields()) << c.what;
    CDBConnection other{dbtest::kTestKey};
    // The change is made through another connection, so the reader is not told of it and has to
    // find out from the file.
    ASSERT_EQ(0, other.Connect(path + c.what));
    // Cuts the text at each semicolon, because Execute takes one statement at a time. After the
    // last piece the pointer moves on by its length to the final zero, which ends the loop. None
    // of the texts has a semicolon inside a literal.
    for (const char* sql = c.change; *sql;) {
      const char* end = std::strchr(sql, ';');
      const std::string one = end ? std::string(sql, end) : std::string(sql);
      other.Execute(one);
      sql = end ? end + 1 : sql + one.size();
    }
    EXPECT_EQ(c.fields, fields()) << c.what;
  }
}

// Statistics are gathered at the open of a file of the suite's own whose
// statistics are missing or count far fewer rows than it holds.
TEST_F(DBConnectionTest, StatisticsAreGatheredWhenMissingOrFarBehind) {
  struct Case {
    const char* what;
    // The statistics are gathered after this many rows and the rest is added later: 10 of 5000 is
    // far behind and is counted again, while 3000 of 4000 is left alone and still reads 3000 after
    // the open.
    int rowsCounted;  // rows when the statistics were gathered; -1 never
    int rows;         // rows at the open
    bool ownFile;
    const char* counted;  // the rows the statistics count after the open; "" none
  } cases[] = {
      {"never gathered", -1, 10, true, "10"},
      {"far behind", 10, 5000, true, "5000"},
      {"a little behind", 3000, 4000, true, "3000"},
      {"another program's file", -1, 10, false, ""},
  };
  // Gives one INSERT that counts from 1 to n inside SQLite, so 5000 rows need no loop here. The
  // start value is always produced, so n must be at least 1.
  auto rows = [](int n) {
    return "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<" + std::to_string(n) +
           ") INSERT INTO t (v) SELECT x FROM c;";
  };
  for (const Case& c : cases) {
    const std::string file = path + c.what;
    std::string sql = "CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, v LONG);";
    if (c.rowsCounted >= 0) sql += rows(c.rowsCounted) + "ANALYZE;" + rows(c.rows - c.rowsCounted);
    else sql += rows(c.rows);
    ASSERT_TRUE(dbtest::CreateDatabase(file, dbtest::kTestKey, sql)) << c.what;
    CDBConnection conn{dbtest::kTestKey};
    // Switching the write-ahead log off is how the test marks a file as another program's; such a
    // file must get no statistics.
    conn.SetUseWriteAheadLog(c.ownFile);
    ASSERT_EQ(0, conn.Connect(file)) << c.what;
    std::string counted;
    // Looked up in sqlite_master first, because a SELECT on sqlite_stat1 fails when the table was
    // never made. The text then stays empty, which is what the last case expects.
    if (!conn.Execute("SELECT name FROM sqlite_master WHERE name='sqlite_stat1'").IsEOF()) {
      CRecordset rs = conn.Execute("SELECT stat FROM sqlite_stat1 WHERE tbl='t'");
      if (!rs.IsEOF()) counted = rs.GetText(0);
    }
    EXPECT_EQ(c.counted, counted) << c.what;
  }
}

// The expected values fix the points where Jet could be misread. DATEDIFF counts boundaries
// crossed, not elapsed time: one day over New Year is 1 year, and 26 hours from 28 February to 1
// March 2024 are 2 days. DATEADD stays within the month, so 31 January plus one month is 29
// February. INT rounds down, giving -2 for -1.5, LEN counts characters, and a NULL condition in
// IIF takes the second branch.
TEST_F(DBConnectionTest, JetFunctionsKeepJetMeaning) {
  CDBConnection conn{dbtest::kTestKey};
  ASSERT_EQ(0, conn.Connect(path));
  struct Case {
    const char* sql;
    const char* expected;
  } cases[] = {
      {"SELECT IIF(1 > 0, 'yes', 'no')", "yes"},
      {"SELECT IIF(NULL, 'yes', 'no')", "no"},
      {"SELECT DATEDIFF('yyyy', '2000-12-31 00:00:00', '2001-01-01 00:00:00')", "1"},
      {"SELECT DATEDIFF('m', '2023-11-30 00:00:00', '2024-02-01 00:00:00')", "3"},
      {"SELECT DATEDIFF('d', '2024-02-28 23:00:00', '2024-03-01 01:00:00')", "2"},
      {"SELECT DATEADD('m', 1, '2024-01-31 10:20:30')", "2024-02-29 10:20:30"},
      {"SELECT DATEADD('yyyy', -1, '2024-02-29 00:00:00')", "2023-02-28 00:00:00"},
      {"SELECT DATEADD('d', -1, '2024-03-01 00:00:00')", "2024-02-29 00:00:00"},
      {"SELECT YEAR('1999-07-04 00:00:00')", "1999"},
      {"SELECT MONTH('1999/7/4')", "7"},
      {"SELECT INT(-1.5)", "-2"},
      {"SELECT INT(2.9)", "2"},
      {"SELECT LEN('日本語ab')", "5"},
      {"SELECT date('2024-05-06')", "2024-05-06"},  // SQLite's own date() stays
  };
  for (const Case& c : cases) {
    CRecordset rs = conn.Execute(c.sql);
    ASSERT_FALSE(rs.IsEOF()) << c.sql;
    EXPECT_EQ(c.expected, rs.GetText(0)) << c.sql;
  }
  const OleDateTime now = OleDateTime::GetCurrentTime();
  CRecordset today = conn.Execute("SELECT DATE()");
  // Without an argument DATE gives today at midnight with the time written out, unlike SQLite's
  // own form, which gives the date alone. With an argument the built-in one still answers, as the
  // last case in the table shows.
  EXPECT_EQ(now.Format("%Y-%m-%d") + " 00:00:00", today.GetText(0));
}

}  // namespace
