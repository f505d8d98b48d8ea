# Precompiled headers: every target of a few C++ files or more reads the
# standard, Qt and (test programs) GoogleTest headers once, from a header
# compiled for it, instead of once per file; most of a file's compile time
# went into those headers. cmake/SuitePrecompiled.h takes each Qt part only
# where the target links it. SUITE_PRECOMPILE=OFF builds without them (to
# see that every file includes what it uses).
option(SUITE_PRECOMPILE "Compile the common headers once per target" ON)

# GCC 12 forgets, in a precompiled header, the warning switches the standard
# library sets for itself (fixed in GCC 13): in these files it then warns of
# std::string's own copies (-Warray-bounds in char_traits.h), which it does not
# without the precompiled header. They compile without it.
set(_suite_pch_gcc12_skip
  appointment_server/PlanServerDlg.cpp
  chart_client/bench/BenchPractice.cpp
  chart_client/bench/ClientFigures.cpp
  chart_client/patient/PersonalView.cpp
  chart_client/printing/PrintSetupModel.cpp
  chart_client/tests/templates/TemplDialogsTest.cpp
  chart_client/tree/LeftView.cpp
  chart_db/SearchViewSummary.cpp
  chart_server/DovraSvrDlg.cpp
  help_viewer/tests/HelpViewerProcessTest.cpp
  server_frame/ServerDlgBase.cpp)
if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13))
  set(_suite_pch_gcc12_skip)
endif()

# A precompiled header takes 10 to 20 s to make and saves a file 1 to 3 s: a
# target with fewer C++ files than this compiles its headers in less time.
set(_suite_pch_min_sources 8)

function(_suite_precompile_target target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  get_target_property(imported ${target} IMPORTED)
  if(imported)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(cxx 0)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      math(EXPR cxx "${cxx} + 1")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE absolute)
      cmake_path(RELATIVE_PATH absolute BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE path)
      if(path IN_LIST _suite_pch_gcc12_skip)
        set_source_files_properties(${absolute} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
  if(cxx LESS _suite_pch_min_sources)
    return()
  endif()
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if("GTest::gtest" IN_LIST libraries)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/TestPrecompiled.h)
  else()
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/SuitePrecompiled.h)
  endif()
endfunction()

# Every target of the folder and the folders below it.
function(suite_precompile_headers dir)
  if(NOT SUITE_PRECOMPILE)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    _suite_precompile_target(${target})
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    suite_precompile_headers(${subdir})
  endforeach()
endfunction()
