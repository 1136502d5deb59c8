#!/bin/sh
# Draws the program's icon, assets/quelbrin.svg, as the PNG sizes a desktop asks for:
# assets/icons/quelbrin-SIZE.png. The PNGs are committed; run this from the repository root
# after changing the SVG. Needs rsvg-convert (Debian package librsvg2-bin).
set -e
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" assets/quelbrin.svg \
        --output "assets/icons/quelbrin-$size.png"
done
