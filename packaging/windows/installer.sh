#!/usr/bin/env bash
# installer.sh FOLDER ICON VERSION OUT.exe : the installer of the release files in FOLDER
# (release-files.sh), made with makensis from installer.nsi. The files it installs and the
# uninstaller removes are listed here from FOLDER, so the two lists are the same.
set -euo pipefail
folder=$1 icon=$2 version=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
lists=$(mktemp -d "$(dirname "$out")/.installer.XXXXXX")
trap 'rm -rf "$lists"' EXIT

# NSIS strings: a $ doubled; Windows names with backslashes.
nsis() { local s=${1//\$/\$\$}; printf '%s' "$s"; }
windows() { local s=${1//\//\\}; printf '%s' "$s"; }
(
    cd "$folder"
    find . -type d | sort | while read -r dir; do
        dir=${dir#.}; dir=${dir#/}
        echo "SetOutPath \"\$INSTDIR${dir:+\\}$(windows "$(nsis "$dir")")\""
        find "./$dir" -mindepth 1 -maxdepth 1 -type f | sort | while read -r file; do
            echo "File \"$(nsis "$folder/${file#./}")\""
        done
    done
    echo 'SetOutPath "$INSTDIR"'
) >"$lists/files.nsh"
(
    cd "$folder"
    find . -type f | sort | while read -r file; do
        echo "Delete \"\$INSTDIR\\$(windows "$(nsis "${file#./}")")\""
    done
    # The deepest folders first: a folder goes only once it is empty.
    find . -mindepth 1 -type d | sort -r | while read -r dir; do
        echo "RMDir \"\$INSTDIR\\$(windows "$(nsis "${dir#./}")")\""
    done
) >"$lists/unfiles.nsh"

version4=$(echo "$version.0.0.0" | cut -d. -f1-4)
rm -f "$out.part"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION4="$version4" \
    -DLISTS="$lists" -DICON="$icon" -DOUTFILE="$out.part" "$here/installer.nsi"
mv "$out.part" "$out"
