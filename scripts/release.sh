#!/usr/bin/env bash
# Builds the Windows release of the checked-out commit:
#   bash scripts/release.sh
# A fresh Release build of velkoran.exe in build-release/ (MinGW-w64, static,
# stripped), then, in dist/:
#   velkoran-<version>-windows-x64.zip   velkoran.exe and LEEME-README.txt
#   SHA256SUMS                           its checksum, for "sha256sum -c"
# and prints the zip's name, size and SHA-256.
#
# The same commit gives the same bytes: every time in the build is the last
# commit's (SOURCE_DATE_EPOCH, unless the environment sets it), the build
# folder's path stays out of the executable, and the zip's entries have a
# fixed order, time and attributes. Uncommitted changes are refused, since
# the release would not be the commit's.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
ensure_packages cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 python3 git

version=$(sed -n 's/^project(velkoran VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
  echo "release.sh: no version in CMakeLists.txt's project() line" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  if [ -n "$(git status --porcelain)" ]; then
    echo "release.sh: the checkout has uncommitted changes; commit them, or release from a clean clone" >&2
    exit 1
  fi
  export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
elif [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "release.sh: not a git checkout; set SOURCE_DATE_EPOCH to the sources' time" >&2
  exit 1
fi

# Only the project's own flags: none from the environment.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS RCFLAGS
rm -rf build-release
cmake -S . -B build-release -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.toolchain.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVELKORAN_TESTS=OFF >/dev/null
ninja -C build-release --quiet velkoran

zip=velkoran-$version-windows-x64.zip
mkdir -p dist
rm -f "dist/$zip" dist/SHA256SUMS
python3 scripts/release_zip.py "dist/$zip.part" "$version" "$SOURCE_DATE_EPOCH" \
  build-release/velkoran.exe packaging/LEEME-README.txt
mv "dist/$zip.part" "dist/$zip"
(cd dist && sha256sum "$zip" >SHA256SUMS)

echo "dist/$zip"
echo "  size:   $(stat -c %s "dist/$zip") bytes"
echo "  sha256: $(cut -d ' ' -f 1 dist/SHA256SUMS)"
