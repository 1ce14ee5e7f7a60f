#!/usr/bin/env bash
# Builds Varnell and starts it; arguments are handed to the program (pictures to open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exe=build/app/Varnell
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting Varnell under a virtual X server (xvfb-run)."
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$exe" "$@"
fi
exec "$exe" "$@"
