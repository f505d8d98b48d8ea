# The stand-in cash-book database "RENDO_STANDIN.db" that the chart server's
# cash-book link is tried and tested against, made from its SQL text with the
# sqlcipher shell (not keyed).
include(${CMAKE_CURRENT_LIST_DIR}/SqlDatabase.cmake)
suite_sql_database(TARGET rendodb_standin
  SQL ${CMAKE_CURRENT_LIST_DIR}/templates/RENDO_STANDIN.sql
  OUTPUT ${SUITE_BIN_DIR}/data/RENDO_STANDIN.db
  COMMENT "Making the stand-in cash-book database RENDO_STANDIN.db")
