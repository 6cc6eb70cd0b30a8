#!/usr/bin/env bash
# Prints, for every RTF file of a folder, the page count and paper size of `lumentile-cli convert
# X.pdf` beside LibreOffice's PDF of the same file, and how many page counts agree within 10 %.
#   tools/compare-pdf-pages.sh RTF_FOLDER [BUILD_DIR] [LO_PDF_FOLDER]
# LO_PDF_FOLDER holds LibreOffice's PDFs (X.rtf -> X.pdf) from an earlier run; missing ones are
# made there with `soffice --headless --convert-to pdf` (a few seconds a file). Without it they go
# to a temporary folder. CONVERT_OPTIONS are passed to convert (such as "--page a4").
# Needs soffice (libreoffice-writer-nogui) and pdfinfo (poppler-utils).
set -euo pipefail
folder=${1:?usage: tools/compare-pdf-pages.sh RTF_FOLDER [BUILD_DIR] [LO_PDF_FOLDER]}
build=${2:-build}
cli=$build/bin/lumentile-cli
[ -x "$cli" ] || { echo "build $cli first (tools/build.sh)" >&2; exit 2; }
for tool in soffice pdfinfo; do
  command -v "$tool" > /dev/null || { echo "missing $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
lo=${3:-$work/lo}
mkdir -p "$lo" "$work/ours"

info() {  # info PDF FIELD: a field of pdfinfo's answer, or "-"
  pdfinfo "$1" 2> /dev/null | sed -n "s/^$2: *//p" | head -n 1 | grep . || echo -
}

printf '%-48s %6s %6s %7s  %-28s %s\n' file ours lo diff "our paper" "lo paper"
total=0
close=0
for rtf in "$folder"/*.rtf; do
  name=$(basename "$rtf" .rtf)
  if [ ! -s "$lo/$name.pdf" ]; then
    timeout 180 soffice -env:UserInstallation="file://$work/lo-profile" --headless --convert-to pdf \
      --outdir "$lo" "$rtf" > /dev/null 2>&1 || true
  fi
  # shellcheck disable=SC2086
  QT_QPA_PLATFORM=offscreen "$cli" convert "$rtf" "$work/ours/$name.pdf" ${CONVERT_OPTIONS:-} > /dev/null 2>&1 || true
  ours=$(info "$work/ours/$name.pdf" Pages)
  theirs=$(info "$lo/$name.pdf" Pages)
  total=$((total + 1))
  verdict=?
  if [[ $ours =~ ^[0-9]+$ && $theirs =~ ^[0-9]+$ && $theirs -gt 0 ]]; then
    # Within 10 % of LibreOffice's count: below ten pages that is the same count.
    diff=$((ours - theirs))
    if [ $((10 * ${diff#-})) -le "$theirs" ]; then
      close=$((close + 1))
      verdict=$(printf '%+d' "$diff")
    else
      verdict=$(printf '%+d !' "$diff")
    fi
  fi
  printf '%-48s %6s %6s %7s  %-28s %s\n' "${name:0:48}" "$ours" "$theirs" "$verdict" \
    "$(info "$work/ours/$name.pdf" 'Page size')" "$(info "$lo/$name.pdf" 'Page size')"
done
echo "within 10 %: $close of $total"
