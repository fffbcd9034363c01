#!/bin/sh
# Remakes the pictures in resources/ from the scripts in this folder.
# Needs python3 and ImageMagick's convert.
set -e
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 startscreen.py "$tmp/start.png"
convert "$tmp/start.png" -filter Lanczos -resize '421x288!' -strip PNG24:../startscreen.png

python3 arrows.py ../arrow_right.png ../arrow_right_disabled.png

python3 radiostation.py "$tmp/station0.png" "$tmp/station1.png"
# One palette for both frames and a plain nearest-colour map (no dithering),
# so the frames differ only where the needle moves.
for f in station0 station1; do
    convert "$tmp/$f.png" -filter Box -resize '131x168!' "$tmp/$f-small.png"
done
convert "$tmp/station0-small.png" "$tmp/station1-small.png" +append +dither -colors 255 \
    -unique-colors "$tmp/palette.png"
convert "$tmp/station0-small.png" "$tmp/station1-small.png" +dither -remap "$tmp/palette.png" \
    -set delay 20 -loop 0 ../radiostation.gif

python3 icons.py ../icons
