#!/usr/bin/env bash
# Renders the checked-in images from their SVG sources. Run it after editing an
# SVG and check in the results; the build itself only reads on.jpg and the PNGs.
#
# Needs: librsvg2-bin (rsvg-convert), netpbm (pngtopnm), libjpeg-turbo-progs
# (cjpeg) and fonts-dejavu-core for the logo's text.
set -euo pipefail
cd "$(dirname "$0")"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The logo: a 165 x 60 baseline JFIF image.
rsvg-convert -w 165 -h 60 -b white logo.svg -o "$tmp/logo.png"
pngtopnm "$tmp/logo.png" >"$tmp/logo.ppm"
cjpeg -quality 92 -optimize -outfile on.jpg "$tmp/logo.ppm"

# The icons, drawn on the pixel grid so that every pixel is one of the
# system palette's colours.
rsvg-convert -w 32 -h 32 icon-32.svg -o icon-32.png
rsvg-convert -w 16 -h 16 icon-16.svg -o icon-16.png

# The larger sizes that Linux desktops ask for, from the 32-pixel drawing.
for size in 48 64 128; do
    rsvg-convert -w "$size" -h "$size" icon-32.svg -o "icon-$size.png"
done
