# Makes the Windows packages as a release does (cpack in the build tree) unless PACK is off, and
# unpacks the zip, for the checks that use what a user downloads. The zip must hold one folder
# named as the zip itself, which becomes FOLDER.
#   cmake -D PACK=<ON|OFF> -D CPACK=<cpack> -D BUILD=<build tree> -D ZIP=<zip> -D FOLDER=<folder> -P Package.cmake
if(PACK)
  execute_process(COMMAND ${CPACK} --config ${BUILD}/CPackConfig.cmake
    WORKING_DIRECTORY ${BUILD} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack failed (${status})")
  endif()
endif()
set(unpacked ${FOLDER}.zip)
file(REMOVE_RECURSE ${unpacked} ${FOLDER})
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${unpacked})
file(GLOB top RELATIVE ${unpacked} ${unpacked}/*)
get_filename_component(name ${ZIP} NAME_WLE)
if(NOT top STREQUAL name)
  message(FATAL_ERROR "${ZIP} holds ${top}, not the one folder ${name}")
endif()
file(RENAME ${unpacked}/${name} ${FOLDER})
file(REMOVE_RECURSE ${unpacked})
