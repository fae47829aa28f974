#!/usr/bin/env bash
# first-run-packages.sh ROOT: the README's table of what the first run costs names, for each
# script, as many packages as the lists of scripts/deps.sh give it.
set -euo pipefail
VANDREL_ROOT=$1
source "$VANDREL_ROOT/scripts/deps.sh"
# The lists depend on the architecture (wine32:i386); the table is of amd64.
if [ "$(dpkg --print-architecture)" != amd64 ]; then
    echo "SKIP: the table counts the packages of amd64"
    exit 77
fi
status=0
# named SCRIPT COUNT: the row of SCRIPT (its first cell) names COUNT packages.
named() {
    local row
    row=$(grep -F "| $1 |" "$VANDREL_ROOT/README.md" | cut -d '|' -f 3 | tr -d ' ')
    if [ "$row" != "$2" ]; then
        echo "README: the row of $1 names ${row:-no} packages, scripts/deps.sh $2"
        status=1
    fi
}
named '`scripts/demo` on a desktop' ${#VANDREL_BUILD_PACKAGES[@]}
named '`scripts/demo` without a display' \
    $((${#VANDREL_BUILD_PACKAGES[@]} + ${#VANDREL_HEADLESS_PACKAGES[@]}))
named "\`scripts/test\` (the demo's and the tests')" ${#VANDREL_ALL_PACKAGES[@]}
exit $status
