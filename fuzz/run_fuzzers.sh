#!/usr/bin/env bash
# Builds the fuzz targets of the file kit with clang and runs each for a bounded time, seeded
# with the test fixtures of its format. Usage: fuzz/run_fuzzers.sh [seconds per target, 60].
# A crash leaves its input in build-fuzz/crashes/<format>/; keep it as a named regression
# file in tests/data/files/ (crash_<format>_<what>.<ext>) once the reader is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVARNELL_BUILD_FUZZERS=ON -DVARNELL_BUILD_TESTS=OFF -DVARNELL_BUILD_BENCHMARKS=OFF \
    -DVARNELL_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build "$build" --target fuzz_bmp fuzz_jpeg fuzz_png fuzz_tiff fuzz_pcx

declare -A extension=([bmp]=bmp [jpeg]=jpg [png]=png [tiff]=tif [pcx]=pcx)
status=0
for format in bmp jpeg png tiff pcx; do
    corpus=$build/corpus/$format
    crashes=$build/crashes/$format
    mkdir -p "$corpus" "$crashes"
    cp -n tests/data/files/*."${extension[$format]}" "$corpus"/ 2>/dev/null || true
    echo "== $format: $seconds s"
    if ! "$build/fuzz/fuzz_$format" "$corpus" -max_total_time="$seconds" -max_len=65536 \
        -rss_limit_mb=2048 -timeout=10 -artifact_prefix="$crashes/" -print_final_stats=1 \
        2>"$build/fuzz_$format.log"; then
        echo "   found a failure: see $build/fuzz_$format.log and $crashes/"
        status=1
    fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$build/fuzz_$format.log" || true
done
exit $status
