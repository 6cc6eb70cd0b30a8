#!/usr/bin/env bash
# Writes an RTF file of about MEGABYTES MB of plain paragraphs (one style, no tables or
# pictures): prose-like paragraphs of 40 to 120 words made of syllables, so the vocabulary
# keeps growing as real text does. The same arguments always give the same file.
#   bench/plain_paragraphs.sh MEGABYTES OUT.rtf
# Peak memory of an export of it:
#   bench/plain_paragraphs.sh 100 /tmp/p100.rtf
#   /usr/bin/time -v build/src/cli/lumentile-cli export /tmp/p100.rtf -o /tmp/p100/t --tile 240x320
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 MEGABYTES OUT.rtf" >&2; exit 2; }
megabytes=$1
out=$2
awk -v bytes="$((megabytes * 1000 * 1000))" 'BEGIN {
  srand(16);
  n = split("ka to ri mo sen la ve dor pa ni gu tha mer sil on ar be que lin fa", syl, " ");
  printf "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24\n";
  written = 60;
  while (written < bytes) {
    words = 40 + int(rand() * 81);
    line = "\\pard ";
    for (w = 0; w < words; ++w) {
      parts = 1 + int(rand() * 3);
      word = "";
      for (p = 0; p < parts; ++p) word = word syl[1 + int(rand() * n)];
      if (w == 0) word = toupper(substr(word, 1, 1)) substr(word, 2);
      line = line word (w + 1 < words ? (rand() < 0.08 ? ", " : " ") : ".");
    }
    line = line "\\par";
    print line;
    written += length(line) + 1;
  }
  print "}";
}' > "$out"
