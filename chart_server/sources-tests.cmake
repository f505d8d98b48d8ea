# Tests of the chart server program: its data manager in the test process and
# the program itself started on a free port.
list(APPEND CHART_SERVER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartTestDb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ServerProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartDataManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ChartServerProcessTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ServerStartProcessTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ServerResourcesProcessTest.cpp)
# The program's main dialog and the dialogs of its menus, read as a screen
# reader reads them.
suite_add_screen_reader_check(NAME ChartServerScreens SCREENS ${CMAKE_CURRENT_LIST_DIR}/tests/ChartServerScreens.json)
