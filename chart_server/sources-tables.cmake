# The print-template, clinic-information, fixed-charge and postal-code tables
# of the chart server.
list(APPEND CHART_SERVER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PrintTemplateTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClinicInfoTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FixedChargeTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YubinTable.cpp)
list(APPEND CHART_SERVER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/PrintTemplateTableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ClinicAndFixedChargeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/YubinTableTest.cpp)
