# ESLint over every JavaScript file of the tree (the page's parts, its worker, the tests' own
# scripts; TreeFiles.cmake says where it looks), with the rules of tests/lint/js/eslint.config.js,
# at the version tests/lint/js/package-lock.json pins. Skips, with what to do, where Node or that
# ESLint is not installed.
#   cmake -D SOURCE_DIR=... -D NODE=... -P JavaScript.cmake
cmake_minimum_required(VERSION 3.25)
set(folder ${SOURCE_DIR}/tests/lint/js)
set(eslint ${folder}/node_modules/eslint/bin/eslint.js)
if(NOT NODE)
  message("Skipped: Node is not installed (Debian: nodejs and npm), so ESLint cannot run")
  return()
endif()
if(NOT EXISTS ${eslint})
  message("Skipped: ESLint is not installed in tests/lint/js: run npm ci there (scripts/test does)")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/TreeFiles.cmake)
selvane_tree_files(files ${SOURCE_DIR} *.js *.cjs *.mjs)
if(NOT files)
  message(FATAL_ERROR "No JavaScript under ${SOURCE_DIR}")
endif()
execute_process(COMMAND ${NODE} ${eslint} --config ${folder}/eslint.config.js --max-warnings 0
  ${files} WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ESLint found the faults above.")
endif()
list(LENGTH files count)
message(STATUS "ESLint: ${count} JavaScript files without a fault it knows")
