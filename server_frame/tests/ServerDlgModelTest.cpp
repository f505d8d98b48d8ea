// What the servers' main dialog shows, numbers and enables.
#include <gtest/gtest.h>

#include <filesystem>

#include "ServerDlgModel.h"
#include "TestSupport.h"

// The three results follow different inputs. A problem text replaces the status, the caption
// depends on listening alone, and the button is enabled by the connection alone. A file that is
// gone while the server listens therefore shows the problem, yet still offers an enabled stop
// button.
TEST(ServerDlgModel, StatusTextsAndButton) {
  struct Case {
    const char* name;
    std::string path;
    bool listening, connected;
    const char* status;
    const char* caption;
    // Rows that leave this out have no problem to show.
    const char* problem = "";
  } cases[] = {
      {"no file", "", false, false, "停止中（データファイルなし）", "開始(&S)"},
      {"listening", "/d/a.dov", true, true, "動作中", "停止(&H)"},
      {"stopped", "/d/a.dov", false, true, "停止中", "開始(&S)"},
      {"listening on a file that did not open", "/d/a.dov", true, false, "動作中", "停止(&H)"},
      {"listening on a file that is gone", "/d/a.dov", true, true, "ファイルがありません", "停止(&H)",
       "ファイルがありません"},
      {"stopped on a file that is gone", "/d/a.dov", false, true, "ファイルがありません", "開始(&S)",
       "ファイルがありません"},
  };
  for (const Case& c : cases) {
    // The start caption is handed in; the stop caption comes from the model.
    const ServerDlgStatus s = CServerDlgModel::MakeStatus(c.path, c.listening, c.connected, "開始(&S)", c.problem);
    EXPECT_EQ(s.statusText, c.status) << c.name;
    EXPECT_EQ(s.buttonCaption, c.caption) << c.name;
    EXPECT_EQ(s.buttonEnabled, c.connected) << c.name;
  }
}

TEST(ServerDlgModel, FileCommandsOnlyWhileStopped) {
  const ServerMenuState listening = CServerDlgModel::MakeMenuState(2, true, true, true, false);
  // Joined with "or", so a single enabled command is enough to fail; the stopped case below uses
  // "and" to require all five.
  EXPECT_FALSE(listening.fileNew || listening.fileOpen || listening.fileClose || listening.fileImport ||
               listening.fileExport);
  EXPECT_TRUE(listening.fileInfo);
  const ServerMenuState stopped = CServerDlgModel::MakeMenuState(1, false, true, true, false);
  EXPECT_TRUE(stopped.fileNew && stopped.fileOpen && stopped.fileClose && stopped.fileImport && stopped.fileExport);
  const ServerMenuState noFile = CServerDlgModel::MakeMenuState(1, false, false, false, false);
  EXPECT_TRUE(noFile.fileNew);
  EXPECT_FALSE(noFile.fileClose || noFile.fileInfo);
}

// A new row takes the last row's number plus one, and gaps are not filled. With rows 1, 2, 3,
// closing 3 leaves 2 as the last, so "d" gets 3. Closing 2 then leaves 1 and 3, so "e" gets 4.
TEST(ServerDlgModel, ClientRowsNumberOnFromTheLastRow) {
  CServerDlgModel m;
  // Only the addresses matter, as five distinct keys; the values are all zero.
  const int keys[5] = {};
  m.AddClient(&keys[0], "a", "1");
  m.AddClient(&keys[1], "b", "2");
  m.AddClient(&keys[2], "c", "3");
  m.RemoveClient(&keys[2]);
  EXPECT_EQ(m.AddClient(&keys[3], "d", "4").number, 3) << "after closing row 3";
  m.RemoveClient(&keys[1]);
  EXPECT_EQ(m.AddClient(&keys[4], "e", "5").number, 4) << "after closing row 2 only";
}

TEST(ServerDlgModel, ExportTargetGetsANumberWhileTheNameIsTaken) {
  const std::string folder = testsupport::makeTempDir("export");
  EXPECT_EQ(CServerDlgModel::MakeExportTarget(folder, "/x/DovraDB.dov"), folder + "/DovraDB");
  // Takes the name just returned, so the next call has to move on to the next number. The target
  // is the file's name without its extension, placed in the given folder; the file's own folder
  // plays no part.
  std::filesystem::create_directory(folder + "/DovraDB");
  EXPECT_EQ(CServerDlgModel::MakeExportTarget(folder, "/x/DovraDB.dov"), folder + "/DovraDB(1)");
  std::filesystem::create_directory(folder + "/DovraDB(1)");
  EXPECT_EQ(CServerDlgModel::MakeExportTarget(folder, "/x/DovraDB.dov"), folder + "/DovraDB(2)");
}
