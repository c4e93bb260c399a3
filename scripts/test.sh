#!/usr/bin/env bash
# Checks the layer rule of src/ (scripts/layers.sh), then builds everything
# and runs every test:
#   build/          the native tool (GCC), unit and black-box tests
#   build-asan/     the same under Clang with AddressSanitizer and UBSan
#   build-windows/  velkoran.exe, cross-compiled with MinGW-w64, whose
#                   black-box run goes through Wine from build/
#   the release     scripts/release-check.sh: the zip of scripts/release.sh
#                   built twice from clean clones of HEAD and compared, its
#                   velkoran.exe run through the black-box suite under Wine
#   build-fuzz/     the libFuzzer targets, run for 15 seconds each last
#                   (scripts/fuzz.sh), after "-all" of build-asan's tool
#                   over a listing of 1,000,000 lines (fuzz.sh --large)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
ensure_packages cmake ninja-build g++ clang libgtest-dev \
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 mame locales
# The locales of the black-box runs under Wine in Japanese, Russian and
# Spanish Windows code pages.
ensure_locales ja_JP.UTF-8 ru_RU.UTF-8 es_ES.UTF-8

bash scripts/layers.sh

jobs=$(nproc)
root=$PWD

cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.toolchain.cmake \
  -DVELKORAN_TESTS=OFF >/dev/null
ninja -C build-windows -j "$jobs"

cmake -S . -B build -G Ninja -DVELKORAN_WINDOWS_BUILD="$root/build-windows" >/dev/null
ninja -C build -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DVELKORAN_SANITIZE=ON >/dev/null
ninja -C build-asan -j "$jobs"

export WINEPREFIX=${VELKORAN_WINEPREFIX:-$root/build/wineprefix}
bash scripts/wine-prefix.sh "$WINEPREFIX"
# One Wine server for every run of the suites, instead of one started and
# stopped again whenever the runs leave a gap: a run that starts while the
# last server shuts down can fail. Ended after the suites.
WINEDEBUG=-all wineserver -p

status=0
(cd build-asan && ctest --no-tests=error --output-on-failure -j "$jobs") || status=1
(cd build && ctest --no-tests=error --output-on-failure -j "$jobs") || status=1
bash scripts/release-check.sh || status=1
wineserver -k 2>/dev/null || true
bash scripts/fuzz.sh --large || status=1
bash scripts/fuzz.sh 15 || status=1
exit $status
