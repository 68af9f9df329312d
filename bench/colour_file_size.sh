#!/usr/bin/env bash
# The colour file's size on a photographic clip: scikit-image's astronaut
# in a slow pan and zoom (ffmpeg's zoompan), SECONDS at 25 frames a second,
# 1280 x 720, scaled to 601 pixels wide (200 cells of 3 x 5 pixels a line),
# each frame's cells given the stand-in colours of colour_file_size.cpp and
# written with their frame. Prints the mean bytes a cell.
#
# usage: bench/colour_file_size.sh BUILD_DIR [SECONDS]
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 BUILD_DIR [SECONDS]" >&2; exit 2; }
build=$1
seconds=${2:-10}
picture=/usr/lib/python3/dist-packages/skimage/data/astronaut.png
[ -f "$picture" ] || { echo "$picture is missing (Debian's python3-skimage)" >&2; exit 1; }
fps=25
frames=$((seconds * fps))
width=601
height=338
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -y -i "$picture" -vf "scale=1280:720:force_original_aspect_ratio=increase,crop=1280:720,\
zoompan=z='1+0.0012*on':x='(iw-iw/zoom)*on/$frames':y='(ih-ih/zoom)/2':d=$frames:s=1280x720:fps=$fps,\
scale=$width:$height:flags=area" -frames:v "$frames" -pix_fmt rgb24 -f rawvideo "$work/clip.rgb"
"$build/bench/colour_file_size" "$work/clip.rgb" "$width" "$height" "$work/frames" 200 3 5
