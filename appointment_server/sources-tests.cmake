# Tests of the appointment server: its tables and dispatcher in the test
# process, the holiday update, and the program itself started on a free port.
list(APPEND PLAN_SERVER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/PlanTestDb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PlanVerbsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/HolidayUpdateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PlanDataManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PlanTablesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PlanServerProcessTest.cpp
  ${CMAKE_SOURCE_DIR}/chart_server/tests/ServerProcess.cpp)
set(PLAN_SERVER_TEST_INCLUDES ${CMAKE_SOURCE_DIR}/server_frame/tests ${CMAKE_SOURCE_DIR}/chart_server/tests)
# The program's main dialog and the dialogs of its menus, read as a screen
# reader reads them.
suite_add_screen_reader_check(NAME PlanServerScreens SCREENS ${CMAKE_CURRENT_LIST_DIR}/tests/PlanServerScreens.json)
