# The R package's tests: STEP build makes the tarball into OUT with scripts/make-r-package;
# STEP check runs R CMD check --no-manual on it and fails on any error or warning. A NOTE is
# printed, and docs/r.md explains each that may come.
#   cmake -D STEP=build|check -D R=... -D SOURCE_DIR=... -D OUT=... -D VERSION=... -P CheckPackage.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(bin ${R} DIRECTORY)
set(rscript ${bin}/Rscript)

# Skipped, with the reason, where R lacks a package the step needs.
set(needs Rcpp)
if(STEP STREQUAL "check")
  list(APPEND needs testthat)
endif()
foreach(package IN LISTS needs)
  execute_process(COMMAND ${rscript} --vanilla -e
    "quit(status = if (requireNamespace('${package}', quietly = TRUE)) 0 else 1)"
    RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
  if(missing)
    string(TOLOWER ${package} debian)
    message("Skipped: R lacks the package ${package} (Debian: r-cran-${debian})")
    return()
  endif()
endforeach()

set(tarball ${OUT}/selvane_${VERSION}.tar.gz)
if(STEP STREQUAL "build")
  file(REMOVE_RECURSE ${OUT})
  execute_process(COMMAND ${SOURCE_DIR}/scripts/make-r-package ${OUT} RESULT_VARIABLE failed)
  if(failed OR NOT EXISTS ${tarball})
    message(FATAL_ERROR "scripts/make-r-package did not make ${tarball}")
  endif()
  return()
endif()

# Peers that are missing leave their comparisons skipped rather than stop the check.
set(ENV{_R_CHECK_FORCE_SUGGESTS_} false)
set(ENV{LC_ALL} C.UTF-8)
file(REMOVE_RECURSE ${OUT}/check)
file(MAKE_DIRECTORY ${OUT}/check)
execute_process(COMMAND ${R} CMD check --no-manual --output=${OUT}/check ${tarball}
  WORKING_DIRECTORY ${OUT}/check OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE failed)
message("${log}")
string(REGEX MATCH "Status: [^\n]*" status "${log}")
if(failed OR NOT status OR status MATCHES "ERROR|WARNING")
  file(GLOB test_logs ${OUT}/check/selvane.Rcheck/tests/*.Rout.fail)
  foreach(test_log IN LISTS test_logs)
    file(READ ${test_log} text)
    message("${test_log}:\n${text}")
  endforeach()
  message(FATAL_ERROR "R CMD check: ${status}")
endif()
