# suite_add_tests(NAME <exe> SOURCES ... LIBS ...)
# One GoogleTest executable per folder; each test runs with its own HOME and
# XDG folders (set up by the test main) so no user data is ever touched.
function(suite_add_tests)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/TestMain.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
  # The test main falls back to these when the environment does not name the folders.
  target_compile_definitions(${T_NAME} PRIVATE SUITE_BIN_DIR_DEFAULT="${SUITE_BIN_DIR}"
                                               SUITE_SOURCE_DIR_DEFAULT="${PROJECT_SOURCE_DIR}")
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
endfunction()

# suite_add_test_helper(NAME <exe> SOURCES ... LIBS ... FOR <test exe>)
# A program the tests of <test exe> start: built beside the test program and
# before it, and finding the suite's libraries in the build.
function(suite_add_test_helper)
  cmake_parse_arguments(H "" "NAME;FOR" "SOURCES;LIBS" ${ARGN})
  add_executable(${H_NAME} ${H_SOURCES})
  target_link_libraries(${H_NAME} PRIVATE ${H_LIBS})
  set_target_properties(${H_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    BUILD_RPATH "${SUITE_BIN_DIR}")
  # The test program is made later in the folder; the values are fixed now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL add_dependencies [[${H_FOR}]] [[${H_NAME}]])")
endfunction()

# suite_add_screen_reader_check(NAME <test> SCREENS <screens.json>)
# Tests that read a program's screens as a screen reader does, through AT-SPI
# on a virtual display: every control that takes the focus has a name and
# announces it when it gets the focus (cmake/ScreenReaderCheck.py says what
# the screens file holds). Each check has a display and buses of its own, so
# the checks run side by side; a file with several runs, or a run cut into
# parts, gives one test per run or part (<test>.1, <test>.2, ...).
function(suite_add_screen_reader_check)
  cmake_parse_arguments(C "" "NAME;SCREENS" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${C_SCREENS})
  file(READ ${C_SCREENS} screens)
  string(JSON run_count LENGTH "${screens}" runs)
  set(checks "")
  math(EXPR last_run "${run_count} - 1")
  foreach(run RANGE ${last_run})
    string(JSON parts_type ERROR_VARIABLE no_parts TYPE "${screens}" runs ${run} parts)
    if(no_parts)
      set(parts 1)
    elseif(parts_type STREQUAL "ARRAY")
      string(JSON parts LENGTH "${screens}" runs ${run} parts)
      math(EXPR parts "${parts} + 1")
    else()
      string(JSON parts GET "${screens}" runs ${run} parts)
    endif()
    math(EXPR run_number "${run} + 1")
    foreach(part RANGE 1 ${parts})
      list(APPEND checks "${run_number}.${part}")
    endforeach()
  endforeach()
  list(LENGTH checks check_count)
  set(number 0)
  foreach(check IN LISTS checks)
    math(EXPR number "${number} + 1")
    if(check_count EQUAL 1)
      set(test_name ${C_NAME})
    else()
      set(test_name ${C_NAME}.${number})
    endif()
    add_test(NAME ${test_name}
             COMMAND ${PROJECT_SOURCE_DIR}/cmake/ScreenReaderCheck.sh ${C_SCREENS} ${SUITE_BIN_DIR} ${check})
    # The checks take tens of seconds each, far more than most tests: a run
    # without timings of an earlier one (a fresh clone) starts them first, so
    # that none of them is left to run alone at the end (ctest orders by COST).
    set_tests_properties(${test_name} PROPERTIES
      TIMEOUT 260
      SKIP_RETURN_CODE 77
      LABELS screens
      COST 30)
  endforeach()
endfunction()

# suite_add_orca_check(NAME <test> KEYS <keys.json>)
# A test that hears a program through Orca itself, one key at a time, next to
# the program's own speech: every key is answered, nothing is heard twice,
# no message is cut off (cmake/OrcaSpeechCheck.py says what the keys file
# holds). Skipped where Orca is not installed.
function(suite_add_orca_check)
  cmake_parse_arguments(C "" "NAME;KEYS" "" ${ARGN})
  add_test(NAME ${C_NAME}
           COMMAND ${PROJECT_SOURCE_DIR}/cmake/ScreenReaderCheck.sh ${C_KEYS} ${SUITE_BIN_DIR})
  set_tests_properties(${C_NAME} PROPERTIES
    ENVIRONMENT "SCREEN_CHECK_SCRIPT=${PROJECT_SOURCE_DIR}/cmake/OrcaSpeechCheck.py"
    TIMEOUT 260
    SKIP_RETURN_CODE 77
    LABELS screens
    # Orca's timing is part of what is checked: one Orca at a time, with
    # cores kept free for it (a starved Orca drops what it would have said).
    RESOURCE_LOCK orca_check
    PROCESSORS 4
    # One after another, so they start before everything else.
    COST 60)
endfunction()
