list(APPEND RECORDS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ClientSocket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RequestBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeneralRequest.cpp)
list(APPEND RECORDS_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/ClientSocketTest.cpp)
