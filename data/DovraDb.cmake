# The empty chart database "DEFAULT_DOVRADB.dov", made from its SQL text with
# the sqlcipher shell (which keys the file with the suite's password).
find_program(SQLCIPHER_SHELL sqlcipher REQUIRED)
set(_dovradb_sql ${CMAKE_CURRENT_LIST_DIR}/templates/DEFAULT_DOVRADB.sql)
set(_dovradb_out ${SUITE_BIN_DIR}/data/DEFAULT_DOVRADB.dov)
# Built under a temporary name and renamed, so that a failed script never
# leaves a half-made template behind.
add_custom_command(OUTPUT ${_dovradb_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SUITE_BIN_DIR}/data
  COMMAND ${CMAKE_COMMAND} -E rm -f ${_dovradb_out}.tmp
  COMMAND ${SQLCIPHER_SHELL} -bail ${_dovradb_out}.tmp ".read '${_dovradb_sql}'"
  COMMAND ${CMAKE_COMMAND} -E rename ${_dovradb_out}.tmp ${_dovradb_out}
  DEPENDS ${_dovradb_sql}
  COMMENT "Making the chart database template DEFAULT_DOVRADB.dov"
  VERBATIM)
add_custom_target(dovradb_template ALL DEPENDS ${_dovradb_out})
