# Each folder lists its sources in small fragment files (sources-*.cmake), one
# per area, so that areas can grow side by side without touching one list.
# A fragment appends to <PREFIX>_SOURCES and <PREFIX>_TEST_SOURCES.
macro(suite_include_fragments)
  file(GLOB _suite_frags CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sources-*.cmake)
  list(SORT _suite_frags)
  foreach(_f IN LISTS _suite_frags)
    include(${_f})
  endforeach()
endmacro()
