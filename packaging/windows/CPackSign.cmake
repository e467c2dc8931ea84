# CPack runs this on the staged install before each generator packs it: the programs are signed
# there (when a certificate is given), so that the zip and the installer hold the same signed files.
include(${CMAKE_CURRENT_LIST_DIR}/Authenticode.cmake)

file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*.exe")
foreach(program IN LISTS programs)
  selvane_authenticode("${program}")
endforeach()
