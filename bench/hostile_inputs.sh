#!/usr/bin/env bash
# Time and peak memory of lumentile-cli on crafted inputs: tables nested 10,000 deep (RTF and
# RVF), \itap10000000, a column merged over 10,000 rows, 1,000 nested tables, 20 pictures of
# 10000 x 10000, a small RVF declaring a 1000 x 1000 table, a list starting at the largest
# number. Each command runs with a time limit and a memory cap, so that an older build that
# runs away is stopped and reported as such instead of taking the machine down.
#   bench/hostile_inputs.sh [path/to/lumentile-cli]    (default: build/bin/lumentile-cli)
# Needs python3 (to write the inputs) and /usr/bin/time (Debian: time).
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "${1:-build/bin/lumentile-cli}")
limit_seconds=${LIMIT_SECONDS:-60}
limit_kb=${LIMIT_KB:-16000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" << 'EOF'
import struct, sys, zlib
work = sys.argv[1]

def write(name, text):
    with open(f"{work}/{name}", "w" if isinstance(text, str) else "wb") as f:
        f.write(text)

def nested_rtf(depth):
    out = ["{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n",
           "\\pard\\intbl\\itap%d deep\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}\n" % depth]
    for level in range(depth - 1, 1, -1):
        out.append("\\pard\\intbl\\itap%d\\nestcell{\\*\\nesttableprops\\trowd\\cellx%d\\nestrow}\n"
                   % (level, 1000 + depth - level))
    out.append("\\pard\\intbl\\itap1\\cell\\trowd\\cellx%d\\row\n\\pard after\\par}" % (2000 + depth))
    return "".join(out)

styles = 'RichDocRVF 1 text\ntextstyle name="Normal" font="Arial" size=10\nparastyle name="Left"\n'

def nested_rvf(depth):
    return (styles + "item style=-60 para=0 rows=1 cols=1\ncell row=0 col=0\n" * depth +
            'item style=0 para=0 text="deep"\n' + "endcell\nendtable\n" * depth + "end\n")

def merged_rtf(rows):
    out = ["{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n"]
    for r in range(rows):
        out.append("\\trowd%s\\cellx2000\\cellx4000\\pard\\intbl %s\\cell row %d\\cell\\row\n"
                   % ("\\clvmgf" if r == 0 else "\\clvmrg", "label" if r == 0 else "", r))
    return "".join(out) + "\\pard\\par}"

def blank_png(w, h):
    raw = (b"\0" * (1 + (w + 7) // 8)) * h
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 1, 0, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

picture = "{\\pict\\pngblip\\picw10000\\pich10000 %s}" % blank_png(10000, 10000).hex()
write("nested10000.rtf", nested_rtf(10000))
write("nested1000.rtf", nested_rtf(1000))
write("nested10000.rvf", nested_rvf(10000))
write("nested1000.rvf", nested_rvf(1000))
write("itap.rtf", "{\\rtf1\\ansi\\pard\\intbl\\itap10000000 x\\nestcell\\par}")
write("merged10000.rtf", merged_rtf(10000))
write("pictures20.rtf", "{\\rtf1\\ansi " + "\\par ".join([picture] * 20) + "\\par}")
write("hugetable.rvf", styles + "item style=-60 para=0 rows=1000 cols=1000\nendtable\nend\n")
write("liststart.rtf",
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0"
      "\\levelstartat2147483647{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid1}}"
      "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n"
      "\\pard\\ls1 a\\par\\pard\\ls1 b\\par\\pard\\ls1 c\\par}")
EOF

printf '%-18s %-8s %10s %12s  %s\n' input command seconds "peak KB" result
run() {
  local input=$1 command=$2
  shift 2
  local status=0
  (ulimit -v "$limit_kb"; exec timeout "$limit_seconds" /usr/bin/time -f '%e %M' -o "$work/time.txt" "$cli" "$@") \
    > "$work/out.txt" 2> "$work/err.txt" || status=$?
  local seconds peak result
  read -r seconds peak < <(grep -E '^[0-9.]+ [0-9]+$' "$work/time.txt" || echo "- -")
  case $status in
    0) result="ok" ;;
    124) result="still running after ${limit_seconds} s"; seconds=">$limit_seconds" ;;
    13[0-9] | 14[0-9]) result="killed by signal $((status - 128))" ;;
    *) result="exit $status: $({ grep -v warning "$work/err.txt" || true; } | tail -1 | cut -c1-70)" ;;
  esac
  printf '%-18s %-8s %10s %12s  %s\n' "$input" "$command" "$seconds" "$peak" "$result"
}
for input in nested10000.rtf nested1000.rtf nested10000.rvf nested1000.rvf itap.rtf merged10000.rtf pictures20.rtf \
             hugetable.rvf liststart.rtf; do
  run "$input" dump dump "$work/$input"
  run "$input" export export "$work/$input" -o "$work/tile" --tile 240x320 --threads 4
  run "$input" convert convert "$work/$input" "$work/out.html"
done
