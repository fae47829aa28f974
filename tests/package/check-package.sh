#!/usr/bin/env bash
# check-package.sh BUILD_DIR [DEB]: checks the Debian package of a build (made here by cpack when
# DEB is not given) and the trees that `cmake --install` gives: the package's files and control
# fields, lintian, the desktop entry, the metainfo, the manual page, the icons, and the installed
# program's --version. Everything happens in a temporary folder; a failure shows the tails of
# the tools' logs.
set -euo pipefail
build=$1
deb=${2:-}
source "$(dirname "$0")/../../scripts/lab.sh"
lab_begin package

if [ -z "$deb" ]; then
    "${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
        fail "cpack could not build the package"
    deb=$(echo "$work"/cpack/vandrel_*.deb)
fi
[ -f "$deb" ] || fail "no package at $deb"

# The installed trees: the program by default, the lab only as its own component.
"${CMAKE:-cmake}" --install "$build" --prefix "$work/prefix" >/dev/null
"${CMAKE:-cmake}" --install "$build" --prefix "$work/lab" --component lab >/dev/null
for f in bin/vandrel-master bin/vandrel-monitor bin/nfk-game bin/basenfk \
    share/vandrel/sample-servers.txt; do
    [ -e "$work/lab/$f" ] || fail "the lab component lacks $f"
    [ ! -e "$work/prefix/$f" ] || fail "the default install holds the lab's $f"
done
# One version: the project's, the installed program's and the package's.
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ "$("$work/prefix/bin/vandrel" --version)" = "Vandrel $project_version" ] ||
    fail "installed vandrel --version says '$("$work/prefix/bin/vandrel" --version)'"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
expect_field() { # NAME EXTENDED-REGEX
    field "$1" | grep -Eq "$2" || fail "control field $1 is '$(field "$1")', expected /$2/"
}
expect_field Package '^vandrel$'
expect_field Version "^${project_version//./\\.}$"
expect_field Architecture "^$(dpkg --print-architecture)$"
expect_field Maintainer '^[^<]+ <[^@ ]+@[^> ]+>$'
expect_field Section '^net$'
expect_field Recommends '^fonts-wine, fonts-dejavu-extra, libpulse0$'
expect_field Suggests '^wine$'
# dpkg-shlibdeps found the libraries: versioned, not a list written by hand.
for dep in 'libc6 \(>= ' 'libqt6core6 \(>= ' 'libqt6gui6 \(>= ' 'libqt6widgets6 \(>= ' \
    'libstdc\+\+6 \(>= ' qt6-qpa-plugins; do
    expect_field Depends "(^|, )$dep"
done
[ "$(field Description | wc -l)" -ge 3 ] || fail "the description has no extended part"

# Files: everything under /usr, the program's files present, no lab tool.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/files"
! grep -v '^usr/' "$work/files" || fail "files outside /usr"
! grep -E 'vandrel-master|vandrel-monitor|nfk-game|basenfk|sample-servers' "$work/files" ||
    fail "the package holds lab files"
sizes=(16 22 24 32 48 64 128 256)
wanted=(usr/bin/vandrel usr/share/applications/vandrel.desktop usr/share/man/man1/vandrel.1.gz
    usr/share/vandrel/status.html usr/share/vandrel/translations/vandrel_ru.qm
    usr/share/doc/vandrel/copyright usr/share/doc/vandrel/changelog.gz
    usr/share/icons/hicolor/scalable/apps/vandrel.svg)
for s in "${sizes[@]}"; do wanted+=("usr/share/icons/hicolor/${s}x$s/apps/vandrel.png"); done
for f in "${wanted[@]}"; do grep -qx "$f" "$work/files" || fail "the package lacks $f"; done
[ "$(grep -c '^usr/share/metainfo/.*\.metainfo\.xml$' "$work/files")" = 1 ] ||
    fail "the package holds no single metainfo file"

lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || fail "lintian"

root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share

# The menu entry: valid without even a hint, and its command and icon are in the package.
desktop=$share/applications/vandrel.desktop
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || fail "desktop-file-validate"
[ ! -s "$work/desktop.log" ] || fail "desktop-file-validate: $(cat "$work/desktop.log")"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not in the package"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$share/icons/hicolor/48x48/apps/$icon_name.png" ] || fail "Icon=$icon_name has no icon"

metainfo=$(echo "$share"/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate"
grep -q '<launchable type="desktop-id">vandrel.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch vandrel.desktop"
grep -q "<release version=\"$project_version\"" "$metainfo" ||
    fail "the metainfo has no release $project_version"

# The manual page renders without a warning and documents the options.
MANWIDTH=80 man --warnings -E UTF-8 -l "$share/man/man1/vandrel.1.gz" >"$work/man.txt" \
    2>"$work/man.err" || fail "man could not render the page"
[ ! -s "$work/man.err" ] || { cat "$work/man.err" >&2; fail "the manual page has warnings"; }
for option in --master --help --version --list --format --timeout; do
    grep -q -- "$option" "$work/man.txt" || fail "the manual page lacks $option"
done

# Each icon has the size its folder names and the picture on it (nearly all of it opaque).
for s in "${sizes[@]}"; do
    png=$share/icons/hicolor/${s}x$s/apps/vandrel.png
    got=$(identify -format '%wx%h' "$png")
    [ "$got" = "${s}x$s" ] || fail "the ${s}x$s icon is $got"
    covered=$(convert "$png" -alpha extract -format '%[fx:mean > 0.9]' info:)
    [ "$covered" = 1 ] || fail "the ${s}x$s icon is (nearly) empty"
done
[ "$(grep -c '<path' "$share/icons/hicolor/scalable/apps/vandrel.svg")" -ge 2 ] ||
    fail "the scalable icon lacks its shapes"

# The packed program runs too (stripping left it whole).
[ "$("$root/usr/bin/vandrel" --version)" = "Vandrel $project_version" ] ||
    fail "the packed vandrel --version says '$("$root/usr/bin/vandrel" --version)'"

echo "package checks passed: $deb"
