#!/usr/bin/env bash
# How much of the export's CPU goes to deflate, and to everything else: exports the document of
# about 300 pages (bench_export_tiles, 240 x 320 tiles at 4 bits) on one thread at level 8 (the
# export's default) under perf, RUNS times (default 3), each into a fresh folder. Per run it
# prints the process's CPU seconds (user + system, from /usr/bin/time), the share of perf's
# samples that fell in the libdeflate copy (every function of liblt_deflate.a: the compressor,
# its block writer and the Adler-32 of the zlib wrapper), that share in seconds, and the rest;
# then the profile's largest entries of the last run (self time per function, kernel included).
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENTILE_BENCH=ON
#   cmake --build build --target bench_export_tiles
#   bench/deflate_share.sh [BUILD_DIR] [PAGES]
# LEVEL=N, BITS is fixed by the benchmark; TOP=N entries of the profile (default 25).
# Needs perf (Debian: linux-perf) and /usr/bin/time (Debian: time).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pages=${2:-300}
bench=$build/bench/bench_export_tiles
library=$build/third_party/libdeflate/liblt_deflate.a
[ -x "$bench" ] || { echo "build $bench first (-DLUMENTILE_BENCH=ON)" >&2; exit 2; }
[ -f "$library" ] || { echo "missing $library" >&2; exit 2; }
for tool in perf /usr/bin/time nm; do
  command -v "$tool" > /dev/null || { echo "missing $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
doc=$work/doc$pages.rtf
"$bench" make "$pages" "$doc"
# Every function the copy defines, static ones included (its functions are not inlined into ours).
nm "$library" | awk 'NF == 3 && ($2 == "t" || $2 == "T") { print $3 }' | sort -u > "$work/deflate.txt"

# share PERF_DATA: percentage of the samples in the libdeflate copy.
share() {
  perf report -i "$1" --no-children --sort sym -F overhead,sym --stdio 2> /dev/null |
    awk -v list="$work/deflate.txt" '
      BEGIN { while ((getline name < list) > 0) deflate[name] = 1 }
      /^#/ || NF < 3 { next }
      { p = $1; sub("%", "", p); name = $0; sub(/^ *[0-9.]+% +\[[^]]*\] +/, "", name)
        all += p; if (name in deflate) d += p }
      END { printf "%.2f", 100 * d / all }'
}

printf '%s pages, level %s, one thread, on %s (%s processors)\n' "$pages" "${LEVEL:-8}" \
  "$(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)" "$(nproc)"
printf '%-4s | %-8s | %-9s %-9s | %-9s %s\n' run "cpu s" "deflate s" "deflate %" "other s" "other %"
for ((run = 1; run <= ${RUNS:-3}; run++)); do
  rm -rf "$work/out"
  perf record -q -F 4999 -o "$work/perf.data" -- /usr/bin/time -o "$work/time.txt" -f '%U %S' \
    "$bench" export "$doc" "$work/out" --threads 1 --level "${LEVEL:-8}" > /dev/null 2>&1
  cpu=$(awk '{ printf "%.3f", $1 + $2 }' "$work/time.txt")
  pct=$(share "$work/perf.data")
  awk -v c="$cpu" -v p="$pct" -v r="$run" 'BEGIN {
    printf "%-4s | %-8.2f | %-9.3f %-9.2f | %-9.3f %.2f\n", r, c, c * p / 100, p, c * (100 - p) / 100, 100 - p }'
done
printf '\nlargest entries of the last run (self):\n'
perf report -i "$work/perf.data" --no-children --sort dso,sym --stdio 2> /dev/null | grep -v '^#' | grep -v '^$' |
  head -n "${TOP:-25}"
