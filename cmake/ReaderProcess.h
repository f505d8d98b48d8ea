// Screen-reader stand-ins for tests: a process that passes for a running
// screen reader, and the machine-wide turn that tests starting such
// processes take. For test programs that link the platform library.
#pragma once

#include "ProcessList.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

// Screen readers are found by process name across the whole machine, so
// test programs that start reader processes take turns through one lock.
class MachineLock {
 public:
  MachineLock() {
    using namespace std::chrono_literals;
    m_fd = open("/tmp/orlo-voice-reader-processes.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    const auto start = std::chrono::steady_clock::now();
    while (m_fd >= 0 && flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      if (std::chrono::steady_clock::now() - start > 110s) {  // under the tests' own 120 s limit
        close(m_fd);
        m_fd = -1;
        return;
      }
      std::this_thread::sleep_for(20ms);
    }
  }
  ~MachineLock() {
    if (m_fd >= 0) close(m_fd);
  }
  MachineLock(const MachineLock&) = delete;
  MachineLock& operator=(const MachineLock&) = delete;
  bool held() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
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
