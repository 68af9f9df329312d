#!/usr/bin/env bash
# Makes docs/player.png: draws a short animation as BMP pictures, converts
# it with glimtrace-cli, starts the real window on a virtual X display
# (Xvfb), opens the sequence through File > Open Frame and the file dialog
# with xdotool, lets it play and takes a picture of the window.
# Needs: xvfb, xdotool, imagemagick, python3; a build in build/ (or $GLIM_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIM_BUILD_DIR:-$root/build}
out=${1:-$root/docs/player.png}
display=:${GLIM_SCREENSHOT_DISPLAY:-97}
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# 24 pictures of a shaded ball whose light goes round it.
python3 - "$work" <<'PY'
import math, struct, sys
W, H, N = 160, 112, 24
def picture(path, a):
    lx, ly, lz = math.cos(a) * 0.8, -0.45, math.sin(a) * 0.8 + 0.35
    n = math.sqrt(lx * lx + ly * ly + lz * lz); lx, ly, lz = lx / n, ly / n, lz / n
    row = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray()
        for x in range(W):
            dx, dy = (x - 80) / 46.0, (y - 56) / 46.0
            d = dx * dx + dy * dy
            if d < 1:
                nz = math.sqrt(1 - d)
                v = int(20 + 225 * max(0.0, dx * lx + dy * ly + nz * lz))
            elif abs(math.sqrt(d) - 1.12) < 0.03:
                v = 40
            else:
                v = 235
            line += bytes((v, v, v))
        data += line + b"\0" * (row - len(line))
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    open(path, "wb").write(head + info + data)
for i in range(N):
    picture(f"{sys.argv[1]}/{i + 1}.bmp", 2 * math.pi * i / N)
PY
"$build/cli/glimtrace-cli" convert --quality 2 "$work" >/dev/null 2>&1

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
sleep 1
"$build/app/glimtrace" >/dev/null 2>&1 &
pids+=($!)
win=$(xdotool search --sync --onlyvisible --name '^Zarnop : Glimtrace$' | head -1)
sleep 1 # let the window finish placing itself before it is resized
# Large enough to show a whole frame; the window starts at 374 x 230.
xdotool windowsize "$win" 440 460
xdotool windowfocus "$win"
sleep 0.5
xdotool key alt+f
sleep 0.5
xdotool key Return
xdotool search --sync --name '^Open$' >/dev/null
xdotool key ctrl+a
xdotool type --delay 5 "$work/1.frm"
xdotool key Return
sleep 2
title=$(xdotool getwindowname "$win")
echo "window title: $title"
case $title in
  "Zarnop : Glimtrace - Frame : "*) ;;
  *) echo "screenshot: the sequence did not play" >&2; exit 1 ;;
esac
import -window "$win" "$out"
echo "wrote $out"
