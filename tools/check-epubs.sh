#!/usr/bin/env bash
# Writes the EPUB book of every RTF file given (default: every file in tests/data/rtf that
# loads) and has Debian's epubcheck judge each; prints one line per book and exits non-zero
# when epubcheck reports an error or a fatal for any of them.
#   tools/check-epubs.sh [BUILD_DIR] [FILE.rtf...]
# Needs epubcheck (apt-get install epubcheck) and a built lumentile-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if [ $# -gt 0 ] && [ -d "$1" ]; then build=$1; shift; fi
cli=$build/bin/lumentile-cli
[ -x "$cli" ] || { echo "build $cli first (tools/build.sh)" >&2; exit 2; }
jar=/usr/share/java/epubcheck.jar
[ -f "$jar" ] || { echo "epubcheck is missing: apt-get install epubcheck" >&2; exit 2; }
files=("$@")
[ ${#files[@]} -gt 0 ] || files=(tests/data/rtf/*.rtf)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
books=()
for f in "${files[@]}"; do
  book=$work/$(basename "${f%.*}").epub
  if "$cli" export "$f" --pack "$book" > "$work/export.txt" 2>&1; then
    books+=("$book")
  else
    echo "skipped (does not load): $f: $(tail -1 "$work/export.txt")"
  fi
done

# One Java runtime per book; several at once.
printf '%s\n' "${books[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  'java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -jar '"$jar"' "$1" > "$1.log" 2>&1; echo $? > "$1.rc"' _ {}
failed=0
for book in "${books[@]}"; do
  summary=$(grep -m1 '^Messages:' "$book.log" || echo "Messages: (none)")
  if [ "$(cat "$book.rc")" != 0 ] || ! grep -q ' 0 fatals / 0 errors ' <<< "$summary"; then
    failed=$((failed + 1))
    echo "FAIL $(basename "$book"): $summary"
    grep -E '^(ERROR|FATAL)' "$book.log" | head -5
  else
    echo "ok   $(basename "$book"): $summary"
  fi
done
echo "${#books[@]} books checked, $failed with errors"
[ "$failed" -eq 0 ]
