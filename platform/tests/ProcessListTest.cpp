#include "ProcessList.h"

#include "KnownFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A sleeping process whose first argument is `name` (its own file name
// stays "sleep"); ended and reaped when the object goes.
class NamedSleeper {
 public:
  // With runtimeDir, its XDG_RUNTIME_DIR is that instead of ours ("-": unset).
  explicit NamedSleeper(const std::string& name, const std::string* runtimeDir = nullptr) {
    std::string arg0 = name;
    std::string seconds = "30";
    char* argv[] = {arg0.data(), seconds.data(), nullptr};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string_view(*e).rfind("XDG_RUNTIME_DIR=", 0) != 0 || !runtimeDir) env.emplace_back(*e);
    if (runtimeDir && *runtimeDir != "-") env.push_back("XDG_RUNTIME_DIR=" + *runtimeDir);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (::posix_spawn(&m_pid, "/bin/sleep", nullptr, nullptr, argv, envp.data()) != 0) m_pid = 0;
  }
  pid_t Pid() const { return m_pid; }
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

// Until the process runs with that first argument: its arguments and
// environment are the new program's only then.
bool Runs(pid_t pid, const std::string& arg0) {
  for (int i = 0; i < 250; ++i) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string first;
    if (std::getline(in, first, '\0') && first == arg0) return true;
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

// A process of this user counts as of this session only when it works in the
// same runtime folder, where the session's links and marks live.
TEST(ProcessList, ASessionIsTheRuntimeFolderAProcessWorksIn) {
  const std::string own = RuntimeFolder();
  ASSERT_FALSE(own.empty());
  char other[] = "/tmp/orlo-session-XXXXXX";
  ASSERT_NE(::mkdtemp(other), nullptr);
  const struct Case {
    const char* what;
    std::string runtimeDir;
    bool inSession;
  } cases[] = {
      {"our runtime folder", own, true},
      {"our runtime folder with a trailing slash", own + "/", true},
      {"another session's runtime folder", other, false},
      {"none, where ours is set", "-", own == RuntimeFolderOf("", ::geteuid())},
  };
  for (const Case& c : cases) {
    NamedSleeper sleeper("orlo-session-probe", &c.runtimeDir);
    ASSERT_TRUE(sleeper.Started()) << c.what;
    ProcessInfo info;
    info.pid = sleeper.Pid();
    info.uid = ::getuid();
    // The environment is the new program's once it runs.
    ASSERT_TRUE(Runs(info.pid, "orlo-session-probe")) << c.what;
    EXPECT_EQ(IsInThisSession(info), c.inSession) << c.what;
    info.uid = ::getuid() + 1;
    EXPECT_FALSE(IsInThisSession(info)) << c.what << ": another user's";
  }
  ::rmdir(other);
}
