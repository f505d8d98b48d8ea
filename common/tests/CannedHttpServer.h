// A tiny HTTP server on 127.0.0.1 for the download tests.
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

// A tiny HTTP server on 127.0.0.1 that answers each path with a canned
// response, then closes the connection.
class CannedServer {
 public:
  // The address leaves the port at 0, so the system picks a free one and getsockname reads it
  // back. The thread starts last, once fd_ and port_ are set. When a call fails, port_ stays 0 and
  // no thread runs.
  explicit CannedServer(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  // The thread is joined before the socket is closed, so run does not poll a closed descriptor. It
  // is not joinable when the constructor returned early.
  ~CannedServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Raw requests in order of arrival, each added before its answer is written, so a test that has
  // its answer finds the request here.
  std::vector<std::string> requests;

 private:
  void run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 50 ms limit lets an idle server notice stop_ soon.
      if (::poll(&p, 1, 50) != 1) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      std::string req;
      char buf[1024];
      // Reads up to the blank line that ends the headers and does not wait for a body. A client
      // that closes or stays silent for 2 seconds ends the loop, and whatever came is still
      // recorded and answered.
      while (req.find("\r\n\r\n") == std::string::npos) {
        pollfd q{c, POLLIN, 0};
        if (::poll(&q, 1, 2000) != 1) break;
        const ssize_t n = ::read(c, buf, sizeof buf);
        if (n <= 0) break;
        req.append(buf, static_cast<std::size_t>(n));
      }
      requests.push_back(req);
      const auto sp1 = req.find(' ');
      const auto sp2 = req.find(' ', sp1 + 1);
      // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the two characters from
      // index 4. Without a space it is empty.
      const std::string path = sp1 == std::string::npos ? "" : req.substr(sp1 + 1, sp2 - sp1 - 1);
      const auto it = answers_.find(path);
      const std::string answer =
          it != answers_.end() ? it->second : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
      (void)!::write(c, answer.data(), answer.size());
      ::shutdown(c, SHUT_RDWR);
      ::close(c);
    }
  }

  // Request path to the complete raw response, status line and headers included.
  std::map<std::string, std::string> answers_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

inline std::string ok(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Download tests talk to the canned server directly, never through a proxy.
inline void UnsetProxies() {
  for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    ::unsetenv(v);
}

}  // namespace testsupport
