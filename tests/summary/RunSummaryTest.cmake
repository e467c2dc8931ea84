# RunSummary.cmake over LastTest.log here, the record of a real CTest run with --repeat
# until-pass:3 of tests that skip as each runner does, fail once or twice and then pass, always
# fail, or print what looks like CTest's own lines.
#   cmake -D SCRIPT=.../RunSummary.cmake -D WORK=a scratch folder -P RunSummaryTest.cmake
cmake_minimum_required(VERSION 3.25)
set(retries ${WORK}/retries.txt)
file(REMOVE ${retries})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SELVANE_RETRIES_FILE=${retries}
          ${CMAKE_COMMAND} -D LOG=${CMAKE_CURRENT_LIST_DIR}/LastTest.log -D SOURCE_DIR=/src
          -D BUILD_DIR=/src/build-web -P ${SCRIPT}
  OUTPUT_VARIABLE out ERROR_VARIABLE printed RESULT_VARIABLE status)
set(expected [[Skipped tests, and why:
  script_skip: Rscript was not found; install R (Debian: r-base-core) [or not]
  Suite.GTestSkip: permissions do not hold for root
  web.webkit.ReportTest: 'webkit cannot run here: install webkit2gtk-driver'
  silent_skip: (its output gives no reason)

Tests that passed only on a retry, each after a failure:
  flaky: failed once, and passed on its second run
  twice_flaky: failed 2 times, and passed on run 3

]])
if(NOT status EQUAL 0 OR NOT printed STREQUAL expected)
  message(FATAL_ERROR "Printed:\n${out}${printed}\nExpected:\n${expected}")
endif()
file(READ ${retries} listed)
if(NOT listed STREQUAL "flaky (build-web)\ntwice_flaky (build-web)\n")
  message(FATAL_ERROR "Listed for CI:\n${listed}")
endif()
