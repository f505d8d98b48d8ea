# The print format files, read by the program's print-format verbs.
list(APPEND CHART_SERVER_PROGRAM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintFmtFile.cpp)
