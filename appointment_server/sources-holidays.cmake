# Japan's public holidays by the rules of the law, for the holiday files.
list(APPEND PLAN_HOLIDAY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/JapaneseHolidays.cpp)
list(APPEND PLAN_SERVER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/JapaneseHolidaysTest.cpp)
