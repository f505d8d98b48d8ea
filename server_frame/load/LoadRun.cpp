/*
 * Puts a server under load from many client threads, or repeats a step in this process, and
 * reduces the measured times to figures. In RunClients each thread owns one session; two latches
 * and two flags line up the connects, the start and the end of the requests. The sessions are read
 * only after the threads are joined, which is why they need no lock.
 */
#include "LoadRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <thread>

#include "LoadClient.h"

namespace serverload {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class ClientSession : public LoadSession {
 public:
  ClientSession(int port, unsigned seed) : LoadSession(seed), m_client(port), m_failed(!m_client.Ok()) {}

  bool Send(const std::string& frame, std::string* answer) override {
    // A failure is final: later sends return at once, and the client's thread leaves its loop
    // after the current step.
    if (m_failed) return false;
    const auto start = Clock::now();
    m_failed = !m_client.Exchange(frame, answer);
    // Only answered requests are timed, so the request count of a client run leaves failures out.
    if (!m_failed) latencies.push_back(MsSince(start));
    return !m_failed;
  }
  bool Failed() const { return m_failed; }
  double ConnectMs() const { return m_client.ConnectMs(); }

  std::vector<double> latencies;

 private:
  BlockingClient m_client;
  // Declared after m_client, because its initial value is read from the connected client.
  bool m_failed;
};

LoadFigures Summarise(std::vector<double>& latencies, double seconds, long failures) {
  LoadFigures f;
  // Sorts the caller's vector in place; Percentile and the maximum below rely on ascending order.
  std::sort(latencies.begin(), latencies.end());
  f.requests = static_cast<long>(latencies.size());
  f.failures = failures;
  f.seconds = seconds;
  f.p50Ms = Percentile(latencies, 0.50);
  f.p99Ms = Percentile(latencies, 0.99);
  f.maxMs = latencies.empty() ? 0 : latencies.back();
  return f;
}

}  // namespace

LoadFigures RunClients(int port, int clients, double seconds, const LoadStep& step) {
  // Sized before the threads start, so each thread fills its own slot and the vector never moves.
  std::vector<std::unique_ptr<ClientSession>> sessions(static_cast<std::size_t>(clients));
  // The extra place in both latches is for this thread, which takes part in each wait.
  std::latch ready(clients + 1);
  std::latch connected(clients + 1);
  std::atomic<bool> go{false}, stop{false};
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      ready.arrive_and_wait();  // every client connects at the same moment
      auto& mine = sessions[static_cast<std::size_t>(c)];
      // Fixed seeds, 101 for the first client and 102 for the next, give each client the same
      // random numbers in every run.
      mine = std::make_unique<ClientSession>(port, static_cast<unsigned>(101 + c));
      connected.count_down();
      // A burst of connects beyond the listen backlog waits for SYN
      // retries, which is not what a request costs: requests start after.
      while (!go.load()) std::this_thread::yield();
      while (!stop.load() && !mine->Failed()) step(*mine);
    });
  }
  ready.arrive_and_wait();
  connected.arrive_and_wait();
  const auto start = Clock::now();
  go = true;
  std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(seconds)));
  stop = true;
  // A step under way at the stop is finished first, so the joins can take longer than the given
  // time.
  for (std::thread& t : threads) t.join();

  std::vector<double> latencies;
  long failures = 0;
  double longestConnect = 0;
  int slowConnects = 0;
  for (const auto& s : sessions) {
    if (s->Failed()) ++failures;
    latencies.insert(latencies.end(), s->latencies.begin(), s->latencies.end());
    longestConnect = std::max(longestConnect, s->ConnectMs());
    if (s->ConnectMs() > 1000) ++slowConnects;
  }
  // The time is taken after the joins, so requests that ended after the stop count in both the
  // number and the seconds.
  LoadFigures f = Summarise(latencies, std::chrono::duration<double>(Clock::now() - start).count(), failures);
  f.longestConnectMs = longestConnect;
  f.slowConnects = slowConnects;
  return f;
}

LoadFigures RunInProcess(const std::function<bool(std::mt19937&)>& step, double seconds) {
  std::mt19937 random(7);
  std::vector<double> latencies;
  long failures = 0;
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (Clock::now() < end) {
    const auto t0 = Clock::now();
    if (!step(random)) ++failures;
    // Unlike in a client run, a failed step is timed too and counts among the requests.
    latencies.push_back(MsSince(t0));
  }
  return Summarise(latencies, std::chrono::duration<double>(Clock::now() - start).count(), failures);
}

double Percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  // Adding 0.5 rounds to the nearest index: for 10 values, q = 0.99 gives 8.91 + 0.5 = 9.41, so
  // index 9, the largest, and q = 0.5 gives index 5.
  const auto at = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

}  // namespace serverload
