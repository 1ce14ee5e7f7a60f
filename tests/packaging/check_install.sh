#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks the layout a Linux user expects:
# programs, the engine with its soname and its development files, the program's data with the
# install marker, desktop entry, icons, file types, manual pages and each package's documents. The installed programs are run from that tree alone: no build folder on
# any path, no library path from the environment.
#   check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dest=$work/dest
prefix=$dest/usr
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need() { [ -e "$prefix/$1" ] || fail "missing $1"; }

DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null

# The engine: a versioned file, the soname link and the link name.
lib=$(ls "$prefix"/lib/libtintcore.so.*.*.* 2>/dev/null | head -n1)
[ -n "$lib" ] || { echo "FAIL: missing lib/libtintcore.so.<version>" >&2; exit 1; }
need lib/libtintcore.so
soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libtintcore.so.0" ] || fail "soname is '$soname'"
[ "$(readlink "$prefix/lib/$soname")" = "$(basename "$lib")" ] || fail "$soname does not name $(basename "$lib")"

# Its development files: a C program built through the pkg-config file alone, from the
# installed header and link name, runs on the installed engine.
need include/tintcore.h
need lib/pkgconfig/tintcore.pc
cat >"$work/uses_engine.c" <<'C'
#include <tintcore.h>
int main(void) { return TNCIsRepeatedOperationAvailable(TNC_OP_IMAGE_CORRECTION) < 0; }
C
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs tintcore) ||
    fail "pkg-config does not know tintcore"
# shellcheck disable=SC2086 # the flags are words
cc -std=c99 -Wall -Werror -o "$work/uses_engine" "$work/uses_engine.c" $flags ||
    fail "a C program does not build on the installed engine with '$flags'"
[ ! -x "$work/uses_engine" ] || LD_LIBRARY_PATH="$prefix/lib" "$work/uses_engine" ||
    fail "a C program built on the installed engine does not run"

# Each package's copyright and changelog.
for package in varnell libtintcore0 libtintcore-dev; do
    need "share/doc/$package/copyright"
    need "share/doc/$package/changelog.Debian.gz"
    gzip -t "$prefix/share/doc/$package/changelog.Debian.gz" || fail "$package: changelog is not gzip"
    need "share/lintian/overrides/$package"
done

# Data: every folder of data/ under share/varnell, the help files directly in it; in place of
# each example's description its show, beside the pictures it opens.
while IFS= read -r -d '' file; do
    relative=${file#"$source/data/"}
    case $relative in
    examples/*) example=${relative#examples/}; need "share/varnell/Images/${example%.txt}.shw" ;;
    *) need "share/varnell/${relative#help/}" ;;
    esac
done < <(find "$source/data" -type f -print0)
[ -d "$prefix/share/varnell/Language" ] || fail "missing share/varnell/Language"
# The marker by which the program knows its folder as installed and never writes there.
need share/varnell/installed

# Desktop entry.
desktop=$prefix/share/applications/varnell.desktop
need share/applications/varnell.desktop
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
else
    echo "note: desktop-file-validate not found (package desktop-file-utils)"
fi
grep -qx 'Exec=Varnell %F' "$desktop" || fail "desktop entry does not start Varnell %F"
grep -qx 'GenericName=Colour correction' "$desktop" || fail "desktop entry: generic name"
grep -q '^Comment\[ru\]=' "$desktop" || fail "desktop entry: no Russian comment"
grep -q '^Categories=.*Graphics;.*Photography;' "$desktop" || fail "desktop entry: categories"
icon=$(sed -n 's/^Icon=//p' "$desktop")

# Icons: every size as PNG of that size, and the SVG.
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [ -f "$png" ]; then
        file "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not $size x $size"
    else
        fail "missing icon ${size}x${size}"
    fi
done
need "share/icons/hicolor/scalable/apps/$icon.svg"
xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" || fail "icon SVG is not well formed"

# File types: well formed, and compiled by the MIME database into the three types with their
# magic bytes.
mime=$prefix/share/mime/packages/varnell.xml
need share/mime/packages/varnell.xml
xmllint --noout "$mime" || fail "MIME file is not well formed"
if command -v update-mime-database >/dev/null; then
    mkdir -p "$work/mime/packages"
    cp "$mime" "$work/mime/packages/"
    update-mime-database "$work/mime" >/dev/null 2>"$work/mime.log" ||
        fail "update-mime-database refuses the MIME file: $(cat "$work/mime.log")"
    for type in processing collection show; do
        [ -f "$work/mime/application/x-varnell-$type.xml" ] || fail "MIME type x-varnell-$type not compiled"
    done
    for magic in KQPRESET KQPAL KQSHOW; do
        grep -aq "$magic" "$work/mime/magic" || fail "magic $magic not compiled"
    done
    for glob in prs col shw; do
        grep -q "\*\.$glob\$" "$work/mime/globs2" || fail "glob *.$glob not compiled"
    done
fi

# Manual pages: compressed, and free of formatting warnings.
for page in Varnell varnell-batch; do
    man1=$prefix/share/man/man1/$page.1.gz
    need "share/man/man1/$page.1.gz"
    [ ! -e "$prefix/share/man/man1/$page.1" ] || fail "$page.1 is installed uncompressed"
    if [ -f "$man1" ]; then
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man1" 2>&1 >/dev/null || true)
        [ -z "$warnings" ] || fail "$page.1: $warnings"
    fi
done

# The programs: run path to the engine beside them, nothing pointing into the build.
run() { env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 "$@"; }
mkdir -p "$work/home"
for program in Varnell varnell-batch; do
    exe=$prefix/bin/$program
    runpath=$(readelf -d "$exe" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    [ "$runpath" = '$ORIGIN/../lib' ] || fail "$program has run path '$runpath'"
    if readelf -d "$exe" | grep -q 'NEEDED.*\[libtintcore\.so\.0\]'; then
        resolved=$(run ldd "$exe" | sed -n 's/.*libtintcore\.so\.[0-9]* => \([^ ]*\).*/\1/p')
        [ "$(readlink -f "$resolved")" = "$(readlink -f "$lib")" ] ||
            fail "$program finds libtintcore at '$resolved', not in the installed tree"
    elif [ "$program" = varnell-batch ]; then
        fail "$program does not link libtintcore through its soname"
    fi
    if run ldd "$exe" | grep -F "$build"; then fail "$program loads from the build folder"; fi
done

# A small 24-bit picture, 2 x 2, blue-green-red rows bottom-up, written byte by byte.
picture=$work/pictures/sample.bmp
mkdir -p "$work/pictures"
python3 - "$picture" <<'PY'
import struct, sys
rows = [bytes([255, 0, 0, 0, 255, 0, 0, 0]), bytes([0, 0, 255, 255, 255, 255, 0, 0])]
pixels = b"".join(rows)
header = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open(sys.argv[1], "wb") as out:
    out.write(b"BM" + struct.pack("<IHHI", 14 + 40 + len(pixels), 0, 0, 54) + header + pixels)
PY

(cd "$work" && run "$prefix/bin/varnell-batch" --version) | grep -q '^varnell-batch ' ||
    fail "installed varnell-batch --version"
(cd "$work" && run "$prefix/bin/varnell-batch" -q --invert "$picture") ||
    fail "installed varnell-batch could not invert a picture"
[ -s "$work/pictures/sample-varnell.bmp" ] || fail "installed varnell-batch wrote no result"
# Its messages come from the installed language file (share/varnell/Language).
expected=$(sed -n '/^\[INPUT_OUTPUT\]/,/^\[/{s/^Text00=//p}' "$prefix/share/varnell/Language/English.ini")
message=$(cd "$work" && run "$prefix/bin/varnell-batch" "$work/missing.bmp" 2>&1 || true)
[ -n "$expected" ] && grep -qF "$expected" <<<"$message" ||
    fail "installed varnell-batch does not speak from share/varnell: '$message'"

# Varnell on the offscreen platform, started with the picture: it must come up with the
# installed data (share/varnell), open the picture and answer a second start, which hands its
# (empty) argument over to the first and ends. Its own user name and temporary folder keep it
# apart from any Varnell the user is running. The installed folder is writable here, as it is
# for root, and still the program writes nothing there: the user's copies of the shipped
# collections go to the user's data folder.
files_of_share() { (cd "$prefix/share/varnell" && find . -type f -exec md5sum {} + | sort); }
share_before=$(files_of_share)
mkdir -p -m 700 "$work/tmp"
gui=(env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 USER=varnell-install-check
    TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/tmp" QT_QPA_PLATFORM=offscreen)
# exec, so that $! is the program itself and the kill below reaches it.
(cd "$work" && exec "${gui[@]}" "$prefix/bin/Varnell" "$picture") >"$work/varnell.log" 2>&1 &
first=$!
for _ in $(seq 100); do
    compgen -G "$work/tmp/TfrmMDIVRParent-varnell-install-check-*" >/dev/null && break
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
if ! kill -0 "$first" 2>/dev/null; then
    wait "$first" || true
    fail "installed Varnell ended at start: $(cat "$work/varnell.log")"
else
    (cd "$work" && exec "${gui[@]}" timeout 20 "$prefix/bin/Varnell") >>"$work/varnell.log" 2>&1 ||
        fail "a second start of the installed Varnell got no answer from the first"
    kill -0 "$first" 2>/dev/null || fail "installed Varnell ended after the hand-over"
    kill -TERM "$first" 2>/dev/null || true
    wait "$first" 2>/dev/null || true
fi
[ "$(files_of_share)" = "$share_before" ] || fail "installed Varnell wrote into share/varnell"
[ -f "$work/home/.local/share/Orrowin/Varnell/Collection/Colour checker.col" ] ||
    fail "installed Varnell did not copy the shipped collections to the user's data folder"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install layout complete"
