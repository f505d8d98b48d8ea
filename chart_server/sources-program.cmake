# The chart server program: its application, settings, data manager and main
# dialog (a library, so that tests drive the same code), and its main.
list(APPEND CHART_SERVER_PROGRAM_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DovraSvrIniFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DOV_SvrDataManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChartTableVerbs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DovraServerApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DovraSvrDlg.cpp)
set(CHART_SERVER_PROGRAM_MAIN ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
list(APPEND CHART_SERVER_TEST_SOURCES)
