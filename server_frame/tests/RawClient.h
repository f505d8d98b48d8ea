// A plain TCP client of a server for tests: sends raw request frames and reads
// answers with a time limit on every wait. When the server runs in the test's
// own thread, a pump (processing its events) runs between short waits.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <string>

#include "ByteImage.h"

namespace testsupport {

inline std::string RequestFrame(const std::string& text, const std::string& block = std::string()) {
  return IntToBytes(static_cast<int>(8 + text.size() + block.size())) + IntToBytes(static_cast<int>(text.size())) +
         text + block;
}

class RawClient {
 public:
  explicit RawClient(int port, std::function<void()> pump = {}) : pump_(std::move(pump)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~RawClient() { Close(); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return connected_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // Tells the server nothing more comes; answers can still be read.
  void ShutdownWrite() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
  }
  // Sends all bytes, pumping while the connection takes no more; false when
  // it fails or does not take them within the time.
  bool Send(const std::string& bytes, int ms = 5000) { return SendSome(bytes, ms) == bytes.size(); }
  // Sends as much as the connection takes within the time; the bytes sent.
  std::size_t SendSome(const std::string& bytes, int ms = 5000) {
    std::size_t sent = 0;
    const auto end = Deadline(ms);
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
      if (!Wait(POLLOUT, end)) break;
    }
    return sent;
  }
  // Up to n bytes within the time; fewer when the peer closes or time runs out.
  std::string Read(std::size_t n, int ms = 5000) {
    std::string out;
    const auto end = Deadline(ms);
    while (out.size() < n) {
      if (!Wait(POLLIN, end)) break;
      char buf[65536];
      const ssize_t got = ::recv(fd_, buf, std::min(sizeof buf, n - out.size()), MSG_DONTWAIT);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        closed_ = true;
        break;
      }
      if (got > 0) out.append(buf, static_cast<std::size_t>(got));
    }
    return out;
  }
  // One answer: the header and the body it announces.
  std::string ReadAnswer(int ms = 5000) {
    std::string head = Read(32, ms);
    if (head.size() < 32) return head;
    return head + Read(static_cast<std::size_t>(BytesToInt(head, 28)), ms);
  }
  // True when the server closes the connection within the time (0: has
  // closed it).
  bool WaitClosed(int ms = 5000) {
    const auto end = Deadline(ms);
    while (!closed_ && Wait(POLLIN, end)) {
      char buf[4096];
      const ssize_t got = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) closed_ = true;
    }
    return closed_;
  }
  bool Closed() const { return closed_; }

 private:
  using Clock = std::chrono::steady_clock;
  static Clock::time_point Deadline(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }
  // Waits for the event until the deadline (a past one: looks once), in
  // short slices with the pump running between them when there is one.
  bool Wait(short events, Clock::time_point end) {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      pollfd p{fd_, events, 0};
      const int slice = left <= 0 ? 0 : pump_ ? static_cast<int>(std::min<long long>(left, 10)) : static_cast<int>(left);
      const int r = ::poll(&p, 1, slice);
      if (r > 0) return true;
      if ((r < 0 && errno != EINTR) || left <= 0) return false;
      if (pump_) pump_();
    }
  }

  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  std::function<void()> pump_;
};

}  // namespace testsupport
