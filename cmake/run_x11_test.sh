#!/usr/bin/env bash
# Runs a test program on a virtual X server of its own, with a home, a runtime folder (0700)
# and settings of its own, so that no other instance of the program receives its files.
# Usage: run_x11_test.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
