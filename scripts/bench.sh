#!/usr/bin/env bash
# Builds Varnell and runs its benchmarks, each figure beside its floor measured in the same
# run. Also installs vips, which the batch benchmark runs beside varnell-batch. Names given
# pick benchmark programs (engine files image image_window operation user batch); none: all.
# Reports go to build/bench/reports/, one text file a program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh libvips-tools
bash scripts/build.sh
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(engine files image image_window operation user batch)
mkdir -p build/bench/reports
for name in "${programs[@]}"; do
    exe="build/bench/${name}_bench"
    [ -x "$exe" ] || { echo "no benchmark named $name" >&2; exit 2; }
    echo "== $name"
    # The window benchmarks start their own virtual X server; every run has its own home and
    # finds the program folder as the tests do, beside the built program.
    home="$(mktemp -d)"
    mkdir -m 700 "$home/runtime"
    env -u VARNELL_HOME HOME="$home" XDG_RUNTIME_DIR="$home/runtime" \
        "$exe" | tee "build/bench/reports/$name.txt"
    rm -rf "$home"
done
