# The patient and template tables of the chart database (the appointment
# server reads patients through the same class).
list(APPEND SERVER_FRAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/OrderCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateRow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PersonTable.cpp)
list(APPEND SERVER_FRAME_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/PersonTableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/TemplateTableTest.cpp)

# The table tests open copies of the chart database template the data folder
# builds, and read the shipped data files.
function(tables_tests_need_data)
  foreach(_t server_frame_tests chart_server_tests)
    if(TARGET ${_t})
      foreach(_d dovradb_template suite_data)
        if(TARGET ${_d})
          add_dependencies(${_t} ${_d})
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tables_tests_need_data)
