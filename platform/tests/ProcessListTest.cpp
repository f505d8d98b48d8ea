#include "ProcessList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A sleeping process whose first argument is `name` (its own file name
// stays "sleep"); ended and reaped when the object goes.
class NamedSleeper {
 public:
  explicit NamedSleeper(const std::string& name) {
    std::string arg0 = name;
    std::string seconds = "30";
    char* argv[] = {arg0.data(), seconds.data(), nullptr};
    if (::posix_spawn(&m_pid, "/bin/sleep", nullptr, nullptr, argv, environ) != 0) m_pid = 0;
  }
  ~NamedSleeper() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
  }
  NamedSleeper(const NamedSleeper&) = delete;
  NamedSleeper& operator=(const NamedSleeper&) = delete;
  bool Started() const { return m_pid > 0; }

 private:
  pid_t m_pid = 0;
};

// Until the process shows (the spawn returns before the new program runs).
bool Shows(const std::string& name) {
  for (int i = 0; i < 250; ++i) {
    if (IsProcessRunning(name, ::getuid())) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

}  // namespace

TEST(ProcessList, AProcessIsFoundByItsFirstArgumentAndASnapshotAnswersFromItsOwnReading) {
  const std::string name = "orlo-probe-" + std::to_string(::getpid());
  EXPECT_FALSE(IsProcessRunning(name, ::getuid()));
  {
    const ProcessSnapshot before;
    NamedSleeper sleeper(name);
    ASSERT_TRUE(sleeper.Started());
    // Outside this thread's snapshot the new process is seen...
    std::thread other([&] { EXPECT_TRUE(Shows(name)); });
    other.join();
    // ...inside it, the processes are those it read.
    EXPECT_FALSE(IsProcessRunning(name, ::getuid()));
    EXPECT_FALSE(IsProcessRunning(name));
    {
      const ProcessSnapshot now;
      EXPECT_TRUE(IsProcessRunning(name, ::getuid())) << "a nested snapshot reads anew";
    }
    EXPECT_FALSE(IsProcessRunning(name)) << "the outer snapshot answers again";
  }
  EXPECT_FALSE(IsProcessRunning(name)) << "ended with its sleeper";
}
