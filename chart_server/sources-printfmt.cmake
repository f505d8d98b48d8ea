# The print format files, beside the chart tables that name their layout tables.
list(APPEND CHART_SERVER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintFmtFile.cpp)
