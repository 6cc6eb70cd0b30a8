#!/usr/bin/env bash
# Exports documents of about 1, 30 and 300 pages at 240 pixels into 240 x 320 tiles at 4 bits,
# with Lumentile and with the pipeline a user would otherwise run (LibreOffice to PDF, pdftoppm
# to 240-pixel-wide pages, ImageMagick to 16-colour 240 x 320 tiles), each step under
# /usr/bin/time -v, and prints wall time and peak memory side by side.
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENTILE_BENCH=ON
#   cmake --build build --target bench_export_tiles
#   bench/export_tiles.sh [BUILD_DIR] [PAGES...]
# LEVEL=N sets Lumentile's compression level (default 8, the export dialog's); ImageMagick
# compresses at its own default (quality 75: zlib level 7, adaptive filters). SCALE=S paints
# Lumentile's tiles at S pixels per layout pixel (default 1).
# Then the largest document again on 1, 2, 4 and 8 threads at levels 0 and 8: wall and CPU
# seconds of the process and the export's own wall time, each run into a fresh folder (a
# folder of earlier tiles costs the file system more: every file replaces one).
# PIPELINE=0 leaves out the LibreOffice pipeline (the thread table alone); RUNS=N (default 5)
# runs of each thread count, of which the table gives the median.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
page_counts=("$@")
[ ${#page_counts[@]} -gt 0 ] || page_counts=(1 30 300)
bench=$build/bench/bench_export_tiles
[ -x "$bench" ] || { echo "build $bench first (-DLUMENTILE_BENCH=ON)" >&2; exit 2; }
imconvert=/usr/bin/convert
[ -x "$imconvert" ] || imconvert=convert
pipeline=${PIPELINE:-1}
tools=(/usr/bin/time)
[ "$pipeline" = 0 ] || tools+=(soffice pdftoppm pdfinfo)
for tool in "${tools[@]}"; do
  command -v "$tool" > /dev/null || { echo "missing $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="file://$work/lo-profile"

# measure OUT_PREFIX COMMAND...: runs COMMAND, sets ${OUT_PREFIX}_s (wall seconds),
# ${OUT_PREFIX}_cpu (user + system seconds: what the work costs when other programs share the
# processors) and ${OUT_PREFIX}_mb (peak resident memory in MB).
measure() {
  local name=$1
  shift
  if ! /usr/bin/time -v -o "$work/time.txt" "$@" > "$work/out.txt" 2>&1; then
    echo "failed: $*" >&2
    cat "$work/out.txt" >&2
    exit 1
  fi
  local wall rss
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt")
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  printf -v "${name}_s" '%s' "$(awk -v t="$wall" 'BEGIN { n = split(t, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.2f", s }')"
  printf -v "${name}_cpu" '%s' "$(awk -F': ' '/User time|System time/ {t += $2} END {printf "%.2f", t}' "$work/time.txt")"
  printf -v "${name}_mb" '%s' "$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')"
}

lt_options=(--level "${LEVEL:-8}" --scale "${SCALE:-1}")
last=${page_counts[${#page_counts[@]}-1]}

# Lumentile beside LibreOffice -> pdftoppm -> ImageMagick on every document.
pipeline_table() {
  # LibreOffice builds its profile on the first start; that is not part of any conversion.
  printf '{\\rtf1 warm up\\par}' > "$work/warm.rtf"
  soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$work/warm" "$work/warm.rtf" > /dev/null 2>&1

  printf '%-6s %-9s | %-28s | %-58s | %s\n' pages tiles "lumentile: s (cpu s), MB" \
    "pipeline: soffice s + pdftoppm s + convert s = s (cpu s), MB" "speed-up (cpu)"
  for pages in "${page_counts[@]}"; do
    doc=$work/doc$pages.rtf
    "$bench" make "$pages" "$doc"
    measure lt "$bench" export "$doc" "$work/lt$pages" "${lt_options[@]}"
    cat "$work/out.txt" >&2
    lt_tiles=$(find "$work/lt$pages" -name '*.png' | wc -l)

    lo=$work/lo$pages
    measure office soffice -env:UserInstallation="$profile" --headless --convert-to pdf --outdir "$lo" "$doc"
    pdf_pages=$(pdfinfo "$lo/doc$pages.pdf" | awk '/^Pages:/ {print $2}')
    measure ppm pdftoppm -scale-to-x 240 -scale-to-y -1 -png "$lo/doc$pages.pdf" "$lo/page"
    measure im "$imconvert" "$lo"/page-*.png -crop 240x320 -colors 16 "$lo/tile_%04d.png"
    im_tiles=$(find "$lo" -name 'tile_*.png' | wc -l)

    pipe_s=$(awk -v a="$office_s" -v b="$ppm_s" -v c="$im_s" 'BEGIN { printf "%.2f", a + b + c }')
    pipe_mb=$(printf '%s\n' "$office_mb" "$ppm_mb" "$im_mb" | sort -g | tail -1)
    pipe_cpu=$(awk -v a="$office_cpu" -v b="$ppm_cpu" -v c="$im_cpu" 'BEGIN { printf "%.2f", a + b + c }')
    ratio=$(awk -v p="$pipe_s" -v l="$lt_s" 'BEGIN { printf "%.0f", (l > 0 ? p / l : 0) }')
    cpu_ratio=$(awk -v p="$pipe_cpu" -v l="$lt_cpu" 'BEGIN { printf "%.0f", (l > 0 ? p / l : 0) }')
    printf '%-6s %-9s | %6s s (%6s) %7s MB | %6s + %6s + %6s = %7s s (%7s), %6s MB | %sx (%sx)\n' \
      "$pdf_pages" "$lt_tiles/$im_tiles" "$lt_s" "$lt_cpu" "$lt_mb" "$office_s" "$ppm_s" "$im_s" "$pipe_s" "$pipe_cpu" \
      "$pipe_mb" "$ratio" "$cpu_ratio"
  done

  # The same export painting the whole page at once and encoding on one thread, for the memory
  # the bands save.
  measure whole "$bench" export "$work/doc$last.rtf" "$work/whole$last" --whole-page --threads 1 "${lt_options[@]}"
  cat "$work/out.txt" >&2
  printf 'whole page on one thread, %s pages: %s s (%s cpu), %s MB\n' "$last" "$whole_s" "$whole_cpu" "$whole_mb"
}

if [ "$pipeline" = 0 ]; then
  "$bench" make "$last" "$work/doc$last.rtf"
else
  pipeline_table
fi

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '\n%s pages, scale %s, on %s processors, median of %s runs:\n' "$last" "${SCALE:-1}" "$(nproc)" "${RUNS:-5}"
printf '%-6s %-8s | %-8s %-8s %-8s | %-8s %s\n' level threads "wall s" "cpu s" "MB" "export s" "export / 1 thread"
for level in 0 8; do
  one=
  for threads in 1 2 4 8; do
    walls=() cpus=() mbs=() exports=()
    for ((run = 0; run < ${RUNS:-5}; run++)); do
      rm -rf "$work/threads"
      measure thr "$bench" export "$work/doc$last.rtf" "$work/threads" --threads "$threads" --level "$level" \
        --scale "${SCALE:-1}"
      walls+=("$thr_s") cpus+=("$thr_cpu") mbs+=("$thr_mb")
      exports+=("$(sed -n 's/.*export \([0-9.]*\) s.*/\1/p' "$work/out.txt")")
    done
    export_s=$(median "${exports[@]}")
    [ -n "$one" ] || one=$export_s
    share=$(awk -v e="$export_s" -v o="$one" 'BEGIN { printf "%.2f", (o > 0 ? e / o : 0) }')
    printf '%-6s %-8s | %-8s %-8s %-8s | %-8s %s\n' "$level" "$threads" "$(median "${walls[@]}")" \
      "$(median "${cpus[@]}")" "$(median "${mbs[@]}")" "$export_s" "$share"
  done
done
