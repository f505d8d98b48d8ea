list(APPEND RECORDS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DataItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataItemMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataItemMapMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DovraDataBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Person.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IniDovraData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DovraData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DovraTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PersonTreeElem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DovraIDTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PersonIDTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemUpdateInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ItemPath.cpp)
list(APPEND RECORDS_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/DataItemTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/DataItemMapTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/StoredRecordTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/TreeRecordTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/TemplateTest.cpp)
