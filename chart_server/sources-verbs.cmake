# The chart server's verbs, one file per family, and the edit-item
# definitions of the print kinds.
list(APPEND CHART_SERVER_PROGRAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PrintFormatTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PersonVerbs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartVerbs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateVerbs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClinicVerbs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchVerbs.cpp)
list(APPEND CHART_SERVER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartVerbsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartVerbsProcessTest.cpp)
# Timing of the server against what SQLite and loopback allow on the same
# files, measured in the same run.
add_executable(chart_server_bench ${CMAKE_CURRENT_LIST_DIR}/bench/ChartServerBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bench/BenchClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bench/BenchDataSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bench/BenchLimits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bench/LoadRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ServerProcess.cpp)
target_link_libraries(chart_server_bench PRIVATE chart_server_app Qt6::Network)
