list(APPEND COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AppContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LogFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ByteImage.cpp)
list(APPEND COMMON_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/CoreTestApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/TraceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ByteImageTest.cpp)
