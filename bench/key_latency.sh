#!/usr/bin/env bash
# The desktop program's key-to-screen latency on a long document, measured from outside the
# program: starts Xvfb, opens a document of about PAGES printed pages (A4 at 96 pixels per inch,
# 1123 pixels each, laid out at the window's width) in build/bin/lumentile and runs
# bench_key_latency, which types through XTEST and waits for the X server to report (DAMAGE
# extension) that it has drawn the change.
#   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENTILE_BENCH=ON
#   cmake --build build --target lumentile lumentile-cli bench_key_latency
#   bench/key_latency.sh [BUILD_DIR] [PAGES] [KEYS_PER_PLACE]
# Needs Xvfb (Debian: xvfb) and python3; building the benchmark needs libx11-dev, libxtst-dev
# and libxdamage-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
pages=${2:-1000}
keys=${3:-100}
for tool in "$build/bin/lumentile" "$build/bin/lumentile-cli" "$build/bench/bench_key_latency"; do
  [ -x "$tool" ] || { echo "build $tool first (-DLUMENTILE_BENCH=ON)" >&2; exit 2; }
done
command -v Xvfb > /dev/null || { echo "missing Xvfb" >&2; exit 2; }

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2> /dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# write_rtf FILE PARAGRAPHS: wrapped paragraphs, every fifth indented, each followed by a run
# in bold, as the in-process editor benchmark builds them.
write_rtf() {
  python3 - "$1" "$2" << 'EOF'
import sys
words = ("The quick brown fox jumps over the lazy dog while the rain keeps falling on the hills, and every "
         "line of this paragraph wraps several times at the width of the window. ")
with open(sys.argv[1], "w") as out:
    out.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\n")
    for i in range(int(sys.argv[2])):
        indent = "\\li720" if i % 5 == 0 else ""
        out.write("\\pard%s %s{\\b emphasis %d}\\par\n" % (indent, words * 3, i))
    out.write("}\n")
EOF
}

# The window is 1000 pixels wide; its text area about 980. A sample of 200 paragraphs gives
# the height of one, and from that the count for PAGES pages.
write_rtf "$work/sample.rtf" 200
"$build/bin/lumentile-cli" render "$work/sample.rtf" --width 980 -o "$work/sample.png" > /dev/null
sample_height=$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(struct.unpack('>I', d[20:24])[0])" "$work/sample.png")
paragraphs=$((pages * 1123 * 200 / sample_height))
write_rtf "$work/long.rtf" "$paragraphs"
echo "document: $paragraphs paragraphs, $(du -k "$work/long.rtf" | cut -f1) KB of RTF, about $pages pages of 1123 pixels at 980 pixels"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display "$build/bin/lumentile" "$work/long.rtf" > "$work/app.log" 2>&1 &
app=$!
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
DISPLAY=$display nice -n -5 "$build/bench/bench_key_latency" "$keys" 2> /dev/null ||
  DISPLAY=$display "$build/bench/bench_key_latency" "$keys"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
