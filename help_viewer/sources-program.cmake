# The panes, the frame, the find dialog and the application, and the main.
list(APPEND HELP_VIEWER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/IndexTreeView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FindDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LockHolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyFeed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrloHelpApp.cpp)
set(HELP_VIEWER_MAIN ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
list(APPEND HELP_VIEWER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/FrameKeysTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/HelpFrameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/HelpStartTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/HelpViewerProcessTest.cpp
  ${CMAKE_SOURCE_DIR}/common/tests/ScreenTestSupport.cpp)
