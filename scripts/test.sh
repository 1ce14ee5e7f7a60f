#!/usr/bin/env bash
# Builds Varnell and runs every test; windows are tested on a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-xcb}"
xvfb-run -a -s "-screen 0 1600x1000x24" \
    ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600
