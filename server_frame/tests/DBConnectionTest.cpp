/*
 * Runs connections against real database files in temporary folders. The fixture builds an
 * encrypted file with one empty table before a test starts; the test then opens its own
 * CDBConnection with the same key, acts on it and judges the result by row counts, return codes
 * and the state of the file on disk. Failures arrive in two ways: Connect returns a code and
 * leaves an error text, while Execute and CTransaction throw CDbError. Several tests loop over a
 * table of cases and print the case name when a check fails.
 */
#include "DBConnection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "DbError.h"
#include "DbTestSupport.h"
#include "OleDate.h"

namespace fs = std::filesystem;

namespace {

// What a refused file must still be: its bytes, its time and no journal beside it.
std::string FileState(const std::string& path) {
  // Returns one string, so that a single comparison shows any difference. An absent path gives
  // "missing" instead of an error and can be compared like the rest.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "missing";
  // Nanoseconds are included because a rewrite with identical bytes within the same second would
  // otherwise look like no change.
  std::string state = std::to_string(st.st_mode) + "/" + std::to_string(st.st_size) + "/" +
                      std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  // A folder has no bytes to read; mode, size and time stand for it.
  if (S_ISREG(st.st_mode)) state += "/" + testsupport::readFile(path);
  // Side files count by presence alone: one that appears or vanishes changes the string, a change
  // inside one does not.
  for (const char* side : {"-wal", "-shm", "-journal"})
    if (fs::exists(path + side)) state += " with " + std::string(side);
  return state;
}

class DBConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = testsupport::makeTempDir("conn") + "/chart.dov";
    // A fatal failure here makes the test framework skip the test body, so no test runs without
    // its database.
    ASSERT_TRUE(dbtest::CreateDatabase(path, dbtest::kTestKey,
                                       "CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, v LONG);"));
  }
  // COUNT(*) yields one row even for an empty table, so the value is read without asking for
  // IsEOF. The count is what the given connection sees, its own uncommitted rows included.
  long long Count(CDBConnection& c) {
    CRecordset rs = c.Execute("SELECT COUNT(*) FROM t");
    return rs.GetInt64(0);
  }
  std::string path;
};

TEST_F(DBConnectionTest, ConnectCloseAndConnectAgain) {
  CDBConnection conn{dbtest::kTestKey};
  ASSERT_EQ(0, conn.Connect(path));
  EXPECT_TRUE(conn.IsOpen());
  EXPECT_EQ("chart.dov", conn.GetDatabaseFileName());
  EXPECT_EQ(0, conn.Close());
  EXPECT_EQ(0, conn.Close());  // closing twice does nothing
  EXPECT_FALSE(conn.IsOpen());
  ASSERT_EQ(0, conn.Connect(path));
  // SQLCipher notices a wrong key at the first read, so the query proves that the key given at
  // construction still serves the second Connect.
  EXPECT_EQ(0, Count(conn));
}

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
    // Replaces the key from the constructor. The missing file keeps the right one, which leaves
    // the path as the sole cause of that failure.
    conn.SetPassword(c.password);
    EXPECT_EQ(CDBConnection::kConnectOpenFailed, conn.Connect(c.path)) << c.what;
    EXPECT_FALSE(conn.IsOpen()) << c.what;
    EXPECT_EQ(c.path, conn.GetDataSource()) << c.what;
    EXPECT_FALSE(conn.GetLastErrorText().empty()) << c.what;
  }
  // A missing file is never created by the attempt.
  EXPECT_FALSE(std::filesystem::exists(path + ".missing"));
}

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
  // SQLite takes a zero-byte file for a new, empty database and would fill it at the first write,
  // so a plain open is not enough to refuse it.
  testsupport::writeFile(cases[0].path, "");
  testsupport::writeFile(cases[1].path, "not a database at all, but long enough to hold a header.........");
  fs::create_directory(cases[2].path);
  for (const Case& c : cases) {
    const std::string before = FileState(c.path);
    CDBConnection conn{dbtest::kTestKey};
    EXPECT_EQ(CDBConnection::kConnectOpenFailed, conn.Connect(c.path)) << c.what;
    EXPECT_FALSE(conn.IsOpen()) << c.what;
    EXPECT_FALSE(conn.GetLastErrorText().empty()) << c.what;
    // Closed before the second look, so that anything closing does to the file or its side files
    // is compared too.
    conn.Close();
    EXPECT_EQ(before, FileState(c.path)) << c.what;
  }
}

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
    // Copied before the modes change, since a locked folder takes no new file.
    fs::copy_file(path, c.path);
    // Either the file itself loses its write permission, or it stays writable in a folder where no
    // journal can be created beside it. The folder keeps its execute bit, without which the file
    // could not be reached at all.
    if (c.lockedFolder.empty())
      fs::permissions(c.path, fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    else
      fs::permissions(c.lockedFolder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    // Taken after the modes are set, because the mode is part of the state.
    const std::string before = FileState(c.path);
    CDBConnection conn{dbtest::kTestKey};
    {
      dbtest::FileModesObeyed modes;
      EXPECT_EQ(CDBConnection::kConnectReadOnly, conn.Connect(c.path)) << c.what;
    }
    EXPECT_FALSE(conn.IsOpen()) << c.what;
    EXPECT_FALSE(conn.GetLastErrorText().empty()) << c.what;
    EXPECT_EQ(before, FileState(c.path)) << c.what;
    // Entries of a folder without write permission cannot be deleted, so a later clean-up needs it
    // back.
    if (!c.lockedFolder.empty()) fs::permissions(c.lockedFolder, fs::perms::owner_all, fs::perm_options::replace);
  }
}

TEST_F(DBConnectionTest, WritesAreRefusedOnceTheFileAtThePathIsAnotherOne) {
  struct Case {
    const char* what;
    void (*change)(const std::string& path, const std::string& other);
  } cases[] = {
      {"deleted", [](const std::string& p, const std::string&) { fs::remove(p); }},
      {"renamed away", [](const std::string& p, const std::string& o) { fs::rename(p, o + ".moved"); }},
      {"replaced by another database", [](const std::string& p, const std::string& o) { fs::rename(o, p); }},
      {"deleted and made again", [](const std::string& p, const std::string& o) {
         // The open connection keeps the removed file's inode in use, so the copy gets a different
         // one under the same path.
         fs::remove(p);
         fs::copy_file(o, p);
       }},
  };
  for (const Case& c : cases) {
    const std::string dir = testsupport::makeTempDir("moved");
    const std::string file = dir + "/chart.dov", other = dir + "/other.dov";
    fs::copy_file(path, file);
    fs::copy_file(path, other);
    CDBConnection conn{dbtest::kTestKey};
    std::vector<std::string> told;
    conn.SetFileLostHandler([&](const std::string& p) { told.push_back(p); });
    ASSERT_EQ(0, conn.Connect(file)) << c.what;
    conn.Execute("INSERT INTO t (v) VALUES (1)");
    {
      CTransaction tx(conn);
      conn.Execute("INSERT INTO t (v) VALUES (2)");
      tx.Commit();
    }
    EXPECT_FALSE(conn.IsFileLost()) << c.what;

    c.change(file, other);
    try {
      // The constructor has to throw. The level must then still be 0, as a failed begin may not be
      // counted.
      CTransaction tx(conn);
      ADD_FAILURE() << c.what << ": a transaction was opened";
    } catch (const CDbError& e) {
      EXPECT_EQ(SQLITE_READONLY_DBMOVED, e.Code()) << c.what;
      EXPECT_NE(std::string::npos, e.Description().find(file)) << c.what << ": " << e.Description();
    }
    EXPECT_EQ(0, conn.GetTransactionLevel()) << c.what;
    EXPECT_THROW(conn.Execute("INSERT INTO t (v) VALUES (3)"), CDbError) << c.what;
    // Rows 1 and 2 were written before the change and row 3 was refused. The descriptor still open
    // reaches the old file, whatever the path now names.
    EXPECT_EQ(2, Count(conn)) << c.what << ": reading goes on";
    EXPECT_TRUE(conn.IsFileLost()) << c.what;
    // Two writes were refused by now, the transaction and the insert, yet the handler has run a
    // single time.
    EXPECT_EQ(std::vector<std::string>{file}, told) << c.what << ": told once";

    // Opening the path again takes whatever file is there now.
    if (fs::exists(file)) {
      // Called without Close on an object that still holds the lost file: Connect must let go of
      // it and clear the lost state.
      ASSERT_EQ(0, conn.Connect(file)) << c.what;
      EXPECT_FALSE(conn.IsFileLost()) << c.what;
      EXPECT_NO_THROW(conn.Execute("INSERT INTO t (v) VALUES (4)")) << c.what;
    }
  }
}

TEST_F(DBConnectionTest, NestedLevelsRollBackOnlyTheInnermost) {
  CDBConnection conn{dbtest::kTestKey};
  ASSERT_EQ(0, conn.Connect(path));
  EXPECT_EQ(0, conn.Rollback());  // level 0: nothing to undo
  EXPECT_EQ(0, conn.GetTransactionLevel());

  EXPECT_EQ(1, conn.BeginTrans());
  conn.Execute("INSERT INTO t (v) VALUES (1)");
  EXPECT_EQ(2, conn.BeginTrans());
  conn.Execute("INSERT INTO t (v) VALUES (2)");
  // Undoes row 2 and steps from level 2 to 1; row 1 stays pending until CommitTrans, which leaves
  // a count of 1.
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
      // An inner commit just hands row 4 to the outer level, so it goes when outer rolls back, and
      // the count stays 1.
      inner.Commit();
    }
    // outer ends without commit: both rows go
  }
  EXPECT_EQ(0, conn.GetTransactionLevel());
  EXPECT_EQ(1, Count(conn));
}

TEST_F(DBConnectionTest, RefusesMoreThanOneStatement) {
  CDBConnection conn{dbtest::kTestKey};
  ASSERT_EQ(0, conn.Connect(path));
  // Refused before the first statement takes effect, as the count of 0 shows. A comment after the
  // semicolon is no second statement.
  EXPECT_THROW(conn.Execute("INSERT INTO t (v) VALUES (1); DROP TABLE t"), CDbError);
  EXPECT_EQ(0, Count(conn));
  EXPECT_NO_THROW(conn.Execute("INSERT INTO t (v) VALUES (1); -- note"));
  CRecordset rs = conn.Execute("SELECT @@IDENTITY");
  EXPECT_EQ(1, rs.GetInt64(0));
}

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

TEST_F(DBConnectionTest, JetFunctionsKeepJetMeaning) {
  CDBConnection conn{dbtest::kTestKey};
  ASSERT_EQ(0, conn.Connect(path));
  // DATEDIFF counts boundaries crossed, not time elapsed: 28 February 23:00 to 1 March 01:00 is 26
  // hours but passes two midnights, so 2. DATEADD falls back to the last day of a shorter month,
  // INT rounds down (-1.5 gives -2), and LEN counts characters, 5 for a text of 11 UTF-8 bytes.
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
  // Without an argument DATE gives today at midnight with the time written out; with one, as in
  // the last case above, it returns the bare date.
  CRecordset today = conn.Execute("SELECT DATE()");
  EXPECT_EQ(now.Format("%Y-%m-%d") + " 00:00:00", today.GetText(0));
}

}  // namespace
