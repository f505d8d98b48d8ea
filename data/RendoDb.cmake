# The stand-in cash-book database "RENDO_STANDIN.db" that the chart server's
# cash-book link is tried and tested against, made from its SQL text with the
# sqlcipher shell (not keyed).
include(${CMAKE_CURRENT_LIST_DIR}/SqlDatabase.cmake)
suite_sql_database(TARGET rendodb_standin
  SQL ${CMAKE_CURRENT_LIST_DIR}/templates/RENDO_STANDIN.sql
  OUTPUT ${SUITE_BIN_DIR}/data/RENDO_STANDIN.db
  COMMENT "Making the stand-in cash-book database RENDO_STANDIN.db")
# The chart server's tests post into copies of it (and of the chart template).
if(TARGET chart_server_tests)
  add_dependencies(chart_server_tests rendodb_standin)
  if(TARGET dovradb_template)
    add_dependencies(chart_server_tests dovradb_template)
  endif()
endif()
