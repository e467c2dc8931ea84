# One style for the whole tree: every C++ source and header as .clang-format wants it. Looks in
# every folder of the source tree but the build folders and the hidden ones.
#   cmake -D SOURCE_DIR=... -D CLANG_FORMAT=... -P Format.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/TreeFiles.cmake)
selvane_tree_files(sources ${SOURCE_DIR} *.cpp *.h)
if(NOT sources)
  message(FATAL_ERROR "No C++ sources under ${SOURCE_DIR}")
endif()
list(LENGTH sources count)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Formatted otherwise than .clang-format says: `${CLANG_FORMAT} -i FILE` "
                      "rewrites a file in its style.")
endif()
message(STATUS "format: ${count} sources as .clang-format says")
