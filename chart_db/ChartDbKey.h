// The key the suite's chart database files are stored with unless the chart
// server's settings (Setup/DBPassword) name another; the build stores the
// database template with it too, and whoever opens a chart database (the
// chart server, the appointment server reading patients) starts from it.
#pragma once

inline constexpr const char* kChartDbDefaultKey = "tivgeb3";
