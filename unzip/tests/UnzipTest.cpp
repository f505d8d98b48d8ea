/*
 * Builds small archives with libzip in temporary folders, runs Unzip on them and looks at the
 * files, times, codes and messages that come out. makeZip turns ZipEntry records into an archive,
 * including names and attributes an ordinary tool would seldom write. The tests cover plain
 * unpacking and replacing, entry times, damaged input, names that leave the folder, and a link
 * already present in the destination.
 */
#include "Unzip.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace fs = std::filesystem;
using testsupport::makeTempDir;
using testsupport::readFile;
using testsupport::writeFile;

namespace {
struct ZipEntry {
  std::string name;
  std::string data;
  zip_flags_t encoding = ZIP_FL_ENC_UTF_8;
  bool symlink = false;
  time_t mtime = 0;  // 0: the time libzip gives
};

// Writes a zip archive with libzip; false when libzip refuses.
bool makeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) return false;
  for (const auto& e : entries) {
    // libzip keeps a pointer to the data, not a copy, so entries must live until zip_close has
    // written them.
    zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
    const zip_int64_t idx = src ? zip_file_add(za, e.name.c_str(), src, e.encoding) : -1;
    if (idx < 0) {
      // zip_file_add takes over the source only when it succeeds; after a failure it must be freed
      // here.
      if (src) zip_source_free(src);
      zip_discard(za);
      return false;
    }
    if (e.mtime != 0) zip_file_set_mtime(za, static_cast<zip_uint64_t>(idx), e.mtime, 0);
    if (e.symlink)
      zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  return zip_close(za) == 0;
}
}  // namespace

TEST(Unzip, ExtractsFilesAndFoldersWithJapaneseNames) {
  const std::string dir = makeTempDir("unzip-ok");
  const std::string archive = dir + "/郵便番号.zip";
  // The last name is raw code page 932 bytes; ZIP_FL_ENC_CP437 keeps libzip from marking it as
  // UTF-8, so entryName has to convert it.
  ASSERT_TRUE(makeZip(archive, {
                                   {"KEN_ALL.CSV", "01101,\"060  \",\"0600000\"\r\n"},
                                   {"資料/", ""},
                                   {"資料/東京都.txt", "東京"},
                                   {"sjis-\x93\x8c\x8b\x9e.txt", "cp932 name", ZIP_FL_ENC_CP437},
                               }));
  const std::string dest = dir + "/展開先/new";
  writeFile(dir + "/old.txt", "x");

  // A marker text shows whether a successful call writes the pointer.
  const char* error = "untouched";
  ASSERT_EQ(Unzip(archive.c_str(), dest.c_str(), &error), 0);
  EXPECT_STREQ(error, "untouched") << "success leaves the error text alone";
  EXPECT_EQ(readFile(dest + "/KEN_ALL.CSV"), "01101,\"060  \",\"0600000\"\r\n");
  EXPECT_EQ(readFile(dest + "/資料/東京都.txt"), "東京");
  EXPECT_EQ(readFile(dest + "/sjis-東京.txt"), "cp932 name") << "code page 932 names become UTF-8";

  // A second run replaces what the first one made.
  ASSERT_TRUE(makeZip(archive, {{"KEN_ALL.CSV", "new"}}));
  ASSERT_EQ(Unzip(archive.c_str(), dest.c_str(), nullptr), 0);
  EXPECT_EQ(readFile(dest + "/KEN_ALL.CSV"), "new");
}

TEST(Unzip, UnpackedFilesKeepTheTimeOfTheirEntry) {
  const std::string dir = makeTempDir("unzip-time");
  const std::string archive = dir + "/ken_all.zip";
  // Zip times count in steps of two seconds.
  const time_t when = 1700000000;
  // 1700000000 is even, so the two-second steps hold it without rounding.
  ASSERT_TRUE(makeZip(archive, {{"KEN_ALL.CSV", "list", ZIP_FL_ENC_UTF_8, false, when}}));
  ASSERT_EQ(Unzip(archive.c_str(), (dir + "/out").c_str(), nullptr), 0);
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/out/KEN_ALL.CSV").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, when) << "a list unpacked twice must compare equal by time";
}

TEST(Unzip, DamagedOrMissingArchivesFailWithAMessage) {
  const std::string dir = makeTempDir("unzip-bad");
  writeFile(dir + "/garbage.zip", std::string(300, 'G'));
  ASSERT_TRUE(makeZip(dir + "/good.zip", {{"a.txt", std::string(5000, 'a')}}));
  std::string bytes = readFile(dir + "/good.zip");
  // A zip's directory and end record stand at the end, so the first half has no end record and
  // does not open.
  writeFile(dir + "/cut.zip", bytes.substr(0, bytes.size() / 2));
  // The stored data is flipped: the archive opens but the entry fails its check.
  std::string flipped = bytes;
  // The first a.txt is the name in the local header, ahead of the data: 5 passes the name and 2
  // goes a little further in, so the name stays whole.
  const auto at = flipped.find("a.txt") + 5 + 2;
  for (std::size_t i = at; i < at + 8 && i < flipped.size(); ++i) flipped[i] ^= 0x5A;
  writeFile(dir + "/flipped.zip", flipped);

  struct Case {
    const char* name;
    std::string archive;
    std::string dest;
  };
  const Case cases[] = {
      {"not a zip", dir + "/garbage.zip", dir + "/out1"},
      {"cut short", dir + "/cut.zip", dir + "/out2"},
      {"damaged data", dir + "/flipped.zip", dir + "/out3"},
      {"missing archive", dir + "/none.zip", dir + "/out4"},
      {"empty destination", dir + "/good.zip", ""},
  };
  for (const auto& c : cases) {
    const char* error = nullptr;
    EXPECT_NE(Unzip(c.archive.c_str(), c.dest.c_str(), &error), 0) << c.name;
    // Must stop here on null, since the next line builds a string from it.
    ASSERT_NE(error, nullptr) << c.name;
    EXPECT_NE(std::string(error), "") << c.name;
    // With an empty destination the path would be /a.txt, at the root of the system.
    if (!c.dest.empty()) {
      EXPECT_FALSE(fs::exists(c.dest + "/a.txt")) << c.name;
    }
  }
  const char* error = nullptr;
  Unzip((dir + "/garbage.zip").c_str(), (dir + "/o").c_str(), &error);
  const std::string kept = error;
  EXPECT_NE(kept.find("garbage.zip"), std::string::npos) << kept;
}

TEST(Unzip, RefusesEntriesThatLeaveTheFolder) {
  struct Case {
    const char* name;
    ZipEntry entry;
  };
  const Case cases[] = {
      {"parent", {"../x", "evil"}},
      {"deeper parent", {"a/../../x", "evil"}},
      {"backslash parent", {"..\\x", "evil"}},
      {"absolute", {"/tmp/orlo-unzip-evil-x", "evil"}},
      {"drive", {"C:/x", "evil"}},
      {"symbolic link", {"link", "../../x", ZIP_FL_ENC_UTF_8, true}},
  };
  for (const auto& c : cases) {
    const std::string dir = makeTempDir("unzip-evil");
    const std::string archive = dir + "/evil.zip";
    // The good entry comes first, so unpacking before all names were checked would leave first.txt
    // behind.
    ASSERT_TRUE(makeZip(archive, {{"first.txt", "ok"}, c.entry})) << c.name;
    // Two levels below dir, so that escapes land where the test can see them: ../x and a/../../x
    // would reach dir/a/x, the link's target ../../x would reach dir/x.
    const std::string dest = dir + "/a/b";
    const char* error = nullptr;
    EXPECT_EQ(Unzip(archive.c_str(), dest.c_str(), &error), UNZIP_ERR_UNSAFE) << c.name;
    ASSERT_NE(error, nullptr) << c.name;
    EXPECT_FALSE(fs::exists(dir + "/a/x")) << c.name;
    EXPECT_FALSE(fs::exists(dir + "/x")) << c.name;
    EXPECT_FALSE(fs::exists("/tmp/orlo-unzip-evil-x")) << c.name;
    EXPECT_FALSE(fs::exists(dest + "/first.txt")) << c.name << ": nothing is written when one entry is refused";
  }
}

TEST(Unzip, DoesNotFollowALinkInTheDestination) {
  const std::string dir = makeTempDir("unzip-link");
  fs::create_directories(dir + "/dest");
  fs::create_directories(dir + "/outside");
  // The name sub/f.txt itself passes safeParts; mkdirat finds sub already there and O_NOFOLLOW
  // refuses to open the link, hence a write error and not UNZIP_ERR_UNSAFE.
  fs::create_directory_symlink(dir + "/outside", dir + "/dest/sub");
  ASSERT_TRUE(makeZip(dir + "/a.zip", {{"sub/f.txt", "data"}}));
  const char* error = nullptr;
  EXPECT_EQ(Unzip((dir + "/a.zip").c_str(), (dir + "/dest").c_str(), &error), UNZIP_ERR_WRITE);
  EXPECT_FALSE(fs::exists(dir + "/outside/f.txt"));
}
