# What a Windows user gets, and the two packages made from it: the zip (CPack's ZIP generator)
# and the installer (CPack's External generator, which runs CPackMsi.cmake on the staged
# install). Both install the same stripped files; `cpack` in the build tree makes both.
# Included by cmake/Packaging.cmake before CPack.

set(windows_generated ${PROJECT_BINARY_DIR}/generated/windows)

# The licence with Windows line ends and a .txt name, so that a double-click opens it.
configure_file(${PROJECT_SOURCE_DIR}/COPYING ${windows_generated}/COPYING.txt @ONLY
  NEWLINE_STYLE CRLF)
# The read-me in two versions: the zip's for an unpacked folder, the installer's for an
# installed program.
foreach(kind zip installed)
  file(READ ${CMAKE_CURRENT_LIST_DIR}/README-${kind}.txt WINDOWS_README_USE)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${windows_generated}/${kind}/README.txt
    @ONLY NEWLINE_STYLE CRLF)
endforeach()
# The programs and their pictures go to the same folder (SELVANE_INSTALL_BINDIR); these lie
# beside them. Files installed into subfolders of it, such as examples, reach both packages too.
install(FILES ${windows_generated}/COPYING.txt ${windows_generated}/zip/README.txt
  DESTINATION ${SELVANE_INSTALL_BINDIR})

set(SELVANE_PACKAGE_DIR ${PROJECT_BINARY_DIR} CACHE PATH "Where cpack puts the Windows packages")
# The zip's name and the name of the folder in it.
set(SELVANE_ZIP_NAME Selvane-${SELVANE_PACKAGE_VERSION}-win64)
set(SELVANE_MSI_FILE_NAME Selvane-${SELVANE_PACKAGE_VERSION}-x64.msi)
set(CPACK_PACKAGE_DIRECTORY ${SELVANE_PACKAGE_DIR})
set(CPACK_PACKAGE_FILE_NAME ${SELVANE_ZIP_NAME})
set(CPACK_GENERATOR ZIP)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackProject.cmake)
string(TIMESTAMP CPACK_SELVANE_SOURCE_DATE_EPOCH "%s" UTC)
# The staged programs are signed, when a certificate is given, before either package is made
# from them: the zip and the installer then hold the same signed bytes.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CPackSign.cmake)

# wixl writes the time of day into the installer; it runs under faketime at SOURCE_DATE_EPOCH,
# and msibuild (msitools) then gives it a package code of its own in place of a random one.
find_program(SELVANE_WIXL wixl)
find_program(SELVANE_MSIBUILD msibuild)
find_program(SELVANE_FAKETIME faketime)
if(SELVANE_WIXL AND SELVANE_MSIBUILD AND SELVANE_FAKETIME)
  set(SELVANE_MAKES_MSI ON)
  list(APPEND CPACK_GENERATOR External)
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CPackMsi.cmake)
  set(CPACK_SELVANE_WIXL ${SELVANE_WIXL})
  set(CPACK_SELVANE_MSIBUILD ${SELVANE_MSIBUILD})
  set(CPACK_SELVANE_FAKETIME ${SELVANE_FAKETIME})
  set(CPACK_SELVANE_MSI_FILE_NAME ${SELVANE_MSI_FILE_NAME})
  set(CPACK_SELVANE_MSI_PRODUCT_NAME ${PROJECT_NAME})
  set(CPACK_SELVANE_MSI_DESCRIPTION "Model selection by the Bayesian Information Criterion")
  set(CPACK_SELVANE_MSI_ICON ${PROJECT_SOURCE_DIR}/resources/Selvane.ico)
  set(CPACK_SELVANE_MSI_README ${windows_generated}/installed/README.txt)
else()
  message(STATUS "wixl, msibuild (msitools) or faketime not found: cpack makes the zip but no Windows installer")
endif()
