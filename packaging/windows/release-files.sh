#!/usr/bin/env bash
# release-files.sh BIN STRIP VERSION QT_VERSION FOLDER : the Windows release's files in FOLDER
# (made afresh), from the build's bin folder: the stripped program, the Qt and compiler
# libraries and the plugins it loads, the translations, the readme and the licence texts of
# what it ships. The zip holds FOLDER as it is; the installer puts its files in place.
# The licences are this machine's copies: Debian's of the LGPL and GPL, and the copyright
# files of the packages the libraries come from (Qt and its bundled parts, GCC's runtime,
# mingw-w64's winpthreads).
set -euo pipefail
bin=$1 strip=$2 version=$3 qt_version=$4 folder=$5
here=$(cd "$(dirname "$0")" && pwd)
top=$folder.part
rm -rf "$top"
mkdir -p "$top/platforms" "$top/styles" "$top/translations" "$top/licences"

for file in vandrel.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll \
    libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll; do
    "$strip" --strip-unneeded -o "$top/$file" "$bin/$file"
done
cp "$bin"/translations/*.qm "$top/translations/"

licence() {
    [ -f "$2" ] || { echo "release-files.sh: no $2 on this machine" >&2; exit 1; }
    sed 's/$/\r/' "$2" >"$top/licences/$1"
}
licence LGPL-3.txt /usr/share/common-licenses/LGPL-3
licence GPL-3.txt /usr/share/common-licenses/GPL-3
licence Qt.txt /usr/share/doc/libqt6core6/copyright
licence GCC-runtime.txt /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright
licence mingw-w64.txt /usr/share/doc/mingw-w64-common/copyright
licence Vandrel.txt "$here/../copyright"
sed -e "s/@VERSION@/$version/g" -e "s/@QT_VERSION@/$qt_version/g" -e 's/$/\r/' \
    "$here/README-Windows.txt" >"$top/README-Windows.txt"

rm -rf "$folder"
mv "$top" "$folder"
