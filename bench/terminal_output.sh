#!/usr/bin/env bash
# Terminal playback's output, the changed runs `glimtrace-cli play` writes
# beside whole redraws of every frame, side by side in one run of
# build/bench/bench_terminal_output (each tick written both ways into
# pseudo-terminals of 200 x 60, drained between ticks as a terminal would),
# for a video sequence, a still one and random noise, and the same video
# converted with its colours (--colour full), drawn in 24-bit colour with
# each cell's ink and paper. Prints bytes per tick
# and per second (at 25 ticks a second) and CPU time per tick (the tick's
# own work), medians of the repetitions, their ratios, the least bytes any
# writer sending cells row by row could send for the same changes with
# every glyph and colour exact (a floor under changed runs), and the
# targets:
#   video         changed runs at most 1/3 of the bytes, CPU no more than a redraw
#   video-colour  the same, against whole colour redraws
#   noise         no more bytes than redraws, CPU at most 1.1 x
#
# usage: bench/terminal_output.sh [FRAME_FOLDER] [REPETITIONS] [COLOUR_FOLDER]
#   FRAME_FOLDER  the video sequence. Without it, it is made once in
#                 build/bench-data/terminal-video: the clip of the video
#                 benchmark (bench/make_clip.sh: 20 s of 1280 x 720 at 25
#                 frames a second) converted by
#                 `glimtrace-cli convert --columns 200 --quality 3`.
#   REPETITIONS   runs of each benchmark (default 9)
#   COLOUR_FOLDER the colour sequence. Without it, it is made once in
#                 build/bench-data/terminal-video-colour from the same clip
#                 by `glimtrace-cli convert --columns 200 --quality 3
#                 --colour full`.
# Needs ffmpeg to make the clip, and python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=$root/build/bench/bench_terminal_output
cli=$root/build/cli/glimtrace-cli
folder=${1:-}
repetitions=${2:-9}
[ -x "$bench" ] || { echo "no $bench: build the bench_terminal_output target" >&2; exit 1; }

colour_folder=${3:-}
data=$root/build/bench-data
clip=$data/terminal-clip.mp4

# Converts the clip (made once, kept until both sequences are made) into a
# folder with the given options of convert.
make_sequence() {
  local out=$1
  shift
  [ -x "$cli" ] || { echo "no $cli: build glimtrace-cli" >&2; exit 1; }
  echo "making $out ..." >&2
  rm -rf "$out"
  mkdir -p "$data"
  [ -f "$clip" ] || "$root/bench/make_clip.sh" 20 "$clip"
  "$cli" convert --columns 200 --quality 3 "$@" --out "$out" "$clip" >/dev/null 2>&1 ||
    { echo "glimtrace-cli convert failed" >&2; exit 1; }
}

if [ -z "$folder" ]; then
  folder=$data/terminal-video
  [ -f "$folder/500.frm" ] || make_sequence "$folder"
fi
if [ -z "$colour_folder" ]; then
  colour_folder=$data/terminal-video-colour
  [ -f "$colour_folder/500.colours" ] || make_sequence "$colour_folder" --colour full
fi
rm -f "$clip"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "video sequence: $folder ($(ls "$folder" | grep -c '\.frm$') frames)"
echo "colour sequence: $colour_folder ($(ls "$colour_folder" | grep -c '\.colours$') colour files)"
"$bench" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=console \
  --benchmark_out="$work/ticks.json" --benchmark_out_format=json "$folder" "$colour_folder"

python3 - "$work/ticks.json" <<'PY'
import json, sys
TICKS_PER_SECOND = 25  # the clip's rate, played with --interval 40
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}
print()
print("{:<13} {:>14} {:>14} {:>7}   {:>12} {:>12} {:>7}".format(
    "", "changed B/tick", "redraw B/tick", "ratio", "changed CPU", "redraw CPU", "ratio"))
ratios = {}
for sequence in ("video", "still", "noise", "video-colour"):
    m = median["BM_TerminalTick/" + sequence]
    ratios[sequence] = (m["bytes_ratio"], m["cpu_ratio"])
    print("{:<13} {:>14.0f} {:>14.0f} {:>7.3f}   {:>9.1f} us {:>9.1f} us {:>7.3f}".format(
        sequence, m["changed_bytes"], m["full_bytes"], m["bytes_ratio"],
        m["changed_cpu_us"], m["full_cpu_us"], m["cpu_ratio"]))
    print("{:<13} {:>10.0f} B/s {:>10.0f} B/s  at {} ticks a second".format(
        "", m["changed_bytes"] * TICKS_PER_SECOND, m["full_bytes"] * TICKS_PER_SECOND, TICKS_PER_SECOND))
    print("{:<13} {:>14.0f} {:>14} {:>7.3f}   the least any writer in row order sends".format(
        "", m["least_bytes"], "", m["least_ratio"]))
print("(medians of the repetitions; each ratio is the median of the repetitions' ratios)")
print()
targets = [
    ("video bytes <= 1/3 of redraws", ratios["video"][0] <= 1 / 3),
    ("video CPU per tick <= redraws", ratios["video"][1] <= 1.0),
    ("noise bytes <= redraws", ratios["noise"][0] <= 1.0),
    ("noise CPU per tick <= 1.1 x redraws", ratios["noise"][1] <= 1.1),
    ("video-colour bytes <= 1/3 of redraws", ratios["video-colour"][0] <= 1 / 3),
    ("video-colour CPU per tick <= redraws", ratios["video-colour"][1] <= 1.0),
]
for name, met in targets:
    print("{:<40} {}".format(name, "met" if met else "NOT met"))
PY
