#!/usr/bin/env bash
# Builds the Debian package from the build folder with CPack into a temporary folder and
# checks its control data and contents.
#   check_deb.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    exit 1
}
deb=$(ls "$work"/varnell_*.deb)
echo "built $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = varnell ] || fail "package name"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
if [ -e "$build/app/batch/varnell-batch" ]; then
    # Computed from the binaries: the C++ runtime at least.
    dpkg-deb -f "$deb" Depends | grep -q 'libstdc++6' || fail "dependencies not computed: '$(dpkg-deb -f "$deb" Depends)'"
fi

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/lib/libtintcore.so.0 ./usr/share/applications/varnell.desktop \
    ./usr/share/mime/packages/varnell.xml ./usr/share/icons/hicolor/scalable/apps/varnell.svg \
    ./usr/share/icons/hicolor/48x48/apps/varnell.png ./usr/share/man/man1/Varnell.1 \
    ./usr/share/man/man1/varnell-batch.1; do
    grep -qxF "$path" <<<"$contents" || fail "package lacks $path"
done
for program in Varnell varnell-batch; do
    if [ -n "$(find "$build" -maxdepth 3 -type f -name "$program" -perm -u+x)" ]; then
        grep -qxF "./usr/bin/$program" <<<"$contents" || fail "package lacks ./usr/bin/$program"
    fi
done
if grep -v '^\./usr/' <<<"$contents" | grep -v '^\./$'; then fail "files outside /usr"; fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package complete"
