#!/usr/bin/env bash
# The benchmark clip: ffmpeg's moving test pattern, 1280 x 720 at 25 frames
# a second, H.264 in yuv420p, SECONDS long.
#
# usage: bench/make_clip.sh SECONDS OUT
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SECONDS OUT" >&2; exit 2; }
ffmpeg -v error -y -f lavfi -i testsrc2=size=1280x720:rate=25 -t "$1" -c:v libx264 -pix_fmt yuv420p "$2"
