# The empty chart database "DEFAULT_DOVRADB.dov", made from its SQL text with
# the sqlcipher shell (which keys the file with the suite's password).
include(${CMAKE_CURRENT_LIST_DIR}/SqlDatabase.cmake)
suite_sql_database(TARGET dovradb_template
  SQL ${CMAKE_CURRENT_LIST_DIR}/templates/DEFAULT_DOVRADB.sql
  OUTPUT ${SUITE_BIN_DIR}/data/DEFAULT_DOVRADB.dov
  COMMENT "Making the chart database template DEFAULT_DOVRADB.dov")
