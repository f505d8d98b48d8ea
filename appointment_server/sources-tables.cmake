# The tables of the appointment and holiday databases and the holiday files.
list(APPEND PLAN_SERVER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AppointTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KyusinTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HolidayTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HolidayFiles.cpp)
