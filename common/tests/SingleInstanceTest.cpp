#include "ZvCommandLineInfo.h"
#include "ZvSingleProccess.h"

#include "KnownFolders.h"
#include "ProgramStart.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QLocalServer>

#include <gtest/gtest.h>

#include <chrono>
#include <cctype>
#include <csignal>
#include <cstring>
#include <future>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

TEST(CommandLineInfo, RemembersTheNameAfterL) {
  struct Case { std::vector<std::string> args; const char* name; int count; };
  const std::vector<Case> cases = {
      {{"Dovra4", "/L", "Zezidiru"}, "Zezidiru", 2},
      {{"Dovra4", "-L", "Lirka"}, "Lirka", 2},
      {{"Dovra4", "/l", "Zezidiru"}, "", 2},
      {{"Dovra4", "/L"}, "", 1},
      {{"Dovra4", "/L", "A", "/X", "B"}, "A", 4},
      {{"Dovra4", "/L", "A", "/L", "B"}, "B", 4},
      {{"Dovra4", "A", "/L"}, "", 2},
      {{"Dovra4", "/LX", "A"}, "", 2},
      {{"Dovra4"}, "", 0},
  };
  for (const auto& c : cases) {
    CZvCommandLineInfo info;
    info.ParseCommandLine(c.args);
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(info.LinkName(), c.name) << line;
    EXPECT_EQ(info.ParamCount(), c.count) << line;
  }
}

// Runs the helper program and waits for what it notes.
class SingleInstance : public ::testing::Test {
 protected:
  void TearDown() override {
    for (pid_t pid : started_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }

  pid_t spawn(const std::string& result, int runMs, int markDelayMs, int waitLimitMs = 10000) {
    const std::string exe = ExecutableFolder() + "/single_instance_helper";
    std::vector<std::string> args = {exe, result, std::to_string(runMs), std::to_string(markDelayMs),
                                     std::to_string(waitLimitMs)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 0;
    started_.push_back(pid);
    return pid;
  }

  // The exit code, or none when the process has not ended in time.
  std::optional<int> waitExit(pid_t pid, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        std::erase(started_, pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

  static bool waitForNote(const std::string& file, const std::string& note, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      if (testsupport::readFile(file).find(note + "\n") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  static bool alive(pid_t pid) { return ::kill(pid, 0) == 0; }

  std::vector<pid_t> started_;
};

TEST_F(SingleInstance, SecondStartHandsOverAndEnds) {
  const std::string dir = testsupport::makeTempDir("single");
  const pid_t first = spawn(dir + "/first", 20000, 0);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(waitForNote(dir + "/first", "ready"));

  const pid_t second = spawn(dir + "/second", 20000, 0);
  EXPECT_EQ(waitExit(second, 15000), 3);
  EXPECT_EQ(testsupport::readFile(dir + "/second"), "handed-over\n");
  EXPECT_TRUE(waitForNote(dir + "/first", "raised"));
  EXPECT_TRUE(alive(first));
}

TEST_F(SingleInstance, FirstInstanceStillStartingIsNeverEnded) {
  const std::string dir = testsupport::makeTempDir("single");
  const pid_t first = spawn(dir + "/first", 20000, 1500);
  ASSERT_TRUE(waitForNote(dir + "/first", "started"));

  // Asks while the first has no window yet: it waits for it instead of ending it.
  const pid_t second = spawn(dir + "/second", 20000, 0);
  EXPECT_EQ(waitExit(second, 15000), 3);
  EXPECT_TRUE(waitForNote(dir + "/first", "raised"));
  EXPECT_TRUE(alive(first));
}

TEST_F(SingleInstance, SilentFirstInstanceIsLeftAloneAndTheNewStartEnds) {
  const std::string dir2 = testsupport::makeTempDir("single");
  const pid_t slow = spawn(dir2 + "/first", 20000, 30000);
  ASSERT_TRUE(waitForNote(dir2 + "/first", "started"));
  const pid_t third = spawn(dir2 + "/third", 20000, 0, 500);
  EXPECT_EQ(waitExit(third, 15000), 3);
  EXPECT_TRUE(alive(slow));
}

TEST_F(SingleInstance, StaleLockOfAKilledProcessIsTakenOver) {
  const std::string dir = testsupport::makeTempDir("single");
  const pid_t first = spawn(dir + "/first", 20000, 0);
  ASSERT_TRUE(waitForNote(dir + "/first", "ready"));
  ::kill(first, SIGKILL);
  ASSERT_TRUE(waitExit(first, 10000).has_value());

  // Its lock file and socket file are left behind.
  const pid_t next = spawn(dir + "/next", 300, 0);
  EXPECT_EQ(waitExit(next, 15000), 0);
  EXPECT_EQ(testsupport::readFile(dir + "/next"), "started\nready\n");
}

TEST_F(SingleInstance, HolderThatEndsWhileAskedIsTakenOver) {
  const std::string dir = testsupport::makeTempDir("single");
  // The first never marks itself and ends after a second.
  const pid_t first = spawn(dir + "/first", 0, 1000);
  ASSERT_TRUE(waitForNote(dir + "/first", "started"));
  ::kill(first, SIGKILL);
  waitExit(first, 5000);
  const pid_t next = spawn(dir + "/next", 300, 0);
  EXPECT_EQ(waitExit(next, 15000), 0);
  EXPECT_NE(testsupport::readFile(dir + "/next").find("ready\n"), std::string::npos);
}

TEST(SingleInstanceInProcess, OnlyOneHolderPerName) {
  CZvSingleProccess a;
  EXPECT_FALSE(a.Check("名前", "Prog.exe", "x"));
  EXPECT_EQ(a.MutexName(), "_MUTEX_名前_Prog.exe_x");
  EXPECT_EQ(a.MarkName(), "名前_x");
  CZvSingleProccess b;
  EXPECT_TRUE(b.Check("名前", "Prog.exe", "x"));
  CZvSingleProccess c;
  EXPECT_FALSE(c.Check("名前", "Prog.exe", "y"));
  a.CloseMutex();
  // b still has its own handle; a fresh start now gets the lock.
  CZvSingleProccess d;
  EXPECT_FALSE(d.Check("名前", "Prog.exe", "x"));
}

// A socket file nobody listens on, as a killed program leaves it.
bool leaveDeadSocket(const std::string& path) {
  sockaddr_un addr{};
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

TEST(SingleInstanceInProcess, MarkClearsADeadSocketButNeverTakesALiveOne) {
  if (!QCoreApplication::instance()) GTEST_SKIP() << "no Qt application in this test program";
  // Not the lock holder: a socket left by a dead program is still cleared.
  CZvSingleProccess first;
  ASSERT_FALSE(first.CheckMutexName("死んだ印-" + std::to_string(::getpid())));
  first.CloseMutex();
  ASSERT_TRUE(leaveDeadSocket(first.SocketPath()));
  bool raised = false;
  ASSERT_TRUE(first.Mark([&raised] { raised = true; })) << "a socket nobody listens on";
  auto asked = std::async(std::launch::async, [&first] { return AskProgramToRaise(first.MarkName()); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (asked.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
         std::chrono::steady_clock::now() < deadline)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(asked.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(asked.get());
  EXPECT_TRUE(raised);

  // A live program under the mark keeps it.
  CZvSingleProccess second;
  ASSERT_FALSE(second.CheckMutexName("生きた印-" + std::to_string(::getpid())));
  std::unique_ptr<QLocalServer> live = SayProgramReady(second.MarkName());
  ASSERT_NE(live, nullptr);
  EXPECT_FALSE(second.Mark({})) << "another program listens under the mark";
  EXPECT_EQ(SayProgramReady(second.MarkName()), nullptr);
  EXPECT_TRUE(live->isListening());
}

TEST_F(SingleInstance, KillsOnlyTheExactExecutableName) {
  // A program of a name no other test uses: a copy of sleep.
  const std::string name = "orlo-kill-" + std::to_string(::getpid());
  const std::string exe = testsupport::makeTempDir("kill") + "/" + name;
  ASSERT_TRUE(testsupport::writeFile(exe, testsupport::readFile("/bin/sleep")));
  ::chmod(exe.c_str(), 0755);
  std::string a0 = exe, a1 = "30";
  char* argv[] = {a0.data(), a1.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ), 0);
  started_.push_back(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  CZvSingleProccess p;
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_FALSE(p.KillOtherProcess(upper + ".exe"));
  EXPECT_FALSE(p.KillOtherProcess(name + "x"));
  EXPECT_TRUE(alive(pid));
  EXPECT_TRUE(p.KillOtherProcess(name + ".exe"));
  EXPECT_EQ(waitExit(pid, 5000), -SIGTERM);
}

}  // namespace
