// A forked child process for tests of what crosses process boundaries: the
// child reports through a pipe, and is killed when the object goes.
#pragma once

#include <chrono>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

inline long msSince(std::chrono::steady_clock::time_point t0) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
}

class ForkedChild {
 public:
  // Runs body(fd) in the child; fd is the writing end of the report pipe.
  template <class Body>
  explicit ForkedChild(Body body) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      body(fds[1]);
      ::_exit(0);
    }
    ::close(fds[1]);
    readFd_ = fds[0];
  }
  ~ForkedChild() {
    Kill();
    if (readFd_ >= 0) ::close(readFd_);
  }
  ForkedChild(const ForkedChild&) = delete;
  ForkedChild& operator=(const ForkedChild&) = delete;

  // The next byte the child sent, or -1 after timeoutMs.
  int Next(int timeoutMs = 5000) {
    pollfd p{readFd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1) return -1;
    char c = 0;
    return ::read(readFd_, &c, 1) == 1 ? static_cast<unsigned char>(c) : -1;
  }
  // Reads one report line; "" after timeoutMs.
  std::string NextLine(int timeoutMs = 5000) {
    std::string line;
    const auto t0 = std::chrono::steady_clock::now();
    for (;;) {
      const long left = timeoutMs - msSince(t0);
      pollfd p{readFd_, POLLIN, 0};
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) != 1) return std::string();
      char c = 0;
      if (::read(readFd_, &c, 1) != 1) return std::string();
      if (c == '\n') return line;
      line += c;
    }
  }
  void Kill() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
  int readFd_ = -1;
};

}  // namespace testsupport
