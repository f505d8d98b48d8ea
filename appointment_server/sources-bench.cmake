# Timing of the server against the same work in one process (not a test).
set(PLAN_SERVER_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench/PlanServerBench.cpp
  ${CMAKE_SOURCE_DIR}/chart_server/tests/ServerProcess.cpp)
