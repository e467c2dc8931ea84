# The R package's tests: STEP build makes the tarball into OUT with scripts/make-r-package;
# STEP check runs R CMD check --no-manual on it and fails on any error or warning. A NOTE is
# printed, and docs/r.md explains each that may come. STEP as_cran runs it --as-cran, offline,
# and fails on any NOTE too whose check docs/r.md does not name in code marks (`checking ...`).
#   cmake -D STEP=build|check|as_cran -D R=... -D SOURCE_DIR=... -D OUT=... -D VERSION=... -P CheckPackage.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(bin ${R} DIRECTORY)
set(rscript ${bin}/Rscript)

# Skipped, with the reason, where R lacks a package the step needs.
set(needs Rcpp)
if(NOT STEP STREQUAL "build")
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
set(options --no-manual)
set(dir ${OUT}/check)
if(STEP STREQUAL "as_cran")
  list(APPEND options --as-cran)
  set(dir ${OUT}/check-as-cran)
  # Offline: no look-ups of CRAN's incoming checks or the URLs, and the files' times are
  # compared with this machine's clock rather than a time server's.
  set(ENV{_R_CHECK_CRAN_INCOMING_} false)
  set(ENV{_R_CHECK_CRAN_INCOMING_REMOTE_} false)
  set(ENV{_R_CHECK_SYSTEM_CLOCK_} false)
endif()
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${R} CMD check ${options} --output=${dir} ${tarball}
  WORKING_DIRECTORY ${dir} OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE failed)
message("${log}")
string(REGEX MATCH "Status: [^\n]*" status "${log}")
if(STEP STREQUAL "as_cran")
  # Its lines name the check: "* checking installed package size ... NOTE".
  file(READ ${SOURCE_DIR}/docs/r.md doc)
  string(REGEX MATCHALL "\\* checking [^\n]* \\.\\.\\. (\\[[^\n]*\\] )?NOTE" notes "${log}")
  foreach(note IN LISTS notes)
    string(REGEX REPLACE "^\\* (checking .*) \\.\\.\\. .*NOTE$" "\\1" name "${note}")
    string(FIND "${doc}" "`${name}`" at)
    if(at LESS 0)
      string(APPEND unexplained "\nR CMD check --as-cran: NOTE of `${name}` on ${tarball} is not explained in ${SOURCE_DIR}/docs/r.md")
    endif()
  endforeach()
endif()
if(failed OR NOT status OR status MATCHES "ERROR|WARNING")
  file(GLOB test_logs ${dir}/selvane.Rcheck/tests/*.Rout.fail)
  foreach(test_log IN LISTS test_logs)
    file(READ ${test_log} text)
    message("${test_log}:\n${text}")
  endforeach()
  message(FATAL_ERROR "R CMD check ${options}: ${status} on ${tarball}")
endif()
if(unexplained)
  message(FATAL_ERROR "${unexplained}")
endif()
