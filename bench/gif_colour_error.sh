#!/usr/bin/env bash
# How far a colour GIF export is from the pictures it was made of: a slow
# zoom into scikit-image's coffee (2 s at 25 frames a second, 640 x 480),
# converted with --colour full --style detail at COLUMNS columns, exported
# as a GIF at zoom 1 with the default face, decoded by ffmpeg and compared
# with the frames drawn again in their colours (gif_colour_error.cpp).
#
# usage: bench/gif_colour_error.sh BUILD_DIR [COLUMNS]
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 BUILD_DIR [COLUMNS]" >&2; exit 2; }
build=$1
columns=${2:-100}
picture=/usr/lib/python3/dist-packages/skimage/data/coffee.png
[ -f "$picture" ] || { echo "$picture is missing (Debian's python3-skimage)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -y -loop 1 -i "$picture" -vf "zoompan=z='1+0.002*on':d=50:s=640x480" -t 2 "$work/clip.mp4"
"$build/cli/glimtrace-cli" convert --colour full --style detail --columns "$columns" --out "$work/seq" \
    "$work/clip.mp4" >/dev/null 2>&1
"$build/cli/glimtrace-cli" export --interval 40 "$work/seq" "$work/out.gif"
ffmpeg -v error -y -i "$work/out.gif" -fps_mode passthrough -f rawvideo -pix_fmt rgb24 "$work/out.rgb"
"$build/bench/gif_colour_error" "$work/seq" "$work/out.rgb"
