#!/usr/bin/env bash
# Times "velkoran -all", the tool as landed before sublists were written
# aside ("landed", commit 8771cae, built from the repository in build-bench)
# and a peer, taking turns in one run. Rows:
#   synthetic  48,000 games over 4,500 drivers, made by bench_listing, against
#              a one-pass awk script that writes the same games into one
#              "<driver>.lst" per driver
#   mame078    MAME 0.78's "-listsourcefile" listing, from ../shared/data,
#              against awk
#   current    what the installed MAME (/usr/games/mame) prints for
#              "-listsource", read by the tool with "Mame List Option",
#              against awk
#   floor      the synthetic listing into an empty folder, against
#              bench_floor: the same sublists, each with one create aside,
#              one write, one close and one rename
#   rerun      the synthetic listing over the previous run's folder, a tenth
#              of its sublists stale, against bench_floor --rerun: one open,
#              one read and one close per older sublist, and the stale ones
#              written aside and renamed
#   mame       the installed MAME itself, the default files of first use,
#              over the previous run's folder with a tenth stale, against
#              "mame -listsource" into a file; bench_floor --mame, the same
#              work one step after the other and nothing more, over a folder
#              of its own with a tenth stale, is timed in the same rounds;
#              the landed tool, which gave MAME's devices sublists too, is
#              checked against the tool less them
# In the first three rows each timed run removes and makes its output folder,
# then runs its command. In the last three an untimed step before each run
# empties the folder (floor) or puts the stale tenth back (rerun, mame), the
# same for every command. One warm-up round, then VELKORAN_BENCH_PAIRS (11)
# timed rounds; prints the median wall times and their ratios, and the file
# system that the rows ran on. VELKORAN_BENCH_RUNS names the folder that
# holds the rows' folders (build-bench/runs by default), for timing another
# disk.
#   bash scripts/bench.sh [row...]        (all rows by default)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh
ensure_packages cmake ninja-build g++

root=$PWD
build=$root/build-bench
runs=${VELKORAN_BENCH_RUNS:-$build/runs}
pairs=${VELKORAN_BENCH_PAIRS:-11}
all_rows=(synthetic mame078 current floor rerun mame)
landed_commit=${VELKORAN_BENCH_LANDED:-8771cae}
rows=("$@")
[ ${#rows[@]} -gt 0 ] || rows=("${all_rows[@]}")
for row in "${rows[@]}"; do
  case $row in
    synthetic | mame078 | current | floor | rerun | mame) ;;
    *) echo "usage: bash scripts/bench.sh [${all_rows[*]}]" >&2; exit 2 ;;
  esac
done

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKORAN_TESTS=OFF >/dev/null
ninja -C build-bench --quiet velkoran fake_mame fake_cmd bench_listing bench_floor

# The landed tool, from the repository's own history.
landed=$build/landed
if [ ! -x "$landed/build/velkoran" ] || [ "$(cat "$landed/commit" 2>/dev/null)" != "$landed_commit" ]; then
  rm -rf "$landed"
  mkdir -p "$landed/src"
  git archive "$landed_commit" | tar -x -C "$landed/src"
  cmake -S "$landed/src" -B "$landed/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKORAN_TESTS=OFF >/dev/null
  ninja -C "$landed/build" --quiet velkoran
  echo "$landed_commit" >"$landed/commit"
fi
title=$("$build/velkoran" --version | tr -d '\r')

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
# have no sublist. MAME's listing, which names sources under "devices/",
# lists its machines sorted by game, then its devices: the machines end at
# the first game that sorts before the one above it.
current_peer='
{
  sub(/\r$/, "")
  blank = index($0, " ")
  if (blank < 2) next
  game = substr($0, 1, blank - 1)
  if (game < last) exit
  last = game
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

# The tool that run_velkoran runs: this build's, or the landed one.
tool=$build/velkoran

run_velkoran() (
  cd "$dir/work" && rm -rf ../out && mkdir ../out && comspec="$build/fake_cmd" "$tool" -all >/dev/null
)

run_landed() {
  tool=$landed/build/velkoran run_velkoran
}

run_awk() (
  cd "$dir/awk" && rm -rf out && mkdir out && awk -v out=out "$peer" "$dir/mame/listing.txt"
)

# The last three rows: the folder is prepared before each run, untimed.
rerun_velkoran() (
  cd "$dir/work" && comspec="$build/fake_cmd" "$tool" -all >/dev/null 2>&1
)

rerun_landed() {
  tool=$landed/build/velkoran rerun_velkoran
}

run_floor() {
  "$build/bench_floor" "$dir/mame/listing.txt" "$dir/out" "$title"
}

run_floor_rerun() {
  "$build/bench_floor" --rerun "$dir/mame/listing.txt" "$dir/out" "$title"
}

run_mame_listing() {
  (cd "$dir/work" && /usr/games/mame -listsource >listing.out 2>/dev/null)
}

run_mame_floor() {
  (cd "$dir/work" && "$build/bench_floor" --mame /usr/games/mame "$dir/floor-out" "$title")
}

empty_out() {
  rm -rf "$dir/out" && mkdir "$dir/out"
}

# Puts back the stale tenth of the previous run's sublists, and of
# bench_floor's own where it has a folder.
put_back_stale() {
  cp -p "$dir/stale/"* "$dir/out/"
  if [ -d "$dir/floor-stale" ]; then cp -p "$dir/floor-stale/"* "$dir/floor-out/"; fi
}

# The stale tenth of the folder $1 into $2: every tenth name, with a game
# line more.
make_stale() {
  mkdir -p "$2"
  local count=0 name
  while IFS= read -r name; do
    if ((count++ % 10 == 0)); then
      { cat "$1/$name"; printf 'oldgame\r\n'; } >"$2/$name"
    fi
  done < <(cd "$1" && LC_ALL=C ls)
}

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

# Results for the table, one line a row: the row, the medians of landed,
# velkoran and the peer (or "-"), and velkoran/peer and landed/velkoran.
table=()
extras=()
medians=()
status=0

# rounds <prepare> <landed command> <velkoran command> [<peer command>...]:
# takes turns, a warm-up round and then $pairs timed ones, <prepare> untimed
# before each command; adds the row's line to the table, and leaves every
# command's median in $medians.
rounds() {
  local prepare=$1 commands=("${@:2}") i c
  local times=()
  for ((i = 0; i <= pairs; i++)); do
    for c in "${!commands[@]}"; do
      $prepare
      timed "${commands[c]}" || return 1
      [ "$i" -eq 0 ] || times[c]="${times[c]:-} $elapsed"
    done
  done
  local c_median
  medians=()
  for c in "${!commands[@]}"; do
    # shellcheck disable=SC2086
    c_median=$(median ${times[c]})
    medians+=("$c_median")
  done
  local peer_median=${medians[2]:--}
  local versus_peer=- speed_up
  [ "$peer_median" = - ] || versus_peer=$(awk -v v="${medians[1]}" -v p="$peer_median" 'BEGIN { printf "%.2f", v / p }')
  speed_up=$(awk -v l="${medians[0]}" -v v="${medians[1]}" 'BEGIN { printf "%.2f", l / v }')
  echo "landed ${medians[0]} s, velkoran ${medians[1]} s, peer $peer_median s (medians);" \
    "velkoran/peer $versus_peer, landed/velkoran $speed_up"
  table+=("$row ${medians[0]} ${medians[1]} $peer_median $versus_peer $speed_up")
}

# A row's folder: the stand-in MAME (or the installed one) with the listing,
# a velkoran.cfg, and empty data files (every sublist keeps its short name)
# unless `defaults` asks for those of first use.
# make_row_dir <listing> <list option> <mame program> [defaults]
make_row_dir() {
  local listing=$1 option=$2 program=$3
  rm -rf "$dir"
  mkdir -p "$dir/work" "$dir/mame" "$dir/out" "$dir/awk/out"
  if [ "$program" = /usr/games/mame ]; then
    ln -s "$program" "$dir/mame/mame.exe"
  else
    cp "$program" "$dir/mame/mame.exe"
  fi
  cp "$listing" "$dir/mame/listing.txt"
  {
    printf '[config]\r\nMame Path = ..\\mame\\\r\nDestiny Path = ..\\out\\\r\n'
    [ -z "$option" ] || printf 'Mame List Option = %s\r\n' "$option"
  } >"$dir/work/velkoran.cfg"
  if [ "${4:-}" != defaults ]; then
    : >"$dir/work/Mame Sublists Names.bd"
    : >"$dir/work/Mame Sublists Job List.tra"
  fi
}

# bench_row <row> <listing> <classic or current>
bench_row() {
  local row=$1 listing=$2 option cut=
  if [ "$3" = classic ]; then
    peer=$classic_peer option= cut=cut
  else
    peer=$current_peer option=-listsource
  fi
  echo "== $row: $(wc -l <"$listing") lines, $pairs rounds"
  dir=$runs/$row
  make_row_dir "$listing" "$option" "$build/fake_mame"

  timed run_velkoran && timed run_awk || { table+=("$row failed"); status=1; return; }
  if ! same_games "$cut"; then
    echo "$row: velkoran and awk differ" >&2
    table+=("$row differs")
    status=1
    return
  fi
  echo "same games per driver"
  rounds : run_landed run_velkoran run_awk || { table+=("$row failed"); status=1; }
}

# Runs <first> into the row's folder, then <second> into a fresh one, and
# goes on only when both leave the same files, byte for byte, after <filter>
# (if given) has worked the first one's folder; otherwise the row is marked
# failed or different, and the answer is false.
# same_output <first> <second> <what is compared> [filter]
same_output() {
  timed "$1" || { table+=("$row failed"); status=1; return 1; }
  rm -rf "$dir/first-out" && mv "$dir/out" "$dir/first-out" && mkdir "$dir/out"
  [ -z "${4:-}" ] || "$4" "$dir/first-out" || { table+=("$row failed"); status=1; return 1; }
  timed "$2" || { table+=("$row failed"); status=1; return 1; }
  if ! diff -r "$dir/first-out" "$dir/out" >/dev/null; then
    echo "$row: $3 differ" >&2
    table+=("$row differs")
    status=1
    return 1
  fi
}

# The floor: into an empty folder, the tool against bench_floor, whose
# sublists must be the tool's, byte for byte.
bench_floor_row() {
  local row=floor
  echo "== $row: $(wc -l <"$1") lines, $pairs rounds"
  dir=$runs/$row
  make_row_dir "$1" "" "$build/fake_mame"
  same_output run_velkoran run_floor "velkoran and bench_floor" || return
  echo "the same sublists"
  rounds empty_out run_landed rerun_velkoran run_floor || { table+=("$row failed"); status=1; }
}

# The landed tool gave today's MAME's devices sublists too, and listed them
# among the games of sources of machines. Takes them out of its folder $1:
# the games from the first one in MAME's listing that sorts before the game
# above it, and the sublists left with no game.
drop_devices() {
  /usr/games/mame -listsource 2>/dev/null |
    awk '{ game = $1 ""; if (game < last) cut = 1; if (cut) print game; last = game }' >"$dir/devices.txt"
  [ -s "$dir/devices.txt" ] || return 1
  rm -rf "$1.kept" && mkdir "$1.kept"
  (cd "$1" && find . -type f -name '*.lst' -print0 | xargs -0 awk -v devices="$dir/devices.txt" -v kept="$1.kept" '
    BEGIN { while ((getline game < devices) > 0) device[game] = 1 }
    FNR == 1 { if (name != "") finish(); name = FILENAME; text = ""; games = 0 }
    { game = $0; sub(/\r$/, "", game) }
    FNR <= 12 || !(game in device) { text = text $0 "\n"; games += FNR > 12 }
    function finish() { if (games > 0) { printf "%s", text > (kept "/" name); close(kept "/" name) } }
    END { if (name != "") finish() }')
  rm -rf "$1" && mv "$1.kept" "$1"
}

# A rerun over the previous run's folder: a tenth of its sublists (every
# tenth name) are stale, with a game line more, and are put back before each
# run. The landed tool's folder must be this one's, byte for byte, less what
# <filter> takes out of it.
# bench_rerun_row <row> <listing> <mame program> [defaults] [peer command] [filter]
bench_rerun_row() {
  local row=$1 peer_command=${5:-}
  echo "== $row: $(wc -l <"$2") lines, $pairs rounds"
  dir=$runs/$row
  make_row_dir "$2" "" "$3" "${4:-}"
  same_output rerun_landed rerun_velkoran "velkoran and the landed tool" "${6:-}" || return
  make_stale "$dir/out" "$dir/stale"
  echo "$(ls "$dir/out" | wc -l) sublists, $(ls "$dir/stale" | wc -l) stale"
  if [[ " $peer_command " == *" run_mame_floor "* ]]; then
    rm -rf "$dir/floor-out" "$dir/floor-stale" && mkdir "$dir/floor-out"
    run_mame_floor || { table+=("$row failed"); status=1; return; }
    make_stale "$dir/floor-out" "$dir/floor-stale"
    echo "bench_floor --mame: $(ls "$dir/floor-out" | wc -l) sublists, $(ls "$dir/floor-stale" | wc -l) stale"
  fi
  # shellcheck disable=SC2086
  rounds put_back_stale rerun_landed rerun_velkoran $peer_command || { table+=("$row failed"); status=1; return; }
  if [ ${#medians[@]} -gt 3 ]; then
    local floor_ratio
    floor_ratio=$(awk -v f="${medians[3]}" -v p="${medians[2]}" 'BEGIN { printf "%.2f", f / p }')
    echo "bench_floor --mame ${medians[3]} s (median), floor/peer $floor_ratio"
    extras+=("$row: bench_floor --mame, the same work step by step, ${medians[3]} s: $floor_ratio times the peer")
  fi
}

skip_row() {
  echo "== $1: skipped, $2"
  table+=("$1 skipped")
}

mkdir -p "$runs"
runs=$(cd "$runs" && pwd)
synthetic_listing() {
  [ -f "$runs/synthetic.txt" ] || "$build/bench_listing" "$runs/synthetic.txt"
}
for row in "${rows[@]}"; do
  case $row in
    synthetic)
      synthetic_listing
      bench_row synthetic "$runs/synthetic.txt" classic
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
      elif ! /usr/games/mame -listsource >"$runs/current.txt" 2>/dev/null; then
        skip_row current "/usr/games/mame -listsource failed"
      else
        bench_row current "$runs/current.txt" current
      fi
      ;;
    floor)
      synthetic_listing
      bench_floor_row "$runs/synthetic.txt"
      ;;
    rerun)
      synthetic_listing
      bench_rerun_row rerun "$runs/synthetic.txt" "$build/fake_mame" "" run_floor_rerun
      ;;
    mame)
      if [ ! -x /usr/games/mame ]; then
        skip_row mame "no MAME at /usr/games/mame"
      else
        : >"$runs/none.txt"
        bench_rerun_row mame "$runs/none.txt" /usr/games/mame defaults "run_mame_listing run_mame_floor" drop_devices
      fi
      ;;
  esac
done

# What the rows ran on: renames and removals cost each file system its own.
# An ext4 without a journal frees a replaced file's blocks at once, and with
# "discard" waits for the disk to discard them.
describe_disk() {
  local source fstype options journal=
  read -r source fstype options < <(findmnt -no SOURCE,FSTYPE,OPTIONS -T "$runs" 2>/dev/null) || true
  if [ "${fstype:-}" = ext4 ]; then
    if compgen -G "/proc/fs/jbd2/$(basename "$source")-*" >/dev/null; then
      journal=", with a journal"
    else
      journal=", without a journal"
    fi
  fi
  echo "the rows ran in $runs: ${fstype:-unknown} on ${source:-unknown}$journal (${options:-})"
}

echo
describe_disk
printf '%-10s %10s %10s %10s %14s %16s\n' row landed velkoran peer velkoran/peer landed/velkoran
for line in "${table[@]}"; do
  read -r row landed_median velkoran_median peer_median versus_peer speed_up <<<"$line"
  if [ -z "$velkoran_median" ]; then
    printf '%-10s %s\n' "$row" "$landed_median"
  else
    printf '%-10s %8s s %8s s %10s %14s %16s\n' "$row" "$landed_median" "$velkoran_median" \
      "$peer_median" "$versus_peer" "$speed_up"
  fi
done
for line in "${extras[@]}"; do echo "$line"; done
exit $status
