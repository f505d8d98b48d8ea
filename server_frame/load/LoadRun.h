// Load for the servers' timing programs: many clients on their own threads,
// each sending requests back to back for a while, or the same work run in
// one process; and the figures of a run.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace serverload {

struct LoadFigures {
  long requests = 0;
  long failures = 0;
  double seconds = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  double maxMs = 0;
  double longestConnectMs = 0;
  int slowConnects = 0;  // connects that took over a second
  double PerSecond() const { return seconds > 0 ? static_cast<double>(requests) / seconds : 0; }
};

// One client of a run: its connection, its own random numbers and the
// latency of every answer.
class LoadSession {
 public:
  virtual ~LoadSession() = default;
  // Sends the frame and waits for the answer (kept in *answer when given);
  // false on a failure, which ends the client's run.
  virtual bool Send(const std::string& frame, std::string* answer = nullptr) = 0;
  std::mt19937& Random() { return m_random; }

 protected:
  explicit LoadSession(unsigned seed) : m_random(seed) {}

 private:
  std::mt19937 m_random;
};

// One step of a client: one request or a few that belong together.
using LoadStep = std::function<void(LoadSession&)>;

// The clients connect at the same moment; once all are connected each runs
// its steps for the given seconds.
LoadFigures RunClients(int port, int clients, double seconds, const LoadStep& step);
// Runs the step (true when it worked) in this process for the given seconds.
LoadFigures RunInProcess(const std::function<bool(std::mt19937&)>& step, double seconds);

// The value below which the share q (0 to 1) of the sorted values lies.
double Percentile(const std::vector<double>& sorted, double q);

}  // namespace serverload
