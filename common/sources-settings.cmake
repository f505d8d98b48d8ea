list(APPEND COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ZvInifileBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerIniFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZvSettingInfoBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DovraSettingInfo.cpp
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
suite_add_test_helper(NAME single_instance_helper FOR common_tests LIBS common
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SingleInstanceHelper.cpp)
