#!/usr/bin/env bash
# Runs the tool's main job on the bundled sample: a small MAME listing served
# by a stand-in MAME through a stand-in command interpreter. Makes the
# sublists of every driver ("-all"), then those of the job list ("-job"),
# into a scratch folder, and lists what was made.
#   bash scripts/demo.sh [scratch folder]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
ensure_packages cmake ninja-build g++

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build --quiet velkoran fake_mame fake_cmd

scratch=${1:-$(mktemp -d /tmp/velkoran-demo.XXXXXX)}
mkdir -p "$scratch/work" "$scratch/mame" "$scratch/sublists"
cp build/fake_mame "$scratch/mame/mame.exe"
cp sample/mame-listing.txt "$scratch/mame/listing.txt"
printf '[config]\r\nMame Path = ..\\mame\\\r\nDestiny Path = ..\\sublists\\\r\n' >"$scratch/work/velkoran.cfg"

cd "$scratch/work"
for option in -all -job; do
  echo "\$ velkoran $option"
  comspec="$OLDPWD/build/fake_cmd" "$OLDPWD/build/velkoran" "$option" | tr -d '\r' | iconv -f CP850 -t UTF-8
done
echo
echo "Sublists in $scratch/sublists:"
ls -l "$scratch/sublists"
