/*
 * Talks to a server over one blocking loopback connection and sums up measured times. Frame builds
 * a request, and BlockingClient sends it and collects the answer before the next one may go out. A
 * failed connect does not throw but shows in Ok, which is to be asked before Exchange.
 */
#include "BenchClient.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "ByteImage.h"

namespace bench {

using Clock = std::chrono::steady_clock;

std::string Frame(const std::string& text, const std::string& block) {
  // The first number counts the whole frame, the 8 bytes of the two numbers included: a text of 9
  // bytes and a block of 5 give 22, then 9.
  return IntToBytes(static_cast<int>(8 + text.size() + block.size())) + IntToBytes(static_cast<int>(text.size())) +
         text + block;
}

BlockingClient::BlockingClient(int port) {
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  timeval limit{30, 0};
  ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  // Without this a small frame could be held back for a while, and the wait would count in the
  // time.
  int one = 1;
  ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const auto start = Clock::now();
  m_ok = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  m_connectMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

BlockingClient::~BlockingClient() { ::close(m_fd); }

bool BlockingClient::Exchange(const std::string& frame, std::string* answer) {
  if (::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) return false;
  m_buffer.clear();
  std::size_t want = 32;
  char chunk[65536];
  while (m_buffer.size() < want) {
    const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, 0);
    if (got <= 0) return false;
    m_buffer.append(chunk, static_cast<std::size_t>(got));
    // The header's 32 bytes hold the body's length at offset 28: a length of 100 raises want to
    // 132.
    if (want == 32 && m_buffer.size() >= 32) want = 32 + static_cast<std::size_t>(BytesToInt(m_buffer, 28));
  }
  // One request at a time: nothing but this answer can have come.
  if (answer) *answer = m_buffer;
  return m_buffer.compare(0, 2, "OK") == 0;
}

std::vector<double> MsPerCall(const std::vector<std::function<void()>>& calls, double seconds) {
  // First calls warm the caches and say how many calls make a batch.
  std::vector<int> perBatch;
  for (const auto& call : calls) {
    const auto start = Clock::now();
    for (int i = 0; i < 3; ++i) call();
    const double each = std::chrono::duration<double>(Clock::now() - start).count() / 3;
    // A call of 1 ms gets batches of 20, one of 50 ms batches of 1; the floor of 1e-7 s bounds the
    // batch of a call too short to measure.
    perBatch.push_back(std::max(1, static_cast<int>(0.02 / std::max(each, 1e-7))));
  }
  std::vector<std::vector<double>> means(calls.size());
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  // At least three rounds are run even when the time is up sooner. The list of calls must not be
  // empty, as means[0] is read.
  while (Clock::now() < end || means[0].size() < 3) {
    for (std::size_t c = 0; c < calls.size(); ++c) {
      const auto start = Clock::now();
      for (int i = 0; i < perBatch[c]; ++i) calls[c]();
      means[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count() / perBatch[c]);
    }
  }
  std::vector<double> medians;
  for (auto& m : means) {
    std::sort(m.begin(), m.end());
    medians.push_back(m[m.size() / 2]);
  }
  return medians;
}

double Percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  // Rounds to the nearest index: for 101 values and q = 0.9, 90.5 is cut to 90.
  const auto at = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

}  // namespace bench
