# The stand-in cash-book database "RENDO_STANDIN.db" that the chart server's
# cash-book link is tried and tested against, made from its SQL text with the
# sqlcipher shell (not keyed).
find_program(SQLCIPHER_SHELL sqlcipher REQUIRED)
set(_rendodb_sql ${CMAKE_CURRENT_LIST_DIR}/templates/RENDO_STANDIN.sql)
set(_rendodb_out ${SUITE_BIN_DIR}/data/RENDO_STANDIN.db)
# Built under a temporary name and renamed, so that a failed script never
# leaves a half-made file behind.
add_custom_command(OUTPUT ${_rendodb_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SUITE_BIN_DIR}/data
  COMMAND ${CMAKE_COMMAND} -E rm -f ${_rendodb_out}.tmp
  COMMAND ${SQLCIPHER_SHELL} -bail ${_rendodb_out}.tmp ".read '${_rendodb_sql}'"
  COMMAND ${CMAKE_COMMAND} -E rename ${_rendodb_out}.tmp ${_rendodb_out}
  DEPENDS ${_rendodb_sql}
  COMMENT "Making the stand-in cash-book database RENDO_STANDIN.db"
  VERBATIM)
add_custom_target(rendodb_standin ALL DEPENDS ${_rendodb_out})
# The chart server's tests post into copies of it (and of the chart template).
if(TARGET chart_server_tests)
  add_dependencies(chart_server_tests rendodb_standin)
  if(TARGET dovradb_template)
    add_dependencies(chart_server_tests dovradb_template)
  endif()
endif()
