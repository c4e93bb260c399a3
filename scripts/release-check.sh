#!/usr/bin/env bash
# Checks the Windows release of the committed HEAD:
#   bash scripts/release-check.sh
# Runs scripts/release.sh in two fresh clones of HEAD, in two folders of
# their own (the second with a blank in its path, another TZ, umask and
# locale, and built later), fails unless the two zips are the same bytes,
# checks SHA256SUMS, the zip's entries and the guide's form, then runs the
# black-box suite's Wine cases against the velkoran.exe taken out of the zip;
# those cases include its imports, version resource and manifest. The fault
# sweep and the seam's table, which run the test builds of build-windows/
# rather than velkoran.exe, are left to the test command.
#
# Needs what scripts/test.sh makes first: build/ (the black-box tests),
# build-windows/ (the stand-in MAME and the Windows helpers) and a ready Wine
# prefix in WINEPREFIX. Uncommitted changes are not part of the release: the
# clones hold HEAD only, while the tests are those of build/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/lib.sh
ensure_packages git python3 binutils-mingw-w64-x86-64

for needed in build/tests/velkoran_blackbox_tests build-windows/fake_mame.exe; do
  [ -e "$needed" ] || { echo "release-check.sh: $needed is missing; run scripts/test.sh" >&2; exit 1; }
done
: "${WINEPREFIX:?release-check.sh: WINEPREFIX must name a Wine prefix (scripts/wine-prefix.sh)}"

started=$SECONDS
work=$(mktemp -d "${TMPDIR:-/tmp}/velkoran-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
head=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain)" ]; then
  echo "release-check.sh: uncommitted changes are left out; checking the release of HEAD $head"
fi

# clone FOLDER: a fresh clone of HEAD in FOLDER.
clone() {
  git -c advice.detachedHead=false clone -q "$root" "$1"
  [ "$(git -C "$1" rev-parse HEAD)" = "$head" ] || { echo "release-check.sh: the clone in $1 is not at $head" >&2; exit 1; }
}

clone "$work/first"
(cd "$work/first" && umask 022 && TZ=UTC LC_ALL=C bash scripts/release.sh) >"$work/first.log"
clone "$work/second one/velkoran"
(cd "$work/second one/velkoran" && umask 077 && TZ=XST-13:45 LC_ALL=C.UTF-8 bash scripts/release.sh) >"$work/second.log"
cat "$work/second.log"

first=$(echo "$work"/first/dist/velkoran-*-windows-x64.zip)
second=$(echo "$work"/"second one"/velkoran/dist/velkoran-*-windows-x64.zip)
if ! cmp "$first" "$second"; then
  echo "release-check.sh: two builds of $head differ:" >&2
  cat "$work/first.log" >&2
  exit 1
fi
(cd "$work/first/dist" && sha256sum --quiet -c SHA256SUMS)
echo "release-check.sh: both builds give the same zip ($((SECONDS - started)) s)"

# The zip holds the executable and the guide, nothing else; the guide is
# UTF-8 with a byte order mark and CR LF line ends; the executable carries
# no link time.
python3 - "$first" "$work/unpacked" <<'PYTHON'
import struct, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive:
    names = archive.namelist()
    if names != ["velkoran.exe", "LEEME-README.txt"]:
        sys.exit(f"release-check.sh: the zip holds {names}")
    archive.extractall(sys.argv[2])
    guide = archive.read("LEEME-README.txt")
    exe = archive.read("velkoran.exe")
if not guide.startswith(b"\xef\xbb\xbf") or guide.count(b"\n") != guide.count(b"\r\n") \
        or guide.count(b"\r") != guide.count(b"\r\n") or not guide.endswith(b"\r\n"):
    sys.exit("release-check.sh: the guide is not BOM-marked text with CR LF line ends")
guide.decode("utf-8")
pe = struct.unpack_from("<I", exe, 0x3C)[0]
if exe[pe:pe + 4] != b"PE\0\0" or struct.unpack_from("<I", exe, pe + 8)[0] != 0:
    sys.exit("release-check.sh: velkoran.exe carries a link time")
PYTHON

imports=$(x86_64-w64-mingw32-objdump -p "$work/unpacked/velkoran.exe" | sed -n 's/^\tDLL Name: //p' | tr '\n' ' ')
if [ "$imports" != "KERNEL32.dll msvcrt.dll " ]; then
  echo "release-check.sh: velkoran.exe imports $imports" >&2
  exit 1
fi

suite_started=$SECONDS
VELKORAN_TARGET=wine \
VELKORAN_TOOL="$work/unpacked/velkoran.exe" \
VELKORAN_FAKE_MAME="$root/build-windows/fake_mame.exe" \
VELKORAN_WINDOWS_HELPERS="$root/build-windows" \
VELKORAN_OBJDUMP="$(command -v x86_64-w64-mingw32-objdump)" \
VELKORAN_SHARED_DIR="${VELKORAN_SHARED_DIR:-$root/../shared}" \
  build/tests/velkoran_blackbox_tests --gtest_brief=1 --gtest_filter='-FaultInjection.*:SeamContract.*'
echo "release-check.sh: the zip's velkoran.exe passes the black-box suite under Wine" \
  "($((SECONDS - suite_started)) s; $((SECONDS - started)) s in all)"
