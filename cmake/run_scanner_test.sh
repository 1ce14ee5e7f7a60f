#!/usr/bin/env bash
# Runs a test program that scans from SANE's `test` backend. That backend's reader thread can
# deadlock inside the C library while it ends (seen under heavy load, a few runs in a hundred),
# which is the backend's fault, not ours: a run that hangs is ended after a time limit and the
# program is run again, at most three times. A run that fails without hanging fails the test.
set -u
for attempt in 1 2 3; do
    timeout -k 5 "${SCANNER_TEST_LIMIT:-60}" "$@"
    rc=$?
    [ "$rc" -ne 124 ] && [ "$rc" -ne 137 ] && exit "$rc"
    echo "run $attempt hung in the test scanner backend; running again" >&2
done
exit 1
