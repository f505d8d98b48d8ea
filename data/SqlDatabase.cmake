# suite_sql_database(TARGET <name> SQL <script> OUTPUT <file> COMMENT <text>)
# Makes a database file from its SQL text with the sqlcipher shell (a script
# that keys the file gives a keyed one). Built under a temporary name and
# renamed, so that a failed script never leaves a half-made file behind.
include_guard(GLOBAL)
find_program(SQLCIPHER_SHELL sqlcipher REQUIRED)
function(suite_sql_database)
  cmake_parse_arguments(D "" "TARGET;SQL;OUTPUT;COMMENT" "" ${ARGN})
  get_filename_component(_dir ${D_OUTPUT} DIRECTORY)
  add_custom_command(OUTPUT ${D_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${D_OUTPUT}.tmp
    COMMAND ${SQLCIPHER_SHELL} -bail ${D_OUTPUT}.tmp ".read '${D_SQL}'"
    COMMAND ${CMAKE_COMMAND} -E rename ${D_OUTPUT}.tmp ${D_OUTPUT}
    DEPENDS ${D_SQL}
    COMMENT "${D_COMMENT}"
    VERBATIM)
  add_custom_target(${D_TARGET} ALL DEPENDS ${D_OUTPUT})
endfunction()
