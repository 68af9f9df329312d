#!/bin/sh
# CPU time of `glimtrace-cli play SOURCE --once` on a pseudo-terminal of
# COLUMNS x ROWS (tmux), beside decoding alone (ffmpeg -threads 2 -f null),
# in one run. Usage: bench/play_source_cpu.sh CLI CLIP [COLUMNS ROWS] [PLAY OPTIONS...]
set -eu
if [ $# -lt 2 ]; then
    echo "usage: $0 CLI CLIP [COLUMNS ROWS] [PLAY OPTIONS...]" >&2
    exit 2
fi
cli=$(realpath "$1"); clip=$(realpath "$2"); shift 2
columns=${1:-200}; rows=${2:-60}
[ $# -ge 2 ] && shift 2
out=$(mktemp -d)
trap 'rm -rf "$out"; tmux kill-session -t glimbench 2>/dev/null || true' EXIT
/usr/bin/time -f "%U %S %M" -o "$out/decode" ffmpeg -v error -threads 2 -i "$clip" -f null - 
tmux kill-session -t glimbench 2>/dev/null || true
tmux new-session -d -s glimbench -x "$columns" -y "$rows" \
    "env COLORTERM=truecolor /usr/bin/time -f '%U %S %M %e' -o '$out/play' '$cli' play --once $* '$clip'; touch '$out/done'"
while [ ! -e "$out/done" ]; do sleep 0.5; done
read -r du ds dm < "$out/decode"
read -r pu ps pm pe < "$out/play"
awk -v du="$du" -v ds="$ds" -v dm="$dm" -v pu="$pu" -v ps="$ps" -v pm="$pm" -v pe="$pe" 'BEGIN {
    printf "decode alone: %.2f s CPU, %d MB\n", du + ds, dm / 1024
    printf "play --once:  %.2f s CPU, %d MB, %.2f s wall\n", pu + ps, pm / 1024, pe
    printf "ratio: %.2f\n", (pu + ps) / (du + ds) }'
