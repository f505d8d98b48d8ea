// Stores the chart screens' trial records (ChartSeed.h) on the chart server
// listening on this computer's port given as the argument, for checks that
// drive the real program. Exit status 0 when every record was stored.
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ChartSeed.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: SeedChartServer <port>\n");
    return 2;
  }
  CClientSocket socket;
  socket.SetServer("127.0.0.1", std::atoi(argv[1]));
  socket.SetConnectTimeout(2000);
  socket.SetResponseTimeout(20000);
  // The server may still be finishing its start.
  int result = -1;
  for (int attempt = 0; attempt < 20 && result != 0; ++attempt) {
    result = socket.Connect();
    if (result != 0) {
      socket.Disonnect();
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  }
  if (result != 0) {
    std::fprintf(stderr, "SeedChartServer: no connection (%d)\n", result);
    return 1;
  }
  clienttest::ChartSeed seed;
  const std::string failed = clienttest::SeedCharts(socket, seed);
  socket.Disonnect();
  if (!failed.empty()) {
    std::fprintf(stderr, "SeedChartServer: %s failed\n", failed.c_str());
    return 1;
  }
  return 0;
}
