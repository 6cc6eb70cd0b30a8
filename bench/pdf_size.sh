#!/usr/bin/env bash
# Compares the size of `lumentile-cli convert X.pdf` with LibreOffice's PDF of the same document:
# the generated documents of 30 and 300 pages and every RTF file of a folder.
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENTILE_BENCH=ON
#   cmake --build build --target lumentile-cli bench_export_tiles
#   bench/pdf_size.sh [BUILD_DIR] [RTF_FOLDER]
# LO=FOLDER keeps LibreOffice's PDFs there between runs (X.rtf -> X.pdf; missing ones are made).
# BEFORE=CLI also converts with another build of lumentile-cli and prints its size, and whether
# pdftotext gives the same text for both (the order of words included).
# Needs soffice (libreoffice-writer-nogui) and pdftotext (poppler-utils).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
folder=${2:-}
cli=$build/bin/lumentile-cli
make=$build/bench/bench_export_tiles
[ -x "$cli" ] || { echo "build $cli first" >&2; exit 2; }
[ -x "$make" ] || { echo "build $make first (-DLUMENTILE_BENCH=ON)" >&2; exit 2; }
for tool in soffice pdftotext; do
  command -v "$tool" > /dev/null || { echo "missing $tool" >&2; exit 2; }
done
before=${BEFORE:-}
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lo=${LO:-$work/lo}
mkdir -p "$lo" "$work/docs" "$work/ours" "$work/before"

"$make" make 30 "$work/docs/bench-30-pages.rtf"
"$make" make 300 "$work/docs/bench-300-pages.rtf"
inputs=("$work/docs/bench-30-pages.rtf" "$work/docs/bench-300-pages.rtf")
if [ -n "$folder" ]; then
  for rtf in "$folder"/*.rtf; do inputs+=("$rtf"); done
fi

size() { [ -s "$1" ] && stat -c %s "$1" || echo -; }
ratio() {  # ratio A B: A / B to 3 places, or "-"
  if [[ $1 =~ ^[0-9]+$ && $2 =~ ^[0-9]+$ && $2 -gt 0 ]]; then
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'
  else
    echo -
  fi
}

header="%-44s %10s %10s %7s"
[ -z "$before" ] || header+=" %10s %7s %5s"
# shellcheck disable=SC2059
printf "$header\n" file ours lo ratio before ratio text
ours_total=0
lo_total=0
above=0
count=0
for rtf in "${inputs[@]}"; do
  name=$(basename "$rtf" .rtf)
  if [ ! -s "$lo/$name.pdf" ]; then
    timeout 300 soffice -env:UserInstallation="file://$work/lo-profile" --headless --convert-to pdf \
      --outdir "$lo" "$rtf" > /dev/null 2>&1 || true
  fi
  "$cli" convert "$rtf" "$work/ours/$name.pdf" > /dev/null 2>&1 || true
  ours=$(size "$work/ours/$name.pdf")
  theirs=$(size "$lo/$name.pdf")
  r=$(ratio "$ours" "$theirs")
  line=$(printf "%-44s %10s %10s %7s" "${name:0:44}" "$ours" "$theirs" "$r")
  if [ -n "$before" ]; then
    "$before" convert "$rtf" "$work/before/$name.pdf" > /dev/null 2>&1 || true
    old=$(size "$work/before/$name.pdf")
    same=no
    if cmp -s <(pdftotext "$work/ours/$name.pdf" - 2> /dev/null) <(pdftotext "$work/before/$name.pdf" - 2> /dev/null); then
      same=yes
    fi
    line+=$(printf " %10s %7s %5s" "$old" "$(ratio "$ours" "$old")" "$same")
  fi
  echo "$line"
  if [[ $r != - ]]; then
    ours_total=$((ours_total + ours))
    lo_total=$((lo_total + theirs))
    count=$((count + 1))
    awk -v r="$r" 'BEGIN { exit !(r > 1.3) }' && above=$((above + 1))
  fi
done
echo "all $count files: ours $ours_total B, LibreOffice $lo_total B, ratio $(ratio "$ours_total" "$lo_total");" \
  "$above above 1.3"
