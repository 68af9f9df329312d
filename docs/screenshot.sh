#!/usr/bin/env bash
# Makes the README's pictures in the real window on a virtual X display
# (Xvfb), driven with xdotool as a person would:
#   picture-dialog.png  File > Convert Pictures, the picture dialog with its
#                       preview of the picture clicked in the list
#   player.png          the converted animation playing (File > Open Frame)
#   quality.png         File > Change Quality, the spin control one step down
#   player-fit.png      a sequence of larger pictures, converted at quality 3
#                       by glimtrace-cli, in the fitted view (Ctrl + minus)
# Needs: xvfb, xdotool, imagemagick, python3; a build in build/ (or $GLIM_BUILD_DIR).
# Usage: docs/screenshot.sh [OUTPUT_FOLDER]   (default: docs/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIM_BUILD_DIR:-$root/build}
out=${1:-$root/docs}
work=$(mktemp -d "${TMPDIR:-/tmp}/glimtrace-sample.XXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A shaded ball whose light goes round it: 24 pictures of 160 x 112 for
# the player, 4 of 480 x 336 for the fitted view.
mkdir "$work/pictures" "$work/large"
python3 "$root/docs/ball_pictures.py" "$work/pictures" 24 160 112
python3 "$root/docs/ball_pictures.py" "$work/large" 4 480 336
"$build/cli/glimtrace-cli" convert --quality 3 "$work/large" >/dev/null 2>&1

# Waits up to 15 s for a command to succeed.
wait_for() {
  local what=$1; shift
  for _ in $(seq 300); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.05
  done
  echo "screenshot: timed out waiting for $what" >&2
  exit 1
}
shown() { xdotool search --onlyvisible --name "$1"; }
not_shown() { ! shown "$1"; }
title_is() { [ "$(xdotool getwindowname "$win")" = "$1" ]; }
title_starts() { case $(xdotool getwindowname "$win") in "$1"*) return 0 ;; *) return 1 ;; esac; }
file_menu() { # File > the item with access letter $1
  xdotool windowfocus --sync "$win"
  xdotool key --clearmodifiers alt+f
  sleep 0.3
  xdotool key "$1"
}

# A display number nobody uses: Xvfb picks it and reports it.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
read -r -t 15 number <"$work/display"
export DISPLAY=:$number
export HOME=$work XDG_CONFIG_HOME=$work/.config QT_QPA_PLATFORM=xcb
"$build/app/glimtrace" >/dev/null 2>&1 &
pids+=($!)
win=$(xdotool search --sync --onlyvisible --name '^Zarnop : Glimtrace$' | head -1)
sleep 1 # let the window finish placing itself before it is resized
# Large enough to show a whole frame; the window starts at 374 x 230.
xdotool windowsize "$win" 440 460

# File > Change Quality, then one step down on the spin control.
quality_down() {
  file_menu h
  sleep 0.5
  xdotool mousemove --window "$win" 50 124 click 1 # into the number box
  xdotool key Down
  sleep 0.5
}

# Quality 2 for finer art; a click on the panel's free area closes it.
quality_down
import -window "$win" "$out/quality.png"
echo "wrote $out/quality.png"
xdotool mousemove --window "$win" 300 145 click 1

# Convert Pictures: go to the folder, click a picture for its preview.
file_menu c
wait_for "the picture dialog" shown '^Open$'
dialog=$(shown '^Open$' | head -1)
xdotool key ctrl+a
xdotool type --delay 5 "$work/pictures/"
xdotool key Return
sleep 0.5
# The first click only closes the name box's completion list, if it shows;
# the second picks the list's first picture.
xdotool mousemove --window "$dialog" 160 70 click 1
sleep 0.5
xdotool click 1
sleep 1
import -window "$dialog" "$out/picture-dialog.png"
echo "wrote $out/picture-dialog.png"
xdotool key Return
wait_for "the conversion" title_is "Zarnop : Glimtrace _ Image : 24"
wait_for "the last frame file" test -s "$work/pictures/24.frm"

# Open Frame: play the converted pictures, in a window wide enough for the
# frames at actual size (640 x 232 pixels at quality 2).
xdotool windowsize "$win" 672 420
file_menu o
wait_for "the frame dialog" shown '^Open$'
xdotool key ctrl+a
xdotool type --delay 5 "$work/pictures/1.frm"
xdotool key Return
wait_for "the frame dialog to close" not_shown '^Open$'
wait_for "playback" title_starts "Zarnop : Glimtrace - Frame : "
sleep 1
echo "window title: $(xdotool getwindowname "$win")"
import -window "$win" "$out/player.png"
echo "wrote $out/player.png"

# The larger sequence, its frames 795 pixels wide at actual size, fitted
# into a wider window by Ctrl + minus.
xdotool windowsize "$win" 640 400
file_menu o
wait_for "the frame dialog" shown '^Open$'
xdotool key ctrl+a
xdotool type --delay 5 "$work/large/1.frm"
xdotool key Return
wait_for "the frame dialog to close" not_shown '^Open$'
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers ctrl+minus
sleep 1
import -window "$win" "$out/player-fit.png"
echo "wrote $out/player-fit.png"
