# The appointment server's database templates, made from their SQL texts with
# the sqlcipher shell (which keys each file with the suite's password): the
# empty appointment database "DEFAULT_ZEZIDIRUDB.sch" and the holiday
# database "HOLIDAYDB.sch" that the server copies when it has none.
include(${CMAKE_CURRENT_LIST_DIR}/SqlDatabase.cmake)
suite_sql_database(TARGET zezidirudb_template
  SQL ${CMAKE_CURRENT_LIST_DIR}/templates/DEFAULT_ZEZIDIRUDB.sql
  OUTPUT ${SUITE_BIN_DIR}/data/DEFAULT_ZEZIDIRUDB.sch
  COMMENT "Making the appointment database template DEFAULT_ZEZIDIRUDB.sch")
suite_sql_database(TARGET holidaydb_template
  SQL ${CMAKE_CURRENT_LIST_DIR}/templates/HOLIDAYDB.sql
  OUTPUT ${SUITE_BIN_DIR}/data/HOLIDAYDB.sch
  COMMENT "Making the holiday database template HOLIDAYDB.sch")
