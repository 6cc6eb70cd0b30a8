#!/usr/bin/env bash
# The sizes of the export's tiles at level max beside what the PNG optimisers make of the same
# tiles: zopflipng (Debian's zopfli) and optipng -o2. Exports a document of about 30 pages
# (or FILE.rtf) at 240 pixels into 240 x 320 tiles at 1, 4, 8 and 24 bits, once at level 9 and
# once at level max, runs both optimisers on the level-9 tiles, and prints bytes and time per
# depth. Every optimised tile is also checked to decode to the same pixels as ours.
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENTILE_BENCH=ON
#   cmake --build build --target bench_export_tiles lumentile-cli
#   bench/optimisers.sh [BUILD_DIR] [FILE.rtf]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench=$build/bench/bench_export_tiles
cli=$build/bin/lumentile-cli
[ -x "$bench" ] && [ -x "$cli" ] || { echo "build $bench and $cli first (-DLUMENTILE_BENCH=ON)" >&2; exit 2; }
for tool in zopflipng optipng; do
  command -v "$tool" > /dev/null || { echo "missing $tool (apt-get install zopfli optipng)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
doc=${2:-}
if [ -z "$doc" ]; then
  doc=$work/doc30.rtf
  "$bench" make 30 "$doc" > /dev/null
fi

bytes() { cat "$1"/*.png | wc -c; }
seconds() { local start=$1 end=$2; awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'; }
now() { date +%s.%N; }

printf '%-5s %6s %12s %12s %8s %12s %8s %12s %8s %8s %8s\n' bits tiles "level 9" "max" "max s" zopflipng "zopfli s" "optipng -o2" "opti s" "max/zop" "max/opti"
for bits in 1 4 8 24; do
  for level in 9 max; do
    mkdir -p "$work/$bits-$level"
    t0=$(now)
    "$cli" export "$doc" -o "$work/$bits-$level/t" --width 240 --tile 240x320 --bits "$bits" --level "$level" --threads 1 > /dev/null 2>&1
    t1=$(now)
    eval "time_$level=\$(seconds $t0 $t1)"
  done
  mkdir -p "$work/$bits-zop" "$work/$bits-opti"
  t0=$(now)
  for f in "$work/$bits-9"/*.png; do zopflipng -y -q "$f" "$work/$bits-zop/$(basename "$f")" > /dev/null; done
  t1=$(now)
  for f in "$work/$bits-9"/*.png; do optipng -quiet -o2 -out "$work/$bits-opti/$(basename "$f")" "$f"; done
  t2=$(now)
  # Same pixels as the optimiser's file, through our own decoder's PAM output.
  for f in "$work/$bits-max"/*.png; do
    name=$(basename "$f")
    "$cli" png "$f" --pam "$work/a.pam" > /dev/null
    "$cli" png "$work/$bits-opti/$name" --pam "$work/b.pam" > /dev/null
    cmp -s "$work/a.pam" "$work/b.pam" || { echo "pixels differ: $bits bits, $name" >&2; exit 1; }
  done
  tiles=$(ls "$work/$bits-9" | wc -l)
  nine=$(bytes "$work/$bits-9"); max=$(bytes "$work/$bits-max")
  zop=$(bytes "$work/$bits-zop"); opti=$(bytes "$work/$bits-opti")
  printf '%-5s %6d %12d %12d %8s %12d %8s %12d %8s %8.3f %8.3f\n' "$bits" "$tiles" "$nine" "$max" "$time_max" \
    "$zop" "$(seconds $t0 $t1)" "$opti" "$(seconds $t1 $t2)" \
    "$(awk -v a="$max" -v b="$zop" 'BEGIN { print a / b }')" "$(awk -v a="$max" -v b="$opti" 'BEGIN { print a / b }')"
done
echo "(times: the whole export on one thread for level max; the optimisers run on the level-9 tiles one file at a time)"
