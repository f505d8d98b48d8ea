# The suite's Debian packages, made by the target `packages` into
# build/packages/:
#   orlo-server  the two servers, the libraries only they load, their data;
#   orlo-client  the chart client, the appointment client, the acupoint
#                reference, the libraries only they load, their data;
#   orlo-common  what both load (foundation, speech, postal and unzip
#                libraries, the help viewer); both depend on it, so neither
#                holds a file of the other's.
# Programs and libraries go to /usr/lib/orlo, which is where each of them
# looks for the others (start the server, the program link, the help viewer)
# and for the libraries ($ORIGIN). They find their shipped files in the
# folder "data" beside them, which the common package makes a link to
# /usr/share/orlo. Launchers in /usr/bin are links to the programs.
#
# Included once every program's folder is in, so the programs that exist are
# the ones packaged; the libraries are found from what the programs link.

include(${PROJECT_SOURCE_DIR}/cmake/PackageNames.cmake)

set(_pkg_lib_dir lib/orlo)
set(_pkg_data_dir share/orlo)

set(_pkg_server_programs DovraServer4 PlanServer4)
set(_pkg_client_programs)
foreach(_p Dovra4 Ruriveda4 Lirka4)
  if(TARGET ${_p})
    list(APPEND _pkg_client_programs ${_p})
  endif()
endforeach()
set(_pkg_common_programs OrloHelp4)

# The suite's shared libraries a set of targets loads: what they link, and
# what those libraries load at run time (their added dependencies, as the
# speech library's reader libraries).
function(_pkg_shared_closure out)
  set(_todo ${ARGN})
  set(_seen)
  set(_result)
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(_t ${CMAKE_MATCH_1})
    endif()
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    get_target_property(_alias ${_t} ALIASED_TARGET)
    if(_alias)
      list(APPEND _todo ${_alias})
      continue()
    endif()
    get_target_property(_imported ${_t} IMPORTED)
    if(_imported)
      continue()
    endif()
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "SHARED_LIBRARY" OR _type STREQUAL "MODULE_LIBRARY")
      list(APPEND _result ${_t})
      get_target_property(_loaded ${_t} MANUALLY_ADDED_DEPENDENCIES)
      if(_loaded)
        list(APPEND _todo ${_loaded})
      endif()
    endif()
    foreach(_prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(_libs ${_t} ${_prop})
      if(_libs)
        list(APPEND _todo ${_libs})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_result} PARENT_SCOPE)
endfunction()

_pkg_shared_closure(_pkg_server_libs ${_pkg_server_programs})
_pkg_shared_closure(_pkg_client_libs ${_pkg_client_programs})
_pkg_shared_closure(_pkg_common_libs ${_pkg_common_programs})
foreach(_l IN LISTS _pkg_server_libs)
  if(_l IN_LIST _pkg_client_libs)
    list(APPEND _pkg_common_libs ${_l})
  endif()
endforeach()
list(REMOVE_DUPLICATES _pkg_common_libs)
list(REMOVE_ITEM _pkg_server_libs ${_pkg_common_libs})
list(REMOVE_ITEM _pkg_client_libs ${_pkg_common_libs})

foreach(_part common server client)
  set(_targets ${_pkg_${_part}_programs} ${_pkg_${_part}_libs})
  if(NOT _targets)
    continue()
  endif()
  # The libraries beside the programs, wherever they are installed.
  set_target_properties(${_targets} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${_targets}
    RUNTIME DESTINATION ${_pkg_lib_dir} COMPONENT ${_part}
    LIBRARY DESTINATION ${_pkg_lib_dir} COMPONENT ${_part}
            PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

# Launchers and the data link, made as links in the build tree and installed
# as they are.
set(_pkg_links ${CMAKE_BINARY_DIR}/package-links)
file(REMOVE_RECURSE ${_pkg_links})
foreach(_part common server client)
  foreach(_p IN LISTS _pkg_${_part}_programs)
    file(MAKE_DIRECTORY ${_pkg_links}/${_part})
    file(CREATE_LINK ../${_pkg_lib_dir}/${_p} ${_pkg_links}/${_part}/${_p} SYMBOLIC)
    install(FILES ${_pkg_links}/${_part}/${_p} DESTINATION bin COMPONENT ${_part})
  endforeach()
endforeach()
file(CREATE_LINK ../../${_pkg_data_dir} ${_pkg_links}/data SYMBOLIC)
install(FILES ${_pkg_links}/data DESTINATION ${_pkg_lib_dir} COMPONENT common)

# Shipped data, from build/bin/data as the build leaves it. What the servers
# read is theirs; everything else (client settings templates, manuals, the
# acupoint data files, and what is added later) the client's. The stand-in
# cash-book database is for trying the link, not for a practice.
set(_pkg_server_data_files
  DEFAULT_DovraServer4.ini DEFAULT_PlanServer4.ini DovraServer4_Manual.txt PlanServer4_Manual.txt
  DEFAULT_DOVRADB.dov DEFAULT_ZEZIDIRUDB.sch HOLIDAYDB.sch Clinic.fld TcpipSettings.ini)
set(_pkg_server_data_dirs HolidayFiles PRINTFMT)
set(_files)
foreach(_f IN LISTS _pkg_server_data_files)
  list(APPEND _files ${SUITE_BIN_DIR}/data/${_f})
endforeach()
install(FILES ${_files} DESTINATION ${_pkg_data_dir} COMPONENT server)
set(_excluded PATTERN RENDO_STANDIN.db EXCLUDE)
foreach(_d IN LISTS _pkg_server_data_dirs)
  install(DIRECTORY ${SUITE_BIN_DIR}/data/${_d} DESTINATION ${_pkg_data_dir} COMPONENT server)
endforeach()
foreach(_f IN LISTS _pkg_server_data_files _pkg_server_data_dirs)
  list(APPEND _excluded PATTERN ${_f} EXCLUDE)
endforeach()
install(DIRECTORY ${SUITE_BIN_DIR}/data/ DESTINATION ${_pkg_data_dir} COMPONENT client ${_excluded})

# Desktop entries and icons of the programs: those a user starts from the
# menu, and the help viewer's (hidden from the menu), by which task switchers
# name each program's windows and find their icon.
set(_pkg_desktop_dir ${PROJECT_SOURCE_DIR}/data/desktop)
foreach(_part common server client)
  foreach(_p IN LISTS _pkg_${_part}_programs)
    string(TOLOWER ${_p} _lower)
    install(FILES ${_pkg_desktop_dir}/orlo-${_lower}.desktop DESTINATION share/applications COMPONENT ${_part})
    install(FILES ${_pkg_desktop_dir}/orlo-${_lower}.svg DESTINATION share/icons/hicolor/scalable/apps
            COMPONENT ${_part})
  endforeach()
endforeach()

# Each package's copyright and changelog, as Debian asks of every package.
string(TIMESTAMP _pkg_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(_pkg_maintainer "Orlo developers <orlo@example.org>")
set(_pkg_doc ${CMAKE_BINARY_DIR}/package-doc)
set(_pkg_doc_outputs)
foreach(_part common server client)
  set(_name orlo-${_part})
  file(WRITE ${_pkg_doc}/${_name}/changelog.in
    "${_name} (${SUITE_PACKAGE_VERSION}) stable; urgency=medium\n\n"
    "  * Release ${SUITE_PACKAGE_VERSION} of the Orlo suite.\n\n"
    " -- ${_pkg_maintainer}  ${_pkg_date}\n")
  configure_file(${_pkg_doc}/${_name}/changelog.in ${_pkg_doc}/${_name}/changelog COPYONLY)
  add_custom_command(OUTPUT ${_pkg_doc}/${_name}/changelog.gz
    COMMAND gzip -9nkf ${_pkg_doc}/${_name}/changelog
    DEPENDS ${_pkg_doc}/${_name}/changelog)
  list(APPEND _pkg_doc_outputs ${_pkg_doc}/${_name}/changelog.gz)
  install(FILES ${_pkg_doc}/${_name}/changelog.gz ${PROJECT_SOURCE_DIR}/data/desktop/copyright
          DESTINATION share/doc/${_name} COMPONENT ${_part})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlo)
set(CPACK_PACKAGE_VENDOR "Orlo")
set(CPACK_PACKAGE_VERSION ${SUITE_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "${_pkg_maintainer}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL common server client)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_SERVER_DEPENDS common)
set(CPACK_COMPONENT_CLIENT_DEPENDS common)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orlo.example.org/")
# Depends: from the Debian libraries the programs load; the suite's own
# libraries are found in the build and belong to these packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${SUITE_BIN_DIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
foreach(_part common server client)
  string(TOUPPER ${_part} _up)
  set(CPACK_DEBIAN_${_up}_PACKAGE_NAME orlo-${_part})
  string(REPLACE "%s" "${SUITE_PACKAGE_VERSION}" CPACK_DEBIAN_${_up}_FILE_NAME "${SUITE_${_up}_PACKAGE_PATTERN}")
endforeach()
# The speech libraries speak through speech-dispatcher, which the suite
# needs running but does not link for every program.
set(CPACK_DEBIAN_COMMON_PACKAGE_RECOMMENDS "speech-dispatcher")
# What the windows need beyond the libraries they link: a font with Japanese
# letters (else every text is drawn as empty boxes) and Qt's Japanese texts
# for its own dialogs and buttons. The programs ask for Noto Sans CJK JP;
# any Japanese gothic font serves. The libraries found from the programs are
# added to these.
set(_pkg_screen_depends "fonts-noto-cjk | fonts-japanese-gothic, qt6-translations-l10n")
# The windows' icons are drawn from the installed SVG icons, found in the
# icon theme that owns their folders.
set(CPACK_DEBIAN_COMMON_PACKAGE_DEPENDS "${_pkg_screen_depends}, libqt6svg6, hicolor-icon-theme")
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "${_pkg_screen_depends}")
set(CPACK_DEBIAN_COMMON_DESCRIPTION "Orlo clinic-records suite, shared part
The libraries and the help viewer that the servers and the clients of the
Orlo clinic-records suite for acupuncture, moxibustion and massage
practices share.")
set(CPACK_DEBIAN_SERVER_DESCRIPTION "Orlo clinic-records suite, servers
The chart server and the appointment server of the Orlo clinic-records
suite for acupuncture, moxibustion and massage practices, with their
database templates, holiday files and print formats.")
set(CPACK_DEBIAN_CLIENT_DESCRIPTION "Orlo clinic-records suite, clients
The chart client, the appointment client and the acupoint reference of the
Orlo clinic-records suite for acupuncture, moxibustion and massage
practices, with their manuals and data files.")
set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake)
include(CPack)

# Made in a folder of their own, then put in place of the packages before
# them, file by file: build/packages never goes away under a test that reads
# it.
set(_pkg_out ${CMAKE_BINARY_DIR}/packages)
add_custom_target(packages
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/package-work
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
          -B ${CMAKE_BINARY_DIR}/package-work
  COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_BINARY_DIR}/package-work -DTO=${_pkg_out}
          -P ${PROJECT_SOURCE_DIR}/cmake/CopyPackages.cmake
  DEPENDS ${_pkg_doc_outputs}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making the Debian packages in ${_pkg_out}"
  VERBATIM)
add_dependencies(packages ${_pkg_common_programs} ${_pkg_server_programs} ${_pkg_client_programs}
                 ${_pkg_common_libs} ${_pkg_server_libs} ${_pkg_client_libs} suite_data)
foreach(_t dovradb_template zezidirudb_template holidaydb_template plan_holiday_files)
  if(TARGET ${_t})
    add_dependencies(packages ${_t})
  endif()
endforeach()

# The installation medium (target `medium`, in build/medium): the packages,
# the installer menu beside them, and `setup`, which starts the menu and, on
# a computer without the suite's common part, installs that first: the menu
# loads Qt and the suite's libraries, which a fresh computer does not have.
string(REPLACE "%s" "${SUITE_PACKAGE_VERSION}" SUITE_COMMON_PACKAGE_FILE "${SUITE_COMMON_PACKAGE_PATTERN}")
set(SUITE_PACKAGE_LIB_DIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${_pkg_lib_dir})
get_target_property(SUITE_INSTALLER_MENU_NAME installer_menu OUTPUT_NAME)
configure_file(${PROJECT_SOURCE_DIR}/installer_menu/setup.in ${CMAKE_BINARY_DIR}/medium-setup/setup @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(_medium ${CMAKE_BINARY_DIR}/medium)
add_custom_target(medium
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_medium}.new
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_medium}.new/packages
  COMMAND ${CMAKE_COMMAND} -E copy ${CPACK_DEBIAN_COMMON_FILE_NAME} ${CPACK_DEBIAN_SERVER_FILE_NAME}
          ${CPACK_DEBIAN_CLIENT_FILE_NAME} ${_medium}.new/packages/
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:installer_menu> ${CMAKE_BINARY_DIR}/medium-setup/setup ${_medium}.new/
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_medium}
  COMMAND ${CMAKE_COMMAND} -E rename ${_medium}.new ${_medium}
  WORKING_DIRECTORY ${_pkg_out}
  COMMENT "Laying out the installation medium in ${_medium}"
  VERBATIM)
add_dependencies(medium packages installer_menu)

# The installer menu in build/bin finds the packages beside it, as on the
# installation medium.
file(MAKE_DIRECTORY ${SUITE_BIN_DIR})
file(CREATE_LINK ../packages ${SUITE_BIN_DIR}/packages SYMBOLIC)

# The packages' checks, after a test that makes the packages and the
# installation medium: ctest makes them while it runs the other tests.
set(_pkg_test_args ${CMAKE_BINARY_DIR})
foreach(_up COMMON SERVER CLIENT)
  list(APPEND _pkg_test_args ${CPACK_DEBIAN_${_up}_FILE_NAME})
endforeach()
list(APPEND _pkg_test_args ${SUITE_PACKAGE_VERSION})
add_test(NAME Packages.HoldTheirFilesDependOnTheirLibrariesAndPassLintian
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/tests/packages-test contents ${_pkg_test_args})
add_test(NAME Packages.InstallFromTheMediumOnACleanDebianRunDrawJapaneseAndPurgeWithoutARest
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/tests/packages-test install ${_pkg_test_args})
add_test(NAME Packages.AreMadeFromTheBuiltPrograms
  COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target medium)
# The checks start early, so that no other test waits for them at the end
# (ctest orders by COST). The install in a clean root takes a few minutes
# (the first run longer: it makes the root and fetches the packages); it is
# left out of the quick run with the other packages' checks.
set_tests_properties(Packages.AreMadeFromTheBuiltPrograms
  PROPERTIES TIMEOUT 300 FIXTURES_SETUP suite_packages RESOURCE_LOCK suite_packages COST 100 LABELS packages)
set_tests_properties(Packages.HoldTheirFilesDependOnTheirLibrariesAndPassLintian
  PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RESOURCE_LOCK suite_packages
             FIXTURES_REQUIRED suite_packages COST 50 LABELS packages)
set_tests_properties(Packages.InstallFromTheMediumOnACleanDebianRunDrawJapaneseAndPurgeWithoutARest
  PROPERTIES TIMEOUT 1500 SKIP_RETURN_CODE 77 RESOURCE_LOCK suite_packages
             FIXTURES_REQUIRED suite_packages COST 200 LABELS packages)
