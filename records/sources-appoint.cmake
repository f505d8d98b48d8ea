# The appointment records that the appointment client and server share.
list(APPEND RECORDS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AppointData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KyusinData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HolidayInfo.cpp)
list(APPEND RECORDS_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/AppointRecordsTest.cpp)
