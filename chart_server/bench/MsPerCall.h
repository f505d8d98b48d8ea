// The timing helper of the chart server's timing program.
#pragma once

#include <functional>
#include <vector>

namespace bench {

// Milliseconds of one call of each: the calls take turns in batches of
// about 20 ms each for the given seconds, and the median of each call's
// batch means is taken. A figure and its limit so see the same machine, and
// a pause of the machine in one batch does not move them.
std::vector<double> MsPerCall(const std::vector<std::function<void()>>& calls, double seconds);

}  // namespace bench
