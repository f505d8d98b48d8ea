# The chart tables (first-visit and return-visit charts) and the condition
# searches and summaries over them.
list(APPEND CHART_SERVER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChartTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IniDovraTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DovraTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchViewSummary.cpp)
list(APPEND CHART_SERVER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartTablesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SearchViewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SummaryTest.cpp)
