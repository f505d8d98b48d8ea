list(APPEND COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Shm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkShm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramStart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MailSender.cpp)
list(APPEND COMMON_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/LinkShmTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/WebFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/FileHelpersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ProgramStartTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/MailSenderTest.cpp)

# The program the program-start tests start, beside the test program.
add_executable(program_start_helper ${CMAKE_CURRENT_LIST_DIR}/tests/ProgramStartHelper.cpp)
target_link_libraries(program_start_helper PRIVATE common)
set_target_properties(program_start_helper PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
  BUILD_RPATH "${SUITE_BIN_DIR}")
cmake_language(DEFER CALL add_dependencies common_tests program_start_helper)
