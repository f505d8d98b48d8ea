list(APPEND COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Shm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkShm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramStart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MailSender.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TerminationSignals.cpp)
list(APPEND COMMON_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/LinkShmTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/WebFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/FileHelpersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ProgramStartTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/MailSenderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/TerminationSignalsTest.cpp)

# The program the program-start tests start, beside the test program.
suite_add_test_helper(NAME program_start_helper FOR common_tests LIBS common
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ProgramStartHelper.cpp)
