// Load for the servers' timing programs: clients on their own threads with
// plain blocking sockets sending request frames for a while, the same work
// run in one process, and the figures of a run (requests per second, median
// and 99th percentile).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ByteImage.h"

namespace serverload {

using Clock = std::chrono::steady_clock;

class BlockingClient {
 public:
  explicit BlockingClient(int port) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval tv{30, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_ok = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~BlockingClient() { ::close(m_fd); }
  BlockingClient(const BlockingClient&) = delete;
  BlockingClient& operator=(const BlockingClient&) = delete;
  bool Ok() const { return m_ok; }
  // Sends the frame and reads the whole answer; false on any failure or NG.
  bool Exchange(const std::string& frame) {
    if (::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) return false;
    std::string head;
    if (!ReadN(32, head)) return false;
    std::string body;
    if (!ReadN(static_cast<std::size_t>(BytesToInt(head, 28)), body)) return false;
    return head.compare(0, 2, "OK") == 0;
  }

 private:
  bool ReadN(std::size_t n, std::string& out) {
    out.resize(n);
    std::size_t got = 0;
    while (got < n) {
      const ssize_t r = ::recv(m_fd, out.data() + got, n - got, 0);
      if (r <= 0) return false;
      got += static_cast<std::size_t>(r);
    }
    return true;
  }
  int m_fd = -1;
  bool m_ok = false;
};

inline std::string Frame(const std::string& text, const std::string& block = std::string()) {
  return IntToBytes(static_cast<int>(8 + text.size() + block.size())) + IntToBytes(static_cast<int>(text.size())) +
         text + block;
}

struct Stats {
  double perSecond = 0;
  double medianMs = 0;
  double p99Ms = 0;
  long failures = 0;
};

inline Stats Summarise(std::vector<double>& latencies, double seconds, long failures) {
  Stats s;
  s.failures = failures;
  if (latencies.empty()) return s;
  std::sort(latencies.begin(), latencies.end());
  s.perSecond = static_cast<double>(latencies.size()) / seconds;
  s.medianMs = latencies[latencies.size() / 2];
  s.p99Ms = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
  return s;
}

inline void Print(const char* where, const char* what, int clients, const Stats& s) {
  std::printf("%-10s %-17s clients %2d: %9.0f req/s  median %7.3f ms  p99 %7.3f ms%s\n", where, what, clients,
              s.perSecond, s.medianMs, s.p99Ms, s.failures ? "  (failures!)" : "");
  std::fflush(stdout);
}

// Runs the steps one after another for the time; a step gives false when it failed.
inline Stats RunInProcess(const std::function<bool(std::mt19937&)>& step, double seconds) {
  std::mt19937 rng(7);
  std::vector<double> latencies;
  long failures = 0;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  const auto start = Clock::now();
  while (Clock::now() < end) {
    const auto t0 = Clock::now();
    const bool ok = step(rng);
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (!ok) ++failures;
  }
  return Summarise(latencies, std::chrono::duration<double>(Clock::now() - start).count(), failures);
}

// The clients send the frames nextFrame makes (each client with its own
// random numbers) for the time, each waiting for its answer.
inline Stats RunClients(int port, int clients, double seconds,
                        const std::function<std::string(std::mt19937&)>& nextFrame) {
  std::vector<std::vector<double>> perThread(static_cast<std::size_t>(clients));
  std::atomic<long> failures{0};
  std::vector<std::thread> threads;
  // Every client connects before the clock starts: a burst of connects beyond
  // the listen backlog waits for SYN retries, which is not what a request costs.
  std::latch connected(clients + 1);
  std::atomic<bool> go{false};
  Clock::time_point end;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      BlockingClient client(port);
      connected.count_down();
      while (!go.load()) std::this_thread::yield();
      if (!client.Ok()) {
        ++failures;
        return;
      }
      std::mt19937 rng(static_cast<unsigned>(11 + c));
      std::vector<double>& mine = perThread[static_cast<std::size_t>(c)];
      while (Clock::now() < end) {
        const std::string frame = nextFrame(rng);
        const auto t0 = Clock::now();
        if (!client.Exchange(frame)) {
          ++failures;
          return;
        }
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
    });
  }
  connected.arrive_and_wait();
  const auto start = Clock::now();
  end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  go.store(true);
  for (std::thread& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (auto& v : perThread) all.insert(all.end(), v.begin(), v.end());
  return Summarise(all, elapsed, failures.load());
}

}  // namespace serverload
