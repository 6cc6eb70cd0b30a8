#!/usr/bin/env bash
# A folder of documents converted in one batch call against one process per file, as a
# shell loop does it: export to 240x320 tiles and convert to HTML, each timed with bash's
# own clock (wall, user and system seconds). Run on a quiet machine.
#   bench/batch_vs_loop.sh FOLDER [JOBS]      (FOLDER of .rtf files; JOBS for -j, default 4)
#   bench/batch_vs_loop.sh tests/data/rtf
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 FOLDER [JOBS]" >&2; exit 2; }
folder=$1
jobs=${2:-4}
cli=${LUMENTILE_CLI:-"$(dirname "$0")/../build/bin/lumentile-cli"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shopt -s nullglob
files=("$folder"/*.rtf)
[ ${#files[@]} -gt 0 ] || { echo "no .rtf files in $folder" >&2; exit 2; }
echo "${#files[@]} files of $folder"
exec 2>&1  # bash writes its timings on standard error
TIMEFORMAT='%R s wall, %U s user, %S s system'

fresh() { rm -rf "$work/out"; mkdir "$work/out"; }

for task in export convert; do
  if [ $task = export ]; then
    loop_one() { "$cli" export "$1" -o "$work/out/$(basename "${1%.*}")_" --tile 240x320 -q || true; }
    batch() { "$cli" export "${files[@]}" --outdir "$work/out" --tile 240x320 -q "$@" || true; }
  else
    loop_one() { "$cli" convert "$1" "$work/out/$(basename "${1%.*}").html" || true; }
    batch() { "$cli" convert "${files[@]}" --outdir "$work/out" --to html -q "$@" || true; }
  fi
  fresh
  echo "$task, one process per file:"
  time (for f in "${files[@]}"; do loop_one "$f"; done 2>/dev/null)
  fresh
  echo "$task, one batch call:"
  time (batch 2>/dev/null)
  fresh
  echo "$task, one batch call with -j $jobs:"
  time (batch -j "$jobs" 2>/dev/null)
done
