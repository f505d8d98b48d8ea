# The chart server's dialogs on screen in the test process, with the
# widget layer's screen-test support (recorded speech, answered boxes).
list(APPEND CHART_SERVER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/ServerDialogsTest.cpp
  ${CMAKE_SOURCE_DIR}/widgets/tests/ScreenTestSupport.cpp)
