# Puts the package files CPack made (in FROM) into TO, without CPack's work
# folders.
#
# CPack gives a package with libraries below /usr/lib maintainer scripts
# that run ldconfig; the suite's libraries are private (found through the
# programs' $ORIGIN), so the packages are made again without them.
#
# Each file comes in under a temporary name and is renamed over the one
# before it, and only then are the files of an earlier run that were not
# made again removed: a test that reads TO meanwhile finds the old package or
# the new one, never none.
cmake_minimum_required(VERSION 3.25)
file(GLOB _debs ${FROM}/*.deb)
if(NOT _debs)
  message(FATAL_ERROR "No package was made in ${FROM}")
endif()
file(MAKE_DIRECTORY ${TO})
set(_tree ${FROM}/repack)
set(_made)
foreach(_deb IN LISTS _debs)
  get_filename_component(_name ${_deb} NAME)
  file(REMOVE_RECURSE ${_tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${_deb} ${_tree} COMMAND_ERROR_IS_FATAL ANY)
  foreach(_script postinst postrm)
    if(EXISTS ${_tree}/DEBIAN/${_script})
      file(READ ${_tree}/DEBIAN/${_script} _text)
      if(_text MATCHES "ldconfig")
        file(REMOVE ${_tree}/DEBIAN/${_script})
      endif()
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb --root-owner-group --build ${_tree} ${TO}/.${_name}.new
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME ${TO}/.${_name}.new ${TO}/${_name})
  list(APPEND _made ${_name})
endforeach()
file(REMOVE_RECURSE ${_tree})
file(GLOB _present RELATIVE ${TO} ${TO}/*.deb)
foreach(_name IN LISTS _present)
  if(NOT _name IN_LIST _made)
    file(REMOVE ${TO}/${_name})
  endif()
endforeach()
