#!/usr/bin/env bash
# Installs what is missing, builds, and exports the bundled sample document to PNG tiles.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh
out_dir=out/sample
mkdir -p "$out_dir"
build/bin/lumentile-cli export examples/sample.rtf -o "$out_dir/sample" --width 240 --tile 240x320 --bits 4
echo "The tiles are in $(pwd)/$out_dir/"
