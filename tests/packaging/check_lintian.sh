#!/usr/bin/env bash
# Builds the Debian packages from the build folder and has lintian check them: any error or
# warning that the packages' overrides do not explain fails. Skipped (77) without lintian.
#   check_lintian.sh BUILD_DIR
set -euo pipefail
build=$1
if ! command -v lintian >/dev/null; then
    echo "lintian is not installed (package lintian): the packages are not checked"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/build_debs.sh"
build_debs "$build" "$work"
# lintian warns on stderr when it runs as root; that is not about the packages.
lintian --fail-on error,warning --no-tag-display-limit "$work"/*.deb 2>"$work/lintian.log" || {
    grep -v 'running with root privileges' "$work/lintian.log" >&2 || true
    echo "lintian finds errors or warnings in the packages" >&2
    exit 1
}
echo "lintian: $(cd "$work" && ls ./*.deb | xargs -n1 basename | tr '\n' ' ')clean"
