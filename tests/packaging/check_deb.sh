#!/usr/bin/env bash
# Builds the Debian packages from the build folder with CPack into a temporary folder and
# checks their control data and contents: the programs in varnell, the engine in libtintcore0
# (named after its soname, with its shlibs and ldconfig trigger), its development files in
# libtintcore-dev, and each package's copyright and changelog.
#   check_deb.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
source "$(dirname "$0")/build_debs.sh"
build_debs "$build" "$work"

upstream=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
release=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_RELEASE "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
version=$upstream-$release
declare -A deb
for package in varnell libtintcore0 libtintcore-dev; do
    deb[$package]=$(ls "$work/${package}_${version}_"*.deb 2>/dev/null || true)
    [ -n "${deb[$package]}" ] || { fail "no package $package $version"; continue; }
    echo "built $(basename "${deb[$package]}")"
done
[ "$failures" -eq 0 ] || exit 1
[ "$(ls "$work"/*.deb | wc -l)" -eq 3 ] || fail "other packages: $(ls "$work"/*.deb)"

field() { dpkg-deb -f "${deb[$1]}" "$2"; }
contents() { dpkg-deb --contents "${deb[$1]}" | awk '{print $6}'; }
control() { dpkg-deb --ctrl-tarfile "${deb[$1]}" | tar -xO "./$2" 2>/dev/null; }

for package in varnell libtintcore0 libtintcore-dev; do
    [ "$(field $package Package)" = "$package" ] || fail "$package: package name"
    [ "$(field $package Version)" = "$version" ] || fail "$package: version is not $version"
    [ -n "$(field $package Maintainer)" ] || fail "$package: no maintainer"
    field $package Description | awk 'length > 80 { exit 1 }' ||
        fail "$package: description line over 80 characters"
    for doc in copyright changelog.Debian.gz; do
        contents $package | grep -qxF "./usr/share/doc/$package/$doc" ||
            fail "$package lacks /usr/share/doc/$package/$doc"
    done
    if contents $package | grep -v '^\./usr/' | grep -v '^\./$'; then
        fail "$package: files outside /usr"
    fi
done

# The program: its dependencies computed from the binaries, the engine's package of the same
# version among them.
depends=$(field varnell Depends)
grep -q 'libstdc++6' <<<"$depends" || fail "varnell: dependencies not computed: '$depends'"
grep -qF "libtintcore0 (= $version)" <<<"$depends" ||
    fail "varnell does not depend on libtintcore0 (= $version): '$depends'"
program=$(contents varnell)
for path in ./usr/bin/Varnell ./usr/bin/varnell-batch ./usr/share/applications/varnell.desktop \
    ./usr/share/mime/packages/varnell.xml ./usr/share/icons/hicolor/scalable/apps/varnell.svg \
    ./usr/share/icons/hicolor/48x48/apps/varnell.png ./usr/share/man/man1/Varnell.1.gz \
    ./usr/share/man/man1/varnell-batch.1.gz ./usr/share/varnell/installed \
    ./usr/share/varnell/Language/English.ini; do
    grep -qxF "$path" <<<"$program" || fail "varnell lacks $path"
done
if grep 'libtintcore\|/include/' <<<"$program"; then fail "varnell holds the engine's files"; fi

# The engine: the library and its soname link (beside its documents) only; its shlibs file names this package, its
# trigger runs ldconfig, and no maintainer script calls ldconfig by hand.
library=$(contents libtintcore0 | grep -v '^\./usr/share/\|/$' | sort)
expected=$(printf '%s\n' ./usr/lib/libtintcore.so.0 "./usr/lib/libtintcore.so.$upstream" | sort)
[ "$library" = "$expected" ] || fail "libtintcore0 holds '$library', not '$expected'"
control libtintcore0 shlibs | grep -qx "libtintcore 0 libtintcore0 (>= $version)" ||
    fail "libtintcore0: shlibs is '$(control libtintcore0 shlibs)'"
control libtintcore0 triggers | grep -qx 'activate-noawait ldconfig' ||
    fail "libtintcore0: no ldconfig trigger"
for script in preinst postinst prerm postrm; do
    if control libtintcore0 $script >/dev/null; then fail "libtintcore0 has a $script script"; fi
done
grep -q 'libc6' <<<"$(field libtintcore0 Depends)" || fail "libtintcore0: dependencies not computed"

# The development files: header, pkg-config file and link name, on the engine of the version.
grep -qxF "libtintcore0 (= $version)" <<<"$(field libtintcore-dev Depends)" ||
    fail "libtintcore-dev does not depend on libtintcore0 (= $version)"
development=$(contents libtintcore-dev)
for path in ./usr/include/tintcore.h ./usr/lib/pkgconfig/tintcore.pc ./usr/lib/libtintcore.so; do
    grep -qxF "$path" <<<"$development" || fail "libtintcore-dev lacks $path"
done

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "packages complete"
