/*
 * Takes times and memory readings, and prints them as table rows judged against the goals. Each
 * row with a goal passes through Verdict, which clears one flag for the whole process on a miss;
 * nothing sets it again, so AllMet stays false from the first miss on. Rows and notes are flushed
 * at once, so they appear during a long run even through a pipe.
 */
#include "BenchTable.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <string>

namespace clientbench {

double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // The line gives the size in kB after its label of six characters; stod skips the blanks and
  // stops at the unit. Without such a line the result is -1, which PrintMemory counts as a miss.
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

namespace {
bool g_allMet = true;

const char* Verdict(bool met) {
  if (!met) g_allMet = false;
  return met ? "ok" : "MISS";
}
}  // namespace

bool AllMet() { return g_allMet; }

double Percentile(std::vector<double> ms, double p) {
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  // Nearest rank: p 99 of 200 times gives rank 198, so index 197 of the sorted times. p 0 gives
  // rank 0, which is taken as the first.
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(ms.size())));
  return ms[std::min(ms.size() - 1, rank == 0 ? 0 : rank - 1)];
}

void PrintHeader() {
  std::printf("  %-44s %10s %10s %7s  %-8s %s\n", "figure", "ms", "limit ms", "ratio", "goal", "limit");
}

void PrintOperation(const char* what, double ms, double limitMs, const char* limit) {
  // 150 ms against a limit of 100 ms gives 1.50 and just meets the goal. A limit of 0 prints the
  // ratio 0 but is a miss, as there is nothing to measure against.
  const double ratio = limitMs > 0 ? ms / limitMs : 0;
  std::printf("  %-44s %10.1f %10.1f %7.2f  <=%-5.2f %-4s %s\n", what, ms, limitMs, ratio, kOperationGoal,
              Verdict(limitMs > 0 && ratio <= kOperationGoal), limit);
  std::fflush(stdout);
}

void PrintKey(const char* what, double ms, double requestMs, const char* limit) {
  // requestMs is only shown; the verdict rests on the key's own time.
  std::printf("  %-44s %10.1f %10.1f %7s  <=%-3.0fms %-4s %s\n", what, ms, requestMs, "-", kKeyGoalMs,
              Verdict(ms <= kKeyGoalMs), limit);
  std::fflush(stdout);
}

void PrintMemory(const char* what, double mb) {
  std::printf("  %-44s %10.0f %10s %7s  <%-3.0fMB %-4s %s\n", what, mb, "-", "-", kMemoryGoalMb,
              Verdict(mb > 0 && mb < kMemoryGoalMb), "MB resident, as ps shows it");
  std::fflush(stdout);
}

void PrintNote(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::printf("  ");
  std::vprintf(format, args);
  std::printf("\n");
  va_end(args);
  std::fflush(stdout);
}

}  // namespace clientbench
