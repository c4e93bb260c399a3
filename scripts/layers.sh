#!/usr/bin/env bash
# The layer rule of src/: its folders are layers, lowest first, and a file
# includes only files of its own folder or of the folders below it. Fails,
# naming each, on an include that points up, on an include of the unit
# tests' helpers (src/testing) from the tool's own code, on a folder that is
# in no layer, and on a circle between folders. Prints nothing when the
# rule holds. Run by scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(text platform console files config listing data sublist run)
# Helpers of the unit tests: above every layer, included by *_test.cc only.
tests_folder=testing

rank_of() {
  local i
  for i in "${!layers[@]}"; do
    [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }
  done
  [[ $1 == "$tests_folder" ]] && { echo "${#layers[@]}"; return; }
  echo -1
}

status=0
fail() { echo "layers: $*"; status=1; }

for dir in src/*/; do
  folder=$(basename "$dir")
  [[ $(rank_of "$folder") -ge 0 ]] || fail "src/$folder is in no layer (add it to scripts/layers.sh)"
done

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r -d '' file; do
  from=${file#src/}
  from=${from%%/*}
  from_rank=$(rank_of "$from")
  while IFS=: read -r line target; do
    to=${target%%/*}
    [[ $to == "$target" ]] && to=$from  # a name without a folder is a neighbour
    to_rank=$(rank_of "$to")
    [[ $to_rank -ge 0 ]] || continue    # not a folder of src/
    [[ $to != "$from" ]] && echo "$from $to" >>"$edges"
    if [[ $to == "$tests_folder" ]]; then
      [[ $file == *_test.cc || $from == "$tests_folder" ]] ||
        fail "$file:$line: the tool's code includes the tests' helper $target"
    elif [[ $to_rank -gt $from_rank ]]; then
      fail "$file:$line: includes $target, which is above $from"
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/')
done < <(find src -type f \( -name '*.cc' -o -name '*.h' \) -print0 | sort -z)

# A circle between folders, whatever the order above says.
if ! sort -u "$edges" | tsort >/dev/null 2>"$edges.loop"; then
  # tsort names each loop it breaks; the first one is enough to mend.
  fail "a circle between folders of src/: $(awk '/contains a loop/ { n++; next }
    n == 1 { sub(/^tsort: /, ""); printf "%s ", $0 }' "$edges.loop")"
fi
rm -f "$edges.loop"
exit $status
