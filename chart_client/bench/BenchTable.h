// The timing program's table: each figure with the client's time, the time
// of the server requests it needs (its limit) and the ratio, or for a key
// its time against the key goal.
#pragma once

#include <chrono>
#include <vector>

namespace clientbench {

using Clock = std::chrono::steady_clock;

// A key is answered within this, whatever the server's size.
constexpr double kKeyGoalMs = 50;
// A whole operation takes at most this multiple of its server time.
constexpr double kOperationGoal = 1.5;

double MsSince(Clock::time_point start);
// The memory goal of the client, its resident set as ps shows it.
constexpr double kMemoryGoalMb = 200;

// The resident set of this process in MB, as ps shows it.
double ResidentMb();
// Whether every figure printed so far met its goal.
bool AllMet();
// The p-th percentile (0-100) of the times; 0 for none.
double Percentile(std::vector<double> ms, double p);

void PrintHeader();
// A whole operation: its time against the server time it needs.
void PrintOperation(const char* what, double ms, double limitMs, const char* limit);
// A key: its time against the key goal, its requests' time beside it.
void PrintKey(const char* what, double ms, double requestMs, const char* limit);
// The client's memory against the memory goal.
void PrintMemory(const char* what, double mb);
// A note under the table.
void PrintNote(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace clientbench
