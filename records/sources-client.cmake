list(APPEND RECORDS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ClientSocket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RequestBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeneralRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PersonRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IniDovraRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DovraRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintTemplateRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintFormatRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClinicInfoRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FixedChargeRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RendoHelperRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchRequest.cpp)
list(APPEND RECORDS_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/ClientSocketTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/RequestsTest.cpp)
