#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh
ctest --test-dir "${LUMENTILE_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
