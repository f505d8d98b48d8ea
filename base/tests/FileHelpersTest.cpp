/*
 * Checks path splitting on plain strings, and the file and folder calls on real entries in a
 * temporary folder. The deletion test builds a tree with links that lead out of it and then looks
 * at what is left on both sides.
 */
#include "FileHelpers.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using testsupport::makeTempDir;
using testsupport::writeFile;

TEST(FileHelpers, PathPieces) {
  struct Case {
    const char* path;
    const char* name;
    const char* title;
    const char* ext;
  };
  // The third row has its only dot in the folder name, which must not count as an extension. The
  // fourth has no folder part and keeps its upper-case extension.
  const Case cases[] = {
      {"/data/YubinData/noIndex.dat", "noIndex.dat", "noIndex", ".dat"},
      {"/data/ken_all", "ken_all", "ken_all", ""},
      {"/data.d/file", "file", "file", ""},
      {"郵便.CSV", "郵便.CSV", "郵便", ".CSV"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileNameFromPath(c.path), c.name) << c.path;
    EXPECT_EQ(GetPathTitle(c.path), c.title) << c.path;
    EXPECT_EQ(GetFileExt(c.path), c.ext) << c.path;
  }
  EXPECT_EQ(ReplaceFileTitle("/data/YubinData/noIndex.dat", "_tmpno"), "/data/YubinData/_tmpno.dat");
  EXPECT_EQ(ReplaceFileExt("/data/list.zip", ".CSV"), "/data/list.CSV");
  // With no extension to replace, the new one is appended, and the dot in "/data.d" is left alone.
  EXPECT_EQ(ReplaceFileExt("/data.d/list", ".CSV"), "/data.d/list.CSV");
  EXPECT_EQ(GetParentFolder("/home/a/b/"), "/home/a");
  // The parent of a top-level folder comes out as "", not as "/".
  EXPECT_EQ(GetParentFolder("/a/"), "");
  EXPECT_EQ(GetParentFolder("a/"), "");
  EXPECT_EQ(ReplacePathPrefix("/old/", "/new/", "/old/x/y"), "/new/x/y");
  // Case counts in the comparison, and a mismatch gives "" rather than the unchanged text.
  EXPECT_EQ(ReplacePathPrefix("/Old/", "/new/", "/old/x"), "");
}

TEST(FileHelpers, FilesAndFolders) {
  const std::string dir = makeTempDir("files");
  writeFile(dir + "/f.txt", "x");
  EXPECT_TRUE(FileExists(dir + "/f.txt"));
  EXPECT_FALSE(FileExists(dir));
  EXPECT_TRUE(FolderExists(dir));
  EXPECT_FALSE(FolderExists(dir + "/f.txt"));

  EXPECT_TRUE(CreateFolder(dir + "/new", false));
  EXPECT_FALSE(CreateFolder(dir + "/new", false)) << "an existing folder counts only with the flag";
  EXPECT_TRUE(CreateFolder(dir + "/new", true));
  EXPECT_FALSE(CreateFolder(dir + "/f.txt", true)) << "a file of that name is no folder";
  EXPECT_TRUE(DeleteFileQuiet(dir + "/f.txt"));
  EXPECT_FALSE(DeleteFileQuiet(dir + "/f.txt"));
}

TEST(FileHelpers, DeletingAFolderNeverFollowsALinkOutOfIt) {
  const std::string dir = makeTempDir("del");
  const std::string outside = dir + "/outside";
  fs::create_directories(outside + "/keep");
  writeFile(outside + "/keep/precious.txt", "precious");

  const std::string victim = dir + "/victim";
  fs::create_directories(victim + "/sub/deeper");
  writeFile(victim + "/a.txt", "12345");
  writeFile(victim + "/sub/deeper/b.txt", "123");
  fs::create_directory_symlink(outside, victim + "/sub/link-to-outside");
  fs::create_symlink(outside + "/keep/precious.txt", victim + "/file-link");
  // 5 bytes of a.txt and 3 of b.txt. Both links lead to the 8 bytes of precious.txt, so following
  // either would raise the sum.
  EXPECT_EQ(GetFolderSize(victim), 8u) << "links are not counted";

  fs::create_directory_symlink(victim, dir + "/victim-link");
  // The trailing "/" makes the system resolve the link, so a link check on the path as given would
  // see a plain folder.
  EXPECT_FALSE(DeleteFolder(dir + "/victim-link/")) << "a link given as the folder is not followed";
  EXPECT_TRUE(fs::exists(victim + "/a.txt"));

  EXPECT_TRUE(DeleteFolder(victim));
  EXPECT_FALSE(fs::exists(victim));
  EXPECT_EQ(testsupport::readFile(outside + "/keep/precious.txt"), "precious");

  // DeleteFolder took the folder itself, so it is built again for the call that only empties it.
  fs::create_directories(victim + "/s");
  writeFile(victim + "/s/x", "x");
  EXPECT_TRUE(DeleteFolderContents(victim));
  EXPECT_TRUE(fs::is_empty(victim));
  EXPECT_FALSE(DeleteFolderContents(""));
}
