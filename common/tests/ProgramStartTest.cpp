/*
 * Tests starting a helper program, waiting until it says it is ready and finding it again while it
 * runs, followed by version and outline number functions. The fixture gives each test its own copy
 * of the helper, whose log shows which arguments, folder and requests reached it. Started process
 * ids go into started_ so that TearDown can end them. The two server version tests share one
 * registry value and delete it when done.
 */
#include "ProgramStart.h"
#include "ProgramHelpers.h"
#include "VersionText.h"

#include "Registry.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
long msSince(Clock::time_point t0) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}

// A private copy of the helper program, so that "already running" looks
// only at the programs this test started.
class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::makeTempDir("start");
    // /proc/self/exe is the test program itself, so the helper is looked for beside it whatever
    // the working folder is.
    const fs::path built = fs::read_symlink("/proc/self/exe").parent_path() / "program_start_helper";
    ASSERT_TRUE(fs::exists(built)) << built;
    // The process id keeps parallel test runs apart, and the counter keeps the tests of one run
    // apart.
    exe_ = dir_ + "/start-helper-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++);
    fs::copy_file(built, exe_);
    log_ = dir_ + "/log.txt";
  }
  // Asks the started programs to end, then waits up to 3 seconds until none is found under the
  // copy's name.
  void TearDown() override {
    for (pid_t p : started_) ::kill(p, SIGTERM);
    const auto t0 = Clock::now();
    while (FindProcessId(fs::path(exe_).filename()) != 0 && msSince(t0) < 3000)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Polls because the helper writes its log in its own time, and looks at least once even with no
  // wait. The newlines on both sides match whole lines only, so "ready" is not found in "not
  // ready"; the one put in front lets the first line match.
  bool logHas(const std::string& line, int waitMs = 3000) {
    const auto t0 = Clock::now();
    do {
      if (("\n" + testsupport::readFile(log_)).find("\n" + line + "\n") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (msSince(t0) < waitMs);
    return false;
  }

  // Static because gtest makes a new fixture object for each test.
  static inline int counter_ = 0;
  std::string dir_, exe_, log_;
  std::vector<pid_t> started_;
};
}  // namespace

TEST_F(ProgramStartTest, StartsWaitsForReadyThenFindsTheRunningProgram) {
  const std::string work = testsupport::makeTempDir("work");
  // Starts as true so that the check for false shows StartProgram has set it.
  bool already = true;
  pid_t pid = 0;
  const auto t0 = Clock::now();
  // The helper reads these arguments as its mark, 150 ms until it says ready, 8000 ms to run and
  // the log file. The last one holds characters a shell would act on.
  ASSERT_TRUE(StartProgram("Helper_A", exe_, work, {"Helper_A", "150", "8000", log_, "two words; $(id)"}, false,
                           &already, &pid));
  started_.push_back(pid);
  EXPECT_GE(msSince(t0), 140) << "returns only once the program said it is ready";
  EXPECT_FALSE(already);
  EXPECT_GT(pid, 0);
  EXPECT_TRUE(logHas("ready"));
  EXPECT_TRUE(logHas("arg:two words; $(id)")) << "an argument reaches the program whole, never through a shell";
  // getcwd reports a path without symbolic links, so the expected folder is resolved the same way.
  EXPECT_TRUE(logHas("cwd:" + fs::canonical(work).string()));

  ASSERT_TRUE(StartProgram("Helper_A", exe_, work, {"Helper_A", "0", "8000", log_}, true, &already, &pid));
  EXPECT_TRUE(already) << "a second start finds the running program";
  EXPECT_EQ(pid, started_.front());
  EXPECT_TRUE(logHas("raised")) << "activate asks the program to come to the front";
  EXPECT_TRUE(StartOrActivateProgram("Helper_A", exe_, work, {}, &pid, false));
  EXPECT_EQ(pid, started_.front());
}

TEST_F(ProgramStartTest, GivesUpAfterItsRoundsAndWhenNothingStarts) {
  bool already = true;
  pid_t pid = 0;
  const auto t0 = Clock::now();
  EXPECT_FALSE(StartProgram("Helper_Slow", exe_, "", {"Helper_Slow", "5000", "6000", log_}, false, &already, &pid,
                            StartWait{10, 20}));
  // The process id is filled in although the call failed, so TearDown can still end the program.
  started_.push_back(pid);
  // The helper needs 5000 ms to get ready, so a return in under 2000 ms shows that the wait was
  // given up.
  EXPECT_LT(msSince(t0), 2000);
  EXPECT_GT(pid, 0) << "the started program keeps running";

  EXPECT_FALSE(StartProgram("Nothing", dir_ + "/no-such-program", "", {}, false, &already, &pid, StartWait{5, 20}));
  EXPECT_FALSE(already);
}

// The same program running in another login session of this user (another
// runtime folder) is out of reach: it cannot be raised or linked to, so it
// does not count as running here and this session starts its own.
TEST_F(ProgramStartTest, ACopyInAnotherSessionDoesNotCountAsRunning) {
  const std::string ownRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
  const std::string otherRuntime = testsupport::makeTempDir("other-session");
  // The XDG rules want a runtime folder that only its owner can enter.
  fs::permissions(otherRuntime, fs::perms::owner_all, fs::perm_options::replace);
  const std::string name = fs::path(exe_).filename();
  setenv("XDG_RUNTIME_DIR", otherRuntime.c_str(), 1);
  pid_t other = 0;
  const bool ran = RunProgram(exe_, "", {"Helper_S", "0", "8000", log_}, &other);
  // The child has already inherited the other folder. The variable is put back before the ASSERT,
  // because a failed one leaves the test at once and later tests would run with the wrong folder.
  if (ownRuntime.empty())
    unsetenv("XDG_RUNTIME_DIR");
  else
    setenv("XDG_RUNTIME_DIR", ownRuntime.c_str(), 1);
  ASSERT_TRUE(ran);
  started_.push_back(other);
  // Without this wait the search below could find nothing merely because the other copy had not
  // come up yet.
  ASSERT_TRUE(logHas("ready")) << "said ready in its own session";
  EXPECT_EQ(FindProcessId(name), 0) << "the other session's copy was taken for this session's";

  bool already = true;
  pid_t pid = 0;
  // Both copies come from the same file and use the same mark, so the runtime folder is what tells
  // them apart.
  ASSERT_TRUE(StartProgram("Helper_S", exe_, "", {"Helper_S", "0", "8000", log_}, true, &already, &pid,
                           StartWait{150, 20}))
      << "the other session's copy never got ready here";
  started_.push_back(pid);
  EXPECT_FALSE(already);
  EXPECT_NE(pid, other);
  EXPECT_EQ(FindProcessId(name), pid);
  pid_t found = 0;
  EXPECT_TRUE(StartOrActivateProgram("Helper_S", exe_, "", {}, &found, false));
  EXPECT_EQ(found, pid) << "this session's copy";
}

TEST(ProgramVersions, CompareVersionTable) {
  struct Case {
    const char* a;
    const char* b;
    int maxParts;
    int expected;
  };
  // The result is the difference at the first part that differs, taken as numbers: 4.2 against
  // 4.10 gives 2 - 10 = -8. With maxParts 2 the third part is ignored, so 4.0.3 equals 4.0.1,
  // while 0 sets no limit. A part missing on one side does not count, so 4.1.2 equals 4.1.
  const Case cases[] = {
      {"4.1.2", "4.1", 0, 0}, {"4.2", "4.10", 0, -8}, {"4.0.3", "4.0.1", 2, 0},
      {"4.1.0", "4.0.9", 2, 1}, {"4.0.3", "4.0.1", 0, 2}, {"5", "4.9", 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareVersion(c.a, c.b, c.maxParts), c.expected) << c.a << " vs " << c.b << " max " << c.maxParts;
}

TEST(ProgramVersions, ServerVersionRecordedForThisUser) {
  RegistryKey key(kServerVersionKey);
  // Needs the value to be absent, which is why the tests that record one delete it at the end.
  EXPECT_FALSE(IsServerVersionMatch("4.0.3")) << "no server recorded";
  struct Case {
    const char* recorded;
    const char* own;
    bool match;
  };
  // The first two parts decide: 4.0.1 goes with 4.0.3, but 4.0.9 does not go with 4.1.0. The last
  // text would match by its parts and is refused for its 20 characters.
  const Case cases[] = {
      {"4.0.1", "4.0.3", true},
      {"4.0.9", "4.1.0", false},
      {"4.0.1.12345678901234", "4.0.3", false},  // longer than 19 characters
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(key.SetString(kServerVersionValue, c.recorded));
    EXPECT_EQ(IsServerVersionMatch(c.own), c.match) << c.recorded << " / " << c.own;
  }
  key.DeleteValue(kServerVersionValue);
}

// Without an argument the program's own product version is compared.
TEST(ProgramVersions, ServerVersionAgainstOwnProductVersion) {
  const std::string own = GetProductVersionText(3);
  ASSERT_FALSE(own.empty());
  RegistryKey key(kServerVersionKey);
  ASSERT_TRUE(key.SetString(kServerVersionValue, own));
  EXPECT_TRUE(IsServerVersionMatch()) << "recorded " << own;
  // atoi stops at the first dot, so an own version of 4.1.2 would give 5.0.0, a mismatch in the
  // first part.
  const std::string other = std::to_string(std::atoi(own.c_str()) + 1) + ".0.0";
  ASSERT_TRUE(key.SetString(kServerVersionValue, other));
  EXPECT_FALSE(IsServerVersionMatch()) << "recorded " << other << ", own " << own;
  key.DeleteValue(kServerVersionValue);
}

TEST(ProgramVersions, OutlineNumbers) {
  struct Case {
    const char* code;
    const char* next;
    const char* previous;
    const char* child;
  };
  // A sibling changes the last number by one, stopping at 1 on the way down, and ends in a dot:
  // 1.9 is followed by 1.10. and 1.1. stays as it is. A child appends "1." to the code as it
  // stands, so "3." gives 3.1. but "3" gives 31. instead. An empty code gives 1. in all three
  // columns.
  const Case cases[] = {
      {"1.2.", "1.3.", "1.1.", "1.2.1."}, {"3", "4.", "2.", "31."},      {"3.", "4.", "2.", "3.1."},
      {"9.", "10.", "8.", "9.1."},        {"1.9", "1.10.", "1.8.", "1.91."}, {"1.1.", "1.2.", "1.1.", "1.1.1."},
      {"1.", "2.", "1.", "1.1."},         {"", "1.", "1.", "1."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NextSiblingNumber(c.code), c.next) << c.code;
    EXPECT_EQ(PreviousSiblingNumber(c.code), c.previous) << c.code;
    EXPECT_EQ(FirstChildNumber(c.code), c.child) << c.code;
  }
}
