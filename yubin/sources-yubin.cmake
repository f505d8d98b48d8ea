list(APPEND YUBIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CsvFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Yubin.cpp)
list(APPEND YUBIN_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/ListReadingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/YubinTest.cpp)

# Timing of index build and lookups over a generated list (not a test).
add_executable(yubin_bench ${CMAKE_CURRENT_LIST_DIR}/bench/YubinBench.cpp)
target_link_libraries(yubin_bench PRIVATE Yubin)
