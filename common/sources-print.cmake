list(APPEND COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PrintItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordingPrintDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtPrintDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrintMeasure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Printers.cpp)
list(APPEND COMMON_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/PrintTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PrintMeasureTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PrintPdfTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PrintersTest.cpp)
