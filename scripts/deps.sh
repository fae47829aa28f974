# Sourced by the scripts: installs the Debian packages that building, testing and the demo need.
VANDREL_PACKAGES=(
  g++ cmake ninja-build pkg-config clang-format git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev libgl-dev libx11-dev
  xvfb xauth openbox wmctrl xdotool xclip x11-utils imagemagick trayer
  pulseaudio pulseaudio-utils tesseract-ocr tesseract-ocr-eng dbus-daemon
  fonts-wine fonts-dejavu-extra chromium wine gcc-mingw-w64-x86-64
  scdoc desktop-file-utils appstream lintian dpkg-dev man-db file
  clang libclang-rt-14-dev python3
  libpulse-dev
)

vandrel_install_deps() {
  local missing=()
  local p
  for p in "${VANDREL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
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
