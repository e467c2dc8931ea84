# Sourced by the other scripts: installs the Debian 12 packages a build needs when missing.

selvane_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  r-base-core r-cran-bayestestr r-cran-effectsize r-cran-bbmle r-cran-performance
  r-cran-rcpp r-cran-testthat
  clang-format
  pybind11-dev python3-dev python3-setuptools python3-pip python3-wheel python3-pandas
  python3-statsmodels
  clang libclang-rt-14-dev llvm clang-tidy cppcheck python3-pyflakes
  xvfb xauth x11-utils libxcb1-dev
  desktop-file-utils appstream
)

# Prints those of the named packages that are not installed, on one line.
missing_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
  done
  echo "${missing[*]}"
}

# Installs the named packages that are not installed yet (as root, or through sudo). Where it
# cannot, it names them and stops: a build that went on would fail later, or check less.
ensure_packages() {
  local missing
  read -ra missing <<<"$(missing_packages "$@")"
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Missing Debian packages: ${missing[*]}. Install them as root:" >&2
      echo "  apt-get install ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  # Another install on the machine holds dpkg's lock for a while: wait for it rather than fail.
  local wait=(-o DPkg::Lock::Timeout=900)
  if ! "${sudo[@]}" apt-get "${wait[@]}" update -qq ||
    ! DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -qq \
      --no-install-recommends "${missing[@]}"; then
    echo "Could not install the Debian packages ${missing[*]}; install them, then run this again." >&2
    exit 1
  fi
}

# The npm packages that FROM/package-lock.json pins, installed into DEST/node_modules with
# `npm ci` unless the same lock file was installed there before; npm comes with Node, or else
# from Debian. Fails where the registry cannot be reached.
#   ensure_npm_lock FROM DEST
ensure_npm_lock() {
  local from=$1 dest=$2
  local stamp=$dest/node_modules/.selvane-package-lock.json
  cmp -s "$from/package-lock.json" "$stamp" && return 0
  command -v npm >/dev/null || ensure_packages npm
  mkdir -p "$dest"
  [ "$from" -ef "$dest" ] || cp "$from/package.json" "$from/package-lock.json" "$dest/"
  (cd "$dest" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) &&
    cp "$from/package-lock.json" "$stamp"
}

# Two build and test jobs at a time unless the caller asks for another number: the scripts run
# on two-core machines that other builds share.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-${SELVANE_JOBS:-2}}

# scripts/cross-windows: mingw-w64 with POSIX threads, GoogleTest's source, Wine, the manifest's
# XML check, wixl for the installer (under faketime) and msitools to finish and read it, a display
# driven by pointer and keyboard with its clipboard and screenshots for the runs of Selvane.exe,
# and the signing check's certificate, signatures and GPG key.
selvane_windows_packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  googletest wine wine64 fonts-wine libxml2-utils wixl msitools faketime groff-base
  xvfb xauth x11-utils xdotool xclip imagemagick
  openssl osslsigncode gnupg
)

# scripts/build-qt-windows: apt-get source and dpkg-source, and the Perl of Qt's header sync.
selvane_qt_windows_packages=(dpkg-dev perl)

# scripts/check-package: the .deb, its gates (lintian, the desktop entry's and the AppStream
# metadata's validators), twine for the Python package's wheel and sdist, a clean Debian 12 root
# fetched from Debian's archive, and a display with its screenshots.
selvane_package_packages=(
  dpkg-dev fakeroot lintian desktop-file-utils appstream twine debootstrap wget
  xvfb x11-utils xdotool imagemagick
)

# scripts/build-web: emscripten (with its clang, binaryen and Node), fast_float for the numbers,
# GoogleTest's source, and for the page's tests the three engines it is tried in (Chromium,
# WebKitGTK on an Xvfb display, Firefox ESR), Selenium to drive the first two and a font with
# every character of the report. npm, for axe-core, only where Node came without it.
selvane_web_packages=(
  emscripten nodejs libfast-float-dev googletest python3
  chromium chromium-driver webkit2gtk-driver xvfb firefox-esr python3-selenium fonts-dejavu-core
)

# bench/cli: hyperfine for whole runs of selvane-report, callgrind (valgrind) for their
# instructions, which load on the machine does not change, R for the run against it, and the
# Release build they time.
selvane_bench_packages=(hyperfine valgrind r-base-core cmake ninja-build g++)

# scripts/release: git for the commit and the source archive, fakeroot so that the packages do not
# carry the packing user's ids, and what every build and check it runs needs.
selvane_release_packages=(
  git fakeroot
  "${selvane_packages[@]}" "${selvane_windows_packages[@]}" "${selvane_qt_windows_packages[@]}"
  "${selvane_package_packages[@]}" "${selvane_web_packages[@]}"
)

# tests/fixtures/r/make-fixtures.R: the R packages whose real output the careful reader's fixtures
# are made from. No test needs them: the fixtures are committed.
selvane_fixture_packages=(
  r-base-core r-cran-lme4 r-cran-nlme r-cran-lavaan r-cran-flexmix r-cran-mclust r-cran-glmmtmb
  r-cran-mgcv r-cran-broom r-cran-bbmle r-cran-performance r-cran-knitr r-cran-readr r-cran-tibble
  r-cran-dplyr
)

# scripts/check-reproducible: what shows where two files differ.
selvane_reproducible_packages=(diffoscope-minimal)
