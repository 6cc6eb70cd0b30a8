#!/bin/sh
# Files made in the editor, under a sanitizer build: the editing walk (tests/app/
# EditingWalkTest.cpp) edits real documents with random commands and saves each result as
# RVF, RTF and HTML; then the command line of the same build loads every RVF and RTF file
# again, converts it to each format, exports it as tiles and packs each book of it. Prints
# how many runtime errors the sanitizer reported and where its logs are.
#
#   cmake -S . -B build-ubsan -G Ninja -DCMAKE_CXX_FLAGS="-fsanitize=undefined -fno-omit-frame-pointer"
#   cmake --build build-ubsan
#   tools/walk-under-sanitizer.sh build-ubsan out/walk 20 1500   # 20 seeds, 1500 steps a walk
set -u
build=${1:?usage: walk-under-sanitizer.sh BUILD OUT [SEEDS] [STEPS]}
out=${2:?usage: walk-under-sanitizer.sh BUILD OUT [SEEDS] [STEPS]}
seeds=${3:-10}
steps=${4:-1000}
cli="$build/bin/lumentile-cli"
tests="$build/tests/app_tests"
for program in "$cli" "$tests"; do
  [ -x "$program" ] || { echo "walk-under-sanitizer: no $program (build it first)" >&2; exit 2; }
done
mkdir -p "$out/files" "$out/logs" "$out/outputs"
rm -f "$out/logs/"*
export QT_QPA_PLATFORM=offscreen
# Reports go to one log per process; the run goes on after each (the build recovers).
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$out/logs/ubsan"
export ASAN_OPTIONS="log_path=$out/logs/asan:detect_leaks=0"

start=$(date +%s)
LT_WALK_SEEDS=$seeds LT_WALK_STEPS=$steps LT_WALK_SAVE_TO="$out/files" \
  "$tests" --gtest_filter='EditingWalkTest.Random*' > "$out/walk.txt" 2>&1
walk_status=$?
walked=$(date +%s)

runs=0
failures=0
run() {
  runs=$((runs + 1))
  if ! "$@" > /dev/null 2>> "$out/cli-errors.txt"; then
    failures=$((failures + 1))
    echo "failed: $*" >> "$out/cli-errors.txt"
  fi
}
: > "$out/cli-errors.txt"
for file in "$out/files/"*.rvf "$out/files/"*.rtf; do
  [ -e "$file" ] || continue
  name=$(basename "$file")
  o="$out/outputs/$name"
  mkdir -p "$o"
  run "$cli" dump "$file"
  for to in rtf rvf html txt; do run "$cli" convert "$file" "$o/again.$to"; done
  # What the editor saved must read back as it saves: the RTF and RVF copies load too.
  run "$cli" dump "$o/again.rtf"
  run "$cli" dump "$o/again.rvf"
  run "$cli" export "$file" -o "$o/tile" --tile 240x320 --bits 8
  for book in epub cbz html; do run "$cli" export "$file" --pack "$o/book.$book"; done
done
finished=$(date +%s)

reports=$(cat "$out/logs/"* 2> /dev/null | grep -c 'runtime error' || true)
echo "walk: $seeds seeds x $steps steps over each document, exit $walk_status, $((walked - start)) s ($out/walk.txt)"
echo "files saved by the editor: $(ls "$out/files" | wc -l) in $out/files"
echo "command line: $runs runs, $failures failed (see $out/cli-errors.txt), $((finished - walked)) s"
echo "sanitizer: $reports runtime errors in $(ls "$out/logs" | wc -l) logs ($out/logs)"
[ "$walk_status" -eq 0 ] && [ "$reports" -eq 0 ]
