/*
 * Checks the layout of a trace line and the log file behind it: line ends, lost lines, the fresh
 * start at each opening, the size limit and the lock against a second writer. The fixture installs
 * its own application context, so the global trace calls end in a file that the test can read
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "AppContext.h"
#include "LogFile.h"
#include "TestSupport.h"
#include "Trace.h"

namespace {
class LogContext : public IAppContext {
 public:
  CLogFile log;
  // Offers the log only while it is open, so trace calls before that find none and return.
  CLogFile* TraceLog() override { return log.IsOpen() ? &log : nullptr; }
};

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::makeTempDir("trace");
    SetAppContext(&context);
  }
  // The context is a member of the fixture, so it is unregistered before it is destroyed.
  void TearDown() override { SetAppContext(nullptr); }
  std::string dir;
  LogContext context;
};
}  // namespace

TEST(TraceLine, FormatIsTimeToTheMillisecondThenText) {
  EXPECT_EQ(FormatTraceLine(9, 5, 3, 7, "[A::B] x\n"), "09:05:03.007 [A::B] x\n");
  EXPECT_EQ(FormatTraceLine(23, 59, 59, 999, ""), "23:59:59.999 ");
}

TEST_F(TraceTest, WritesLinesWithCrLfAndKeepsPercentAsData) {
  ASSERT_TRUE(context.log.Open(dir + "/DOVRALOG.txt"));
  WriteTrace("[CTest::Run] value = %s\n", "100%d 山田");
  WriteTraceText("second %s\n");
  const std::string text = testsupport::readFile(dir + "/DOVRALOG.txt");
  const std::string first = " [CTest::Run] value = 100%d 山田\r\n";
  const std::string second = " second %s\r\n";
  // 12 is the length of a stamp such as "09:05:03.007"; its space opens each expected string. The
  // time varies, so only its separators are compared.
  ASSERT_EQ(text.size(), 12 + first.size() + 12 + second.size()) << text;
  EXPECT_EQ(text.substr(2, 1), ":");
  EXPECT_EQ(text.substr(8, 1), ".");
  EXPECT_EQ(text.substr(12, first.size()), first);
  EXPECT_EQ(text.substr(text.size() - second.size()), second);
}

TEST_F(TraceTest, NothingIsWrittenBeforeOpenOrAfterAFailedOpen) {
  WriteTrace("lost\n");
  // This call goes past the context and so reaches the log's own check for a closed file.
  context.log.Write("lost %d\n", 1);
  EXPECT_FALSE(context.log.Open(dir + "/missing-folder/log.txt"));
  context.log.Write("lost\n");
  EXPECT_FALSE(std::filesystem::exists(dir + "/missing-folder/log.txt"));
}

TEST_F(TraceTest, EachStartLeavesOnlyItsOwnLines) {
  const std::string path = dir + "/log.txt";
  {
    // The end of the block closes this log and releases its lock; without that the second Open
    // would be refused.
    CLogFile first;
    ASSERT_TRUE(first.Open(path));
    first.Write("first run\n");
  }
  CLogFile second;
  ASSERT_TRUE(second.Open(path));
  second.Write("second run\n");
  EXPECT_EQ(testsupport::readFile(path), "second run\r\n");
}

TEST_F(TraceTest, StopsAtTwoGibibytes) {
  const std::string path = dir + "/big.txt";
  CLogFile log;
  ASSERT_TRUE(log.Open(path));
  // A sparse file one byte short of the limit takes one more line; then the
  // file is closed for good.
  ASSERT_EQ(::truncate(path.c_str(), CLogFile::kMaxSize - 1), 0);
  // The size is still below the limit, so the line is taken. "x\n" is stored as three bytes with
  // its CR, and kMaxSize - 1 + 3 is kMaxSize + 2.
  log.Write("x\n");
  EXPECT_TRUE(log.IsOpen());
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(CLogFile::kMaxSize + 2));
  // The file is now past the limit, so this call closes the log and adds nothing.
  log.Write("y\n");
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(CLogFile::kMaxSize + 2));
}

TEST_F(TraceTest, SecondWriterOfTheSameFileIsRefused) {
  CLogFile a, b;
  ASSERT_TRUE(a.Open(dir + "/shared.txt"));
  // The lock belongs to the opened file, not to the process, so two logs in one program clash just
  // as two programs do.
  EXPECT_FALSE(b.Open(dir + "/shared.txt"));
}
