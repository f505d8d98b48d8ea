// Many clients at once on one server, each connecting at the start and then
// sending a practice's mix of reads and writes back to back: the latency of
// every answer and the time every connect took.
#pragma once

#include "BenchDataSet.h"

namespace bench {

struct LoadFigures {
  long requests = 0;
  long failures = 0;
  double seconds = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  double maxMs = 0;
  double longestConnectMs = 0;
  int slowConnects = 0;  // connects that took over a second
};

// Runs the clients for the given seconds on the server at port, which serves
// a database seeded with size.
LoadFigures RunLoad(int port, int clients, double seconds, const DataSetSize& size);

}  // namespace bench
