# Sourced by the scripts: the Debian packages they need, installed when missing.

# Building the browser and its lab (manual page, icons and translations included), and the
# window's faces.
VANDREL_BUILD_PACKAGES=(
  g++ cmake ninja-build
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools libgl-dev libx11-dev
  scdoc fonts-wine fonts-dejavu-extra libpulse-dev
)
# Without a display: the virtual one, its window manager, and what the demo looks with.
VANDREL_HEADLESS_PACKAGES=(xvfb openbox wmctrl xdotool imagemagick)
# What the tests, the benchmarks, the package checks and the fuzzing add.
VANDREL_TEST_PACKAGES=(
  pkg-config clang-format git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  xauth xclip x11-utils trayer
  pulseaudio pulseaudio-utils tesseract-ocr tesseract-ocr-eng dbus-daemon
  chromium wine gcc-mingw-w64-i686
  desktop-file-utils appstream lintian dpkg-dev man-db file
  clang libclang-rt-14-dev
  at-spi2-core python3-pyatspi
)
# The game and the stand-in are 32-bit Windows programs: on amd64, Wine's 32-bit half comes from
# the i386 architecture, which vandrel_install_deps enables for it.
[ "$(dpkg --print-architecture 2>/dev/null)" != amd64 ] || VANDREL_TEST_PACKAGES+=(wine32:i386)
VANDREL_ALL_PACKAGES=("${VANDREL_BUILD_PACKAGES[@]}" "${VANDREL_HEADLESS_PACKAGES[@]}"
  "${VANDREL_TEST_PACKAGES[@]}")

# vandrel_install_deps PACKAGE... : installs those of them that are missing.
vandrel_install_deps() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  # wine32:i386 needs the i386 architecture's lists.
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
  fi
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# vandrel_build DIR [cmake options...]
vandrel_build() {
  local dir=$1
  shift
  cmake -S "$VANDREL_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j "$(nproc)"
}
# The Windows build (scripts/windows): the win64 cross compilers with posix threads, Wine to run
# what they make, Debian's Qt for its host tools, GoogleTest's sources, and for the end-to-end
# tests the virtual display and the 32-bit stand-in game with its Wine; zip and NSIS make the
# release zip and installer, unzip unpacks the zip for its test; fonts-wine has the faces the
# program takes under Wine.
VANDREL_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine xz-utils
  zip unzip nsis fonts-wine cmake ninja-build qt6-base-dev qt6-tools-dev qt6-l10n-tools libgtest-dev
  gcc-mingw-w64-i686
  "${VANDREL_HEADLESS_PACKAGES[@]}")
[ "$(dpkg --print-architecture 2>/dev/null)" != amd64 ] || VANDREL_WINDOWS_PACKAGES+=(wine32:i386)
