#!/usr/bin/env bash
# Times "velkoran -all" against a one-pass awk script that writes the same
# sublists, one "<driver>.lst" per driver, and checks that both give the same
# games per driver. Rows:
#   synthetic  48,000 games over 4,500 drivers, made by bench_listing
#   mame078    MAME 0.78's "-listsourcefile" listing, from ../shared/data
#   current    what the installed MAME (/usr/games/mame) prints for
#              "-listsource", read by the tool with "Mame List Option"
# Each timed run removes and makes its output folder, then runs its command;
# the two commands take turns, one warm-up each and then VELKORAN_BENCH_PAIRS
# (11) timed pairs. Prints the median wall times and their ratio.
#   bash scripts/bench.sh [row...]        (all rows by default)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
ensure_packages cmake ninja-build g++

root=$PWD
build=$root/build-bench
pairs=${VELKORAN_BENCH_PAIRS:-11}
all_rows=(synthetic mame078 current)
rows=("$@")
[ ${#rows[@]} -gt 0 ] || rows=("${all_rows[@]}")
for row in "${rows[@]}"; do
  case $row in
    synthetic | mame078 | current) ;;
    *) echo "usage: bash scripts/bench.sh [${all_rows[*]}]" >&2; exit 2 ;;
  esac
done

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKORAN_TESTS=OFF >/dev/null
ninja -C build-bench --quiet velkoran fake_mame fake_cmd bench_listing

# awk keeps every sublist open, one file a driver.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true

# The classic layout: "<game> src/drivers/<driver>.c".
classic_peer='
{
  sub(/\r$/, "")
  at = index($0, "src/drivers/")
  if (at == 0) next
  driver = substr($0, at + 12)
  dot = index(driver, ".")
  if (dot < 2) next
  driver = substr(driver, 1, dot - 1)
  game = substr($0, 1, index($0 " ", " ") - 1)
  print game > (out "/" driver ".lst")
}'

# The current layout: "<game>", blanks, "<folder>/<driver>.cpp"; devices
# have no sublist.
current_peer='
{
  sub(/\r$/, "")
  blank = index($0, " ")
  if (blank < 2) next
  game = substr($0, 1, blank - 1)
  source = substr($0, blank)
  sub(/^ +/, "", source)
  if (source == "" || substr(source, 1, 8) == "devices/") next
  driver = source
  sub(/.*\//, "", driver)
  sub(/.*\\/, "", driver)
  sub(/\.[^.]*$/, "", driver)
  if (driver == "") next
  print game > (out "/" driver ".lst")
}'

# Set by each row: its folder and its awk script.
dir=
peer=

run_velkoran() (
  cd "$dir/work" && rm -rf ../out && mkdir ../out && comspec="$build/fake_cmd" "$build/velkoran" -all >/dev/null
)

run_awk() (
  cd "$dir/awk" && rm -rf out && mkdir out && awk -v out=out "$peer" "$dir/mame/listing.txt"
)

# Runs a command; its wall time in nanoseconds goes to $elapsed.
elapsed=0
timed() {
  local start
  start=$(date +%s%N)
  "$@" || { local code=$?; echo "$1 failed with status $code, in $dir" >&2; return 1; }
  elapsed=$(($(date +%s%N) - start))
}

median() {
  printf '%s\n' "$@" | sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] / 1e9 }'
}

# Compares velkoran's sublists, past their 12 header lines, with awk's. With
# "cut", awk's sublists of drivers longer than 8 characters may be missing
# from velkoran's, whose classic layout cuts driver names to 8.
same_games() {
  local cut=$1 vel=$dir/out mine=$dir/awk/out
  (cd "$vel" && LC_ALL=C ls) >"$dir/velkoran.files"
  (cd "$mine" && LC_ALL=C ls) >"$dir/awk.files"
  local extra missing
  extra=$(LC_ALL=C comm -23 "$dir/velkoran.files" "$dir/awk.files" | head -n 1)
  if [ -n "$extra" ]; then
    echo "velkoran made $extra, awk did not" >&2
    return 1
  fi
  missing=$(LC_ALL=C comm -13 "$dir/velkoran.files" "$dir/awk.files" |
    awk -v cut="$cut" '!(cut == "cut" && length($0) > 12)' | head -n 1)
  if [ -n "$missing" ]; then
    echo "awk made $missing, velkoran did not" >&2
    return 1
  fi
  local files
  mapfile -t files < <(LC_ALL=C comm -12 "$dir/velkoran.files" "$dir/awk.files")
  if [ ${#files[@]} -eq 0 ]; then
    echo "no sublists" >&2
    return 1
  fi
  (cd "$vel" && awk 'FNR == 1 { print "== " FILENAME } FNR > 12 { sub(/\r$/, ""); print }' "${files[@]}") \
    >"$dir/velkoran.games"
  (cd "$mine" && awk 'FNR == 1 { print "== " FILENAME } { print }' "${files[@]}") >"$dir/awk.games"
  awk -v a="$dir/velkoran.games" -v b="$dir/awk.games" '
    function shown(line, more) { return more && line !~ /^== / ? "\"" line "\"" : "the end of the file" }
    BEGIN {
      for (;;) {
        more_a = (getline line_a < a) > 0
        more_b = (getline line_b < b) > 0
        if (!more_a && !more_b) exit 0
        if (more_a != more_b || line_a != line_b) {
          print "in " file ", velkoran has " shown(line_a, more_a) " where awk has " shown(line_b, more_b) >"/dev/stderr"
          exit 1
        }
        if (line_a ~ /^== /) file = substr(line_a, 4)
      }
    }'
}

# Results for the table, one line a row.
table=()
status=0

# bench_row <row> <listing> <classic or current>
bench_row() {
  local row=$1 listing=$2 option cut=
  if [ "$3" = classic ]; then
    peer=$classic_peer option= cut=cut
  else
    peer=$current_peer option=-listsource
  fi
  echo "== $row: $(wc -l <"$listing") lines, $pairs pairs"
  dir=$build/runs/$row
  rm -rf "$dir"
  mkdir -p "$dir/work" "$dir/mame" "$dir/out" "$dir/awk/out"
  cp "$build/fake_mame" "$dir/mame/mame.exe"
  cp "$listing" "$dir/mame/listing.txt"
  {
    printf '[config]\r\nMame Path = ..\\mame\\\r\nDestiny Path = ..\\out\\\r\n'
    [ -z "$option" ] || printf 'Mame List Option = %s\r\n' "$option"
  } >"$dir/work/velkoran.cfg"
  # Empty data files: every sublist keeps its short name.
  : >"$dir/work/Mame Sublists Names.bd"
  : >"$dir/work/Mame Sublists Job List.tra"

  timed run_velkoran && timed run_awk || { table+=("$row failed"); status=1; return; }
  if ! same_games "$cut"; then
    echo "$row: velkoran and awk differ" >&2
    table+=("$row differs")
    status=1
    return
  fi
  echo "same games per driver"

  local velkoran_times=() awk_times=() i
  for ((i = 0; i < pairs; i++)); do
    timed run_velkoran || { table+=("$row failed"); status=1; return; }
    velkoran_times+=("$elapsed")
    timed run_awk || { table+=("$row failed"); status=1; return; }
    awk_times+=("$elapsed")
  done
  local velkoran_median awk_median ratio
  velkoran_median=$(median "${velkoran_times[@]}")
  awk_median=$(median "${awk_times[@]}")
  ratio=$(awk -v v="$velkoran_median" -v a="$awk_median" 'BEGIN { printf "%.2f", v / a }')
  echo "velkoran ${velkoran_median} s, awk ${awk_median} s (medians), velkoran/awk $ratio"
  table+=("$row $velkoran_median $awk_median $ratio")
}

skip_row() {
  echo "== $1: skipped, $2"
  table+=("$1 skipped")
}

mkdir -p "$build/runs"
for row in "${rows[@]}"; do
  case $row in
    synthetic)
      "$build/bench_listing" "$build/runs/synthetic.txt"
      bench_row synthetic "$build/runs/synthetic.txt" classic
      ;;
    mame078)
      listing=$root/../shared/data/mame078-listsourcefile.txt
      if [ -f "$listing" ]; then
        bench_row mame078 "$listing" classic
      else
        skip_row mame078 "no $listing"
      fi
      ;;
    current)
      if [ ! -x /usr/games/mame ]; then
        skip_row current "no MAME at /usr/games/mame"
      elif ! /usr/games/mame -listsource >"$build/runs/current.txt" 2>/dev/null; then
        skip_row current "/usr/games/mame -listsource failed"
      else
        bench_row current "$build/runs/current.txt" current
      fi
      ;;
  esac
done

echo
printf '%-10s %10s %10s %13s\n' row velkoran awk velkoran/awk
for line in "${table[@]}"; do
  read -r row velkoran_median awk_median ratio <<<"$line"
  if [ -z "$awk_median" ]; then
    printf '%-10s %s\n' "$row" "$velkoran_median"
  else
    printf '%-10s %8s s %8s s %13s\n' "$row" "$velkoran_median" "$awk_median" "$ratio"
  fi
done
exit $status
