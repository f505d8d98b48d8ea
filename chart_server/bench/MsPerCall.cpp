/*
 * Tries each call briefly to fix its batch size, then goes round all of them until the time is up
 * and returns the medians in the order of calls.
 */
#include "MsPerCall.h"

#include <algorithm>
#include <chrono>

namespace bench {

using Clock = std::chrono::steady_clock;

std::vector<double> MsPerCall(const std::vector<std::function<void()>>& calls, double seconds) {
  // First calls warm the caches and say how many calls make a batch.
  std::vector<int> perBatch;
  for (const auto& call : calls) {
    const auto start = Clock::now();
    for (int i = 0; i < 3; ++i) call();
    const double each = std::chrono::duration<double>(Clock::now() - start).count() / 3;
    // A 0.1 ms call gets batches of 200, a 50 ms call batches of 1; the floor of 1e-7 s prevents a
    // division by zero.
    perBatch.push_back(std::max(1, static_cast<int>(0.02 / std::max(each, 1e-7))));
  }
  std::vector<std::vector<double>> means(calls.size());
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  // Slow calls still get three rounds; calls must not be empty, as means[0] is read.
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

}  // namespace bench
