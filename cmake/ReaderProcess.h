// Screen-reader stand-ins for tests: a process that passes for a running
// screen reader, and the scope that keeps it to the test that started it.
// For test programs that link the platform library.
#pragma once

#include "ProcessList.h"

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

// Screen readers are found by process name across the whole machine. A test
// gives itself a reader scope, which the programs and the stand-in readers it
// starts inherit: the voice library then counts only processes of the same
// scope, so tests running side by side never see each other's readers.
class ReaderScope {
 public:
  ReaderScope() {
    const char* scope = getenv("ORLO_READER_SCOPE");
    if (!scope || !*scope) setenv("ORLO_READER_SCOPE", ("test-" + std::to_string(getpid())).c_str(), 1);
  }
  ReaderScope(const ReaderScope&) = delete;
  ReaderScope& operator=(const ReaderScope&) = delete;
};

// A copy of sleep running under a screen reader's executable name; killed
// when the object goes.
class ReaderProcess {
 public:
  ReaderProcess(const std::string& folder, const std::string& name) : m_name(name) {
    using namespace std::chrono_literals;
    namespace fs = std::filesystem;
    const std::string path = folder + "/" + name;
    fs::copy_file("/bin/sleep", path, fs::copy_options::overwrite_existing);
    fs::permissions(path, fs::perms::owner_all);
    m_pid = fork();
    if (m_pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
      execl(path.c_str(), name.c_str(), "60", static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto start = std::chrono::steady_clock::now();
    while (!IsProcessRunning(name) && std::chrono::steady_clock::now() - start < 5s)
      std::this_thread::sleep_for(10ms);
  }
  ~ReaderProcess() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  ReaderProcess(const ReaderProcess&) = delete;
  ReaderProcess& operator=(const ReaderProcess&) = delete;
  bool running() const { return m_pid > 0 && IsProcessRunning(m_name); }

 private:
  std::string m_name;
  pid_t m_pid = -1;
};

}  // namespace testsupport
