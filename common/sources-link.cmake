list(APPEND COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Shm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkShm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebFile.cpp)
list(APPEND COMMON_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/LinkShmTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/WebFileTest.cpp)
# The download unpacks archives through the unzip wrapper; the target is made
# in its own folder, so the link is added once this folder is read.
cmake_language(DEFER CALL target_link_libraries common PUBLIC Dezlon)
