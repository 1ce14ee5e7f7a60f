#!/usr/bin/env bash
# Renders the program's icon from varnell.svg into the PNG sizes that are installed under
# share/icons/hicolor. Run after changing the SVG and commit the PNGs (needs rsvg-convert).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" varnell.svg -o "varnell-$size.png"
done
