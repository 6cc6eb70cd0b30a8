#!/usr/bin/env bash
# What the HTML book's text layer adds in bytes and time on the document of about 30 pages
# that bench/export_tiles.sh uses, at scale 1 and 2, and the whole command line's time for an
# HTML book beside a comic archive of the same tiles (which carries no text).
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENTILE_BENCH=ON
#   cmake --build build --target bench_book_text_layer bench_export_tiles lumentile-cli
#   bench/book_text_layer.sh [BUILD_DIR] [PAGES]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pages=${2:-30}
for tool in "$build/bench/bench_book_text_layer" "$build/bench/bench_export_tiles" "$build/bin/lumentile-cli"; do
  [ -x "$tool" ] || { echo "build $tool first (-DLUMENTILE_BENCH=ON)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
doc=$work/doc$pages.rtf
"$build/bench/bench_export_tiles" make "$pages" "$doc"
for scale in 1 2; do
  "$build/bench/bench_book_text_layer" "$doc" --scale "$scale" --runs 3
done
# best of three whole runs of the command line
best() {
  local best=999 t
  for _ in 1 2 3; do
    t=$( { TIMEFORMAT=%R; time "$@" > /dev/null 2>&1; } 2>&1 )
    best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
  done
  echo "$best"
}
for book in cbz html; do
  echo "lumentile-cli export --pack doc.$book: $(best "$build/bin/lumentile-cli" export "$doc" --pack "$work/doc.$book") s," \
       "$(stat -c %s "$work/doc.$book") bytes"
done
