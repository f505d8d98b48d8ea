list(APPEND COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZvInifileBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerIniFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvSettingInfoBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvCommandLineInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvSingleProccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PasswordStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetworkNames.cpp)
list(APPEND COMMON_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/SettingsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PasswordStoreTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SingleInstanceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/NetworkNamesTest.cpp)

# The second program of the single-instance tests, beside the test program.
add_executable(single_instance_helper ${CMAKE_CURRENT_LIST_DIR}/tests/SingleInstanceHelper.cpp)
target_link_libraries(single_instance_helper PRIVATE common)
set_target_properties(single_instance_helper PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
  BUILD_RPATH "${SUITE_BIN_DIR}")
cmake_language(DEFER CALL add_dependencies common_tests single_instance_helper)
