# Copies the package files CPack made (in FROM) into TO, without CPack's
# work folders.
file(GLOB _debs ${FROM}/*.deb)
if(NOT _debs)
  message(FATAL_ERROR "No package was made in ${FROM}")
endif()
file(MAKE_DIRECTORY ${TO})
file(COPY ${_debs} DESTINATION ${TO})
