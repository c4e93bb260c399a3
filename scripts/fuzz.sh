#!/usr/bin/env bash
# Fuzzes the tool's parsers with libFuzzer, built by Clang with
# AddressSanitizer and UBSan in build-fuzz/: the line reader, the settings
# lines, the names database rows, the listing lines of both layouts, the
# one-pass listing index, the rule for names appended to the destination
# folder and the decoder of files that users edit with the letter-safe cuts,
# each checked against a plain model of its rules.
# Every target runs for the given seconds on its seed corpus
# (tests/fuzz/corpus/<target>, only read: new inputs go to a scratch folder)
# and its final stats line is printed. A crash, a leak or a broken property
# fails the script and keeps the scratch folder with the input.
#   bash scripts/fuzz.sh [seconds per target]   (15 by default)
#   bash scripts/fuzz.sh --large                "velkoran -all" built with the
#       sanitizers on a listing of 1,000,000 lines over 20,000 drivers, with
#       LeakSanitizer: time, peak memory and the leak report
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
ensure_packages cmake ninja-build clang libclang-rt-14-dev

root=$PWD
targets=(line_file settings names listing_line listing_index windows_names decoder)

# Runs "$1 -all" (a tool of build-asan) in the scratch folder $scratch under
# /usr/bin/time, into a fresh destination; output in $scratch/$2.*. Checks
# the sublists: 20,000 of them, two against a count of their lines in the
# listing. Gives the tool's status, or 1 when the sublists are wrong.
large_run() {
  local tool=$1 name=$2 status=0
  rm -rf "$scratch/dest" && mkdir "$scratch/dest"
  (cd "$scratch/work" &&
    ASAN_OPTIONS=detect_leaks=1 comspec="$root/build-asan/fake_cmd" \
      /usr/bin/time -v -o "../$name.time" "$root/build-asan/$tool" -all >"../$name.out" 2>"../$name.err") || status=$?
  local sublists driver games
  sublists=$(find "$scratch/dest" -name '*.lst' | wc -l)
  echo "$tool -all: exit status $status, $sublists sublists"
  [ "$sublists" -eq 20000 ] || status=1
  for driver in d0000001 d0019999; do
    games=$(grep -c "src/drivers/$driver\.c" "$scratch/mame/listing.txt")
    if [ "$(($(wc -l <"$scratch/dest/$driver.lst") - 12))" -ne "$games" ]; then
      echo "  $driver.lst does not hold its $games games"
      status=1
    fi
  done
  return $status
}

large() {
  ensure_packages libgtest-dev time
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DVELKORAN_SANITIZE=ON >/dev/null
  if ! build_log=$(ninja -C build-asan velkoran fake_mame fake_cmd 2>&1); then
    echo "$build_log"
    echo "large listing: build FAILED"
    return 1
  fi

  scratch=$(mktemp -d /tmp/velkoran-large.XXXXXX)
  mkdir -p "$scratch/work" "$scratch/mame"
  cp build-asan/fake_mame "$scratch/mame/mame.exe"
  # Game i belongs to driver i/50 when i is even, to driver i*7919 mod 20000
  # (an odd one) when it is odd: runs of one driver mixed with scattered lines.
  awk 'BEGIN {
    for (i = 0; i < 1000000; i++) {
      d = i % 2 ? (i * 7919) % 20000 : int(i / 50)
      printf "%-8s src/drivers/%s.c\r\n", sprintf("g%07d", i), sprintf("d%07d", d)
    }
  }' >"$scratch/mame/listing.txt"
  printf '[config]\r\nMame Path = ..\\mame\\\r\nDestiny Path = ..\\dest\\\r\n' >"$scratch/work/velkoran.cfg"
  : >"$scratch/work/Mame Sublists Names.bd"
  : >"$scratch/work/Mame Sublists Job List.tra"
  echo "large listing: $(wc -l <"$scratch/mame/listing.txt") lines"

  local status=0
  # Time and peak memory; the sanitizer build checks for leaks as a run
  # that reached its end exits.
  large_run velkoran tool || status=1
  grep -E 'Elapsed \(wall clock\)|Maximum resident set size' "$scratch/tool.time" | sed 's/^\s*/  /'
  if grep -q 'Sanitizer' "$scratch/tool.err"; then
    echo "  sanitizer report:"
    head -n 40 "$scratch/tool.err" | sed 's/^/    /'
    status=1
  else
    echo "  leak report: none (LeakSanitizer on)"
  fi
  if [ "$status" -ne 0 ]; then
    echo "large listing: FAILED, see $scratch"
    return 1
  fi
  rm -rf "$scratch"
}

if [ "${1:-}" = --large ]; then
  large
  exit
fi
seconds=${1:-15}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELKORAN_FUZZ=ON -DVELKORAN_TESTS=OFF >/dev/null
# The build speaks only when it fails.
if ! build_log=$(ninja -C build-fuzz "${targets[@]/#/fuzz_}" 2>&1); then
  echo "$build_log"
  echo "fuzz targets: build FAILED"
  exit 1
fi

runs=$(mktemp -d "$root/build-fuzz/runs.XXXXXX")
status=0
for target in "${targets[@]}"; do
  mkdir -p "$runs/$target/corpus" "$runs/$target/crashes"
  log=$runs/$target/log.txt
  if build-fuzz/tests/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
    -artifact_prefix="$runs/$target/crashes/" "$runs/$target/corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
    echo "$target: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)"
  else
    status=1
    echo "$target: FAILED"
    grep -E 'failed:|ERROR:|SUMMARY:|Test unit written' "$log" | head -n 10 | sed 's/^/  /'
    echo "  input and log kept in $runs/$target"
  fi
done
if [ "$status" -eq 0 ]; then
  rm -rf "$runs"
fi
exit $status
