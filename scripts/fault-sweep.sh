#!/usr/bin/env bash
# Fails every call of the Windows build's seam in turn, under Wine, with each
# of the five Windows errors of the sweep (the test command runs two of them):
#   bash scripts/fault-sweep.sh
# ERROR_SHARING_VIOLATION, ERROR_IO_DEVICE, ERROR_ACCESS_DENIED,
# ERROR_DISK_FULL and ERROR_PATH_NOT_FOUND, over "-all", "-job", "-cld" and
# one driver; about a quarter of an hour on two cores.
#
# Needs what scripts/test.sh makes first: build/ (the black-box tests) and
# build-windows/ (velkoran_faults.exe and the Windows helpers). The Wine
# prefix is WINEPREFIX, or build/wineprefix as the test command makes it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
for needed in build/tests/velkoran_blackbox_tests build-windows/velkoran_faults.exe; do
  [ -e "$needed" ] || { echo "fault-sweep.sh: $needed is missing; run scripts/test.sh" >&2; exit 1; }
done
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
bash scripts/wine-prefix.sh "$WINEPREFIX"
started=$SECONDS
VELKORAN_FAULT_SWEEP=full \
VELKORAN_TARGET=wine \
VELKORAN_TOOL="$root/build-windows/velkoran.exe" \
VELKORAN_FAKE_MAME="$root/build-windows/fake_mame.exe" \
VELKORAN_WINDOWS_HELPERS="$root/build-windows" \
VELKORAN_SHARED_DIR="${VELKORAN_SHARED_DIR:-$root/../shared}" \
  build/tests/velkoran_blackbox_tests --gtest_filter='FaultInjection.*'
echo "fault-sweep.sh: the Windows build's sweep found nothing ($((SECONDS - started)) s)"
