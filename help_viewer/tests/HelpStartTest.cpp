// The start of the viewer without its window: the manual's title, and the
// process that holds the lock of a manual's window.
#include "LockHolder.h"
#include "ManualFixture.h"
#include "OrloHelpApp.h"

#include "ForkedChild.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using helptest::Encoding;
using helptest::WriteManual;

TEST(HelpStart, TitleOfTheManual) {
  const struct {
    const char* name;
    helptest::Lines lines;
    Encoding encoding;
    const char* title;
  } cases[] = {
      {"program name before a full-width space", {"ソラベルサーバー Ver4　操作説明書"}, Encoding::Utf8,
       "ソラベルサーバー Ver4"},
      {"a first line starting with a full-width space is taken whole", {"　はじめに　説明"}, Encoding::Utf8,
       "　はじめに　説明"},
      {"blank lines skipped, ASCII blanks trimmed", {"", "  \t ", "  名前　副題  "}, Encoding::Utf8, "名前"},
      {"no full-width space", {"Manual of the server", "x"}, Encoding::Utf8, "Manual of the server"},
      {"code page 932", {"カルテ　説明書"}, Encoding::Cp932, "カルテ"},
      {"an empty file", {}, Encoding::Utf8, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(COrloHelpApp::ReadTitle(WriteManual(c.lines, c.encoding)), c.title) << c.name;
  EXPECT_EQ(COrloHelpApp::ReadTitle(""), "");
  // An unreadable file leaves the list of lines empty, which gives the same empty title as no
  // path.
  EXPECT_EQ(COrloHelpApp::ReadTitle(testsupport::tempRoot() + "/missing.txt"), "");
}

// The list names a file by device numbers in hexadecimal and inode in decimal, so major 0, minor
// 0x2a matches "00:2a". Process 401 is only waiting ("->") and must not be returned in place of
// 400. Inode 1234 also exists on device fd:01, so the inode alone does not settle it. 0 means no
// holder.
TEST(HelpStart, LockHolderFromTheKernelsList) {
  const char* locks =
      "1: POSIX  ADVISORY  WRITE 300 00:2a:77 0 EOF\n"
      "2: FLOCK  ADVISORY  WRITE 400 00:2a:1234 0 EOF\n"
      "2: -> FLOCK  ADVISORY  WRITE 401 00:2a:1234 0 EOF\n"
      "3: FLOCK  ADVISORY  WRITE 500 fd:01:1234 0 EOF\n"
      "garbage\n";
  const struct {
    unsigned major, minor;
    unsigned long inode;
    pid_t holder;
  } cases[] = {{0, 0x2a, 1234, 400}, {0xfd, 1, 1234, 500}, {0, 0x2a, 77, 300}, {0, 0x2a, 9, 0}, {8, 1, 1234, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(FindLockHolderIn(locks, c.major, c.minor, c.inode), c.holder) << c.major << ":" << c.minor << ":" << c.inode;
}

TEST(HelpStart, LockHolderIsTheProcessHoldingTheFile) {
  const std::string path = testsupport::makeTempDir("lock") + "/manual.lock";
  EXPECT_EQ(FindLockHolder(path), 0) << "no file";
  // The child writes its process id only once it has the lock, so a line read from it proves that
  // the lock is held. It then pauses, because the lock lasts only while its descriptor is open.
  testsupport::ForkedChild child([&path](int fd) {
    const int lock = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) return;
    const std::string line = std::to_string(::getpid()) + "\n";
    [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
    ::pause();
  });
  const std::string pid = child.NextLine();
  ASSERT_FALSE(pid.empty()) << "the child took no lock";
  EXPECT_EQ(FindLockHolder(path), static_cast<pid_t>(std::stol(pid)));
  child.Kill();
  EXPECT_EQ(FindLockHolder(path), 0) << "the lock dies with its holder";
}

}  // namespace
