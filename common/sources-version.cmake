list(APPEND COMMON_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/VersionText.cpp)
# The product version comes from the build, not from a resource.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/VersionText.cpp PROPERTIES
  COMPILE_DEFINITIONS "ORLO_PRODUCT_VERSION=\"${PROJECT_VERSION}\"")
