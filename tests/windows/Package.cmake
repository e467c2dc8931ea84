# Makes the Windows packages as a release does (cpack in the build tree) and unpacks the zip, for
# the checks that use what a user downloads.
#   cmake -D CPACK=<cpack> -D BUILD=<build tree> -D ZIP=<zip it makes> -D UNPACKED=<folder> -P Package.cmake
execute_process(COMMAND ${CPACK} --config ${BUILD}/CPackConfig.cmake
  WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status})")
endif()
file(REMOVE_RECURSE ${UNPACKED})
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${UNPACKED})
