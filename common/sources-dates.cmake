list(APPEND COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TextHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvDate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvPeriod.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvTraceLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvLevelLog.cpp)
list(APPEND COMMON_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/TextHelpersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ItemTablesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ZvDateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ZvLogTest.cpp)
