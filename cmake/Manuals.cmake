# The man pages, written from NAME.1.in with the version and a date. Elsewhere than on Windows
# they are installed gzipped, as Debian's policy and lintian want them: gzip -9n, the best
# compression and neither the file's name nor a time in the header, so that the same page gives
# the same bytes on every build.
include(GNUInstallDirs)

# The title line's date: the day the build was configured, or the day SOURCE_DATE_EPOCH names
# where it is set, as reproducible packages want.
string(TIMESTAMP SELVANE_MAN_DATE "%Y-%m-%d" UTC)

# Writes NAME.1 from NAME.1.in of the current source folder into the current build folder and,
# except on Windows, installs it as man1/NAME.1.gz.
function(selvane_manual name)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name}.1)
  configure_file(${name}.1.in ${page} @ONLY)
  if(NOT WIN32)
    find_program(SELVANE_GZIP gzip REQUIRED)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${SELVANE_GZIP} -9nkf ${page}
      DEPENDS ${page}
      COMMENT "Compressing the man page ${name}.1"
      VERBATIM)
    add_custom_target(${name}_man_page ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endfunction()
