#!/usr/bin/env bash
# Starts Varnell on a virtual X server with a picture, starts it a second time with another
# picture (which must hand it over and end), takes a screenshot and checks that it shows
# something: the program as a user first sees it.
# Usage: smoke_x11.sh VARNELL WORK_FOLDER
set -euo pipefail
program=$1
work=$2/smoke_x11
if [ "${3:-}" = inside ]; then
    export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
    "$program" "$work/first.bmp" > "$work/first.log" 2>&1 &
    first=$!
    # Wait for the first instance to listen before the second start.
    for _ in $(seq 1 50); do
        ls "$XDG_RUNTIME_DIR"/TfrmMDIVRParent-* > /dev/null 2>&1 && break
        sleep 0.2
    done
    sleep 1
    timeout 30 "$program" "$work/second.png" > "$work/second.log" 2>&1 || {
        echo "the second start did not end by itself"; kill "$first"; exit 1; }
    sleep 1
    kill -0 "$first" || { echo "the first instance is gone"; cat "$work/first.log"; exit 1; }
    import -window root "$work/shot.png"
    kill "$first"
    wait "$first" || true
    exit 0
fi
rm -rf "$work"
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
convert -size 640x420 gradient:'#d09050-#3060a0' -fill white -draw "rectangle 40,40 200,160" \
    "$work/first.bmp"
convert -size 300x200 plasma:fractal -depth 8 "$work/second.png"

xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$program" "$2" inside

read -r width height deviation < <(identify -format '%w %h %[fx:standard_deviation]\n' "$work/shot.png")
echo "screenshot ${width}x${height}, deviation $deviation"
[ "$width" = 1280 ] && [ "$height" = 800 ] || { echo "unexpected screenshot size"; exit 1; }
awk -v d="$deviation" 'BEGIN { exit !(d > 0.05) }' || { echo "the screen is blank"; exit 1; }
