# The cash-book link: the account tree, the book and the balance view of the
# cash-book database, and the link that posts chart fees into it.
list(APPEND CHART_SERVER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TableAccountItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableRendo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewRendo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CashBookFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RendoHelper.cpp)
list(APPEND CHART_SERVER_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/TableAccountItemTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/TableRendoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/RendoHelperTest.cpp)
