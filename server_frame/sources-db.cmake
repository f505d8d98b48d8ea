# The database layer both servers share: the SQLCipher connection, the
# generic table and its CSV import and export.
list(APPEND SERVER_FRAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/StatementCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Recordset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DBConnection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JetFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColumnTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CsvReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CsvWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DovraConverter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableBaseSchema.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableBaseCsv.cpp)
list(APPEND SERVER_FRAME_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/DBConnectionTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/TableBaseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/CsvImportExportTest.cpp)
