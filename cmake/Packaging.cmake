# The packages, made by `cpack` in a build tree: on Windows the zip and the installer, elsewhere
# the Debian package (`cpack -G DEB`).
set(CPACK_PACKAGE_NAME selvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${SELVANE_RIGHTS_HOLDER}")
set(CPACK_PACKAGE_CONTACT "${SELVANE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "model selection by the Bayesian Information Criterion")
# Lines of the package's long description, as Debian keeps them under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Selvane reads a text file that lists candidate models fitted to the same data,"
  "each with its BIC value, and reports for every model its BIC difference from"
  "the best model, its BIC posterior probability (Schwarz weight) and the Bayes"
  "factor of the best model against it. The package holds the desktop program"
  "and the command-line companion selvane-report.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  include(${PROJECT_SOURCE_DIR}/packaging/windows/WindowsPackaging.cmake)
else()
  # The Debian package (scripts/check-package makes and tries it). It installs under /usr, the
  # DEB generator's own prefix, whatever the build's install prefix is.
  # selvane_1.1.0-1_amd64.deb: the first Debian revision of the version.
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_VERSION ${SELVANE_PACKAGE_VERSION})
  set(CPACK_DEBIAN_PACKAGE_RELEASE ${SELVANE_DEBIAN_REVISION})
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # dpkg-shlibdeps names the libraries the programs link; Qt opens its platform plugins at run
  # time, so the package that holds them (X11 and Wayland) is named here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()

include(CPack)
