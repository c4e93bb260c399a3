#!/usr/bin/env bash
# Makes the Wine prefix in which the Windows build's black-box tests run:
#   bash scripts/wine-prefix.sh DIR
# Creates DIR as a 64-bit prefix when it is not one yet, without a display and
# without the Mono and Gecko installers, and waits until Wine has written it
# out. A prefix made earlier is left as it is, so calling this again costs
# nothing. Wine's chatter while it sets up the prefix is discarded.
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: bash scripts/wine-prefix.sh DIR" >&2
  exit 2
fi
mkdir -p "$1"
prefix=$(cd "$1" && pwd)
marker="$prefix/.velkoran-prefix-ready"
[ -f "$marker" ] && exit 0

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# wineboot -i also completes a prefix that an interrupted run left half made.
if ! wineboot -i >/dev/null 2>&1; then
  echo "wine-prefix.sh: wineboot could not set up $prefix" >&2
  exit 1
fi
wineserver -w
[ -f "$prefix/system.reg" ] || { echo "wine-prefix.sh: no prefix was made in $prefix" >&2; exit 1; }
touch "$marker"
