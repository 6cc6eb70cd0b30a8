#!/usr/bin/env bash
# What the compression levels cost: exports a document of about 30 pages (or FILE.rtf) at 240
# pixels into 240 x 320 tiles at 4 bits (BITS=N for another depth) on one encoder thread, at
# each level, and prints the bytes of all tiles and the best CPU time (user + system) of three
# runs of the whole export, layout and painting included. The README's level table comes from
# here.
#   bench/levels.sh [BUILD_DIR] [FILE.rtf]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=$build/bin/lumentile-cli
bench=$build/bench/bench_export_tiles
[ -x "$cli" ] || { echo "build $cli first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
doc=${2:-}
if [ -z "$doc" ]; then
  [ -x "$bench" ] || { echo "build $bench first (-DLUMENTILE_BENCH=ON), or name a document" >&2; exit 2; }
  doc=$work/doc30.rtf
  "$bench" make 30 "$doc" > /dev/null
fi
bits=${BITS:-4}
printf '| Level | All tiles | Export CPU time |\n|---|---|---|\n'
for level in 0 1 3 6 8 9 max; do
  best=
  for run in 1 2 3; do
    rm -rf "$work/out" && mkdir "$work/out"
    /usr/bin/time -o "$work/time" -f '%U %S' "$cli" export "$doc" -o "$work/out/t" --width 240 --tile 240x320 \
      --bits "$bits" --level "$level" --threads 1 > /dev/null 2>&1
    t=$(awk '{ printf "%.2f", $1 + $2 }' "$work/time")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  kb=$(cat "$work/out"/*.png | wc -c | awk '{ printf "%\047d", ($1 + 500) / 1000 }')
  printf '| %s | %s KB | %s s |\n' "$level" "$kb" "$best"
done
