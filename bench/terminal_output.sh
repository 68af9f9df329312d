#!/usr/bin/env bash
# Terminal playback's output, the changed runs `glimtrace-cli play` writes
# beside whole redraws of every frame, side by side in one run of
# build/bench/bench_terminal_output (each tick written both ways into
# pseudo-terminals of 200 x 60, drained between ticks as a terminal would),
# for a video sequence, a still one and random noise. Prints bytes per tick
# and per second (at 25 ticks a second) and CPU time per tick (the tick's
# own work), medians of the repetitions, their ratios, and the targets:
#   video  changed runs at most 1/3 of the bytes, CPU no more than a redraw
#   noise  no more bytes than redraws, CPU at most 1.1 x
#
# usage: bench/terminal_output.sh [FRAME_FOLDER] [REPETITIONS]
#   FRAME_FOLDER  the video sequence. Without it, it is made once in
#                 build/bench-data/terminal-video: the clip of the video
#                 benchmark (bench/make_clip.sh: 20 s of 1280 x 720 at 25
#                 frames a second) converted by
#                 `glimtrace-cli convert --columns 200 --quality 3`.
#   REPETITIONS   runs of each benchmark (default 9)
# Needs ffmpeg to make the clip, and python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=$root/build/bench/bench_terminal_output
cli=$root/build/cli/glimtrace-cli
folder=${1:-}
repetitions=${2:-9}
[ -x "$bench" ] || { echo "no $bench: build the bench_terminal_output target" >&2; exit 1; }

if [ -z "$folder" ]; then
  folder=$root/build/bench-data/terminal-video
  if [ ! -f "$folder/500.frm" ]; then
    [ -x "$cli" ] || { echo "no $cli: build glimtrace-cli" >&2; exit 1; }
    echo "making the video sequence in $folder ..." >&2
    rm -rf "$folder"
    mkdir -p "$(dirname "$folder")"
    clip=$(dirname "$folder")/terminal-clip.mp4
    "$root/bench/make_clip.sh" 20 "$clip"
    "$cli" convert --columns 200 --quality 3 --out "$folder" "$clip" >/dev/null 2>&1 ||
      { echo "glimtrace-cli convert failed" >&2; exit 1; }
    rm -f "$clip"
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "video sequence: $folder ($(ls "$folder" | grep -c '\.frm$') frames)"
"$bench" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=console \
  --benchmark_out="$work/ticks.json" --benchmark_out_format=json "$folder"

python3 - "$work/ticks.json" <<'PY'
import json, sys
TICKS_PER_SECOND = 25  # the clip's rate, played with --interval 40
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}
print()
print("{:<7} {:>14} {:>14} {:>7}   {:>12} {:>12} {:>7}".format(
    "", "changed B/tick", "redraw B/tick", "ratio", "changed CPU", "redraw CPU", "ratio"))
ratios = {}
for sequence in ("video", "still", "noise"):
    m = median["BM_TerminalTick/" + sequence]
    ratios[sequence] = (m["bytes_ratio"], m["cpu_ratio"])
    print("{:<7} {:>14.0f} {:>14.0f} {:>7.3f}   {:>9.1f} us {:>9.1f} us {:>7.3f}".format(
        sequence, m["changed_bytes"], m["full_bytes"], m["bytes_ratio"],
        m["changed_cpu_us"], m["full_cpu_us"], m["cpu_ratio"]))
    print("{:<7} {:>10.0f} B/s {:>10.0f} B/s  at {} ticks a second".format(
        "", m["changed_bytes"] * TICKS_PER_SECOND, m["full_bytes"] * TICKS_PER_SECOND, TICKS_PER_SECOND))
print("(medians of the repetitions; each ratio is the median of the repetitions' ratios)")
print()
targets = [
    ("video bytes <= 1/3 of redraws", ratios["video"][0] <= 1 / 3),
    ("video CPU per tick <= redraws", ratios["video"][1] <= 1.0),
    ("noise bytes <= redraws", ratios["noise"][0] <= 1.0),
    ("noise CPU per tick <= 1.1 x redraws", ratios["noise"][1] <= 1.1),
]
for name, met in targets:
    print("{:<40} {}".format(name, "met" if met else "NOT met"))
PY
