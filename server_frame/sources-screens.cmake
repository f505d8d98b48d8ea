# The shared dialogs read as a screen reader reads them: a program opens each
# in turn and the check walks its controls through AT-SPI.
add_executable(shared_dialogs_program ${CMAKE_CURRENT_LIST_DIR}/tests/SharedDialogsProgram.cpp)
target_link_libraries(shared_dialogs_program PRIVATE server_frame)
set_target_properties(shared_dialogs_program PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
  BUILD_RPATH "${SUITE_BIN_DIR}")
suite_add_screen_reader_check(NAME SharedDialogsScreens SCREENS ${CMAKE_CURRENT_LIST_DIR}/tests/SharedDialogsScreens.json)
