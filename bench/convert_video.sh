#!/usr/bin/env bash
# Whole-process benchmark of 'glimtrace-cli convert CLIP' at quality 3 on a
# 20-second 1280 x 720 H.264 clip (bench/make_clip.sh), side by side with
#   - the decode floor: ffmpeg -threads 2 -i CLIP -f null -
#   - the two-step path: ffmpeg -fps_mode passthrough -pix_fmt bgr24 to BMP
#     files, then glimtrace-cli convert FOLDER
# then the peak memory (maximum resident set size) of the conversion of a
# 20-second and a 2-minute clip.
#
# The commands run in turn, one run of each per round (so a busy moment of
# the shared machine falls on all of them alike), and each one's median is
# reported with the ratios. With hyperfine installed, it times them instead.
#
# usage: bench/convert_video.sh [CLI] [RUNS]
#   CLI   glimtrace-cli to measure (default: build/cli/glimtrace-cli)
#   RUNS  timed rounds (default 7), after one warm-up round
# Needs ffmpeg (with libx264), python3 and /usr/bin/time (time).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/cli/glimtrace-cli}")
runs=${2:-7}
for tool in ffmpeg python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install ffmpeg python3 time)" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "no glimtrace-cli at $cli" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "making the 20-second and 2-minute clips ..."
"$root/bench/make_clip.sh" 20 "$work/clip20.mp4"
"$root/bench/make_clip.sh" 120 "$work/clip120.mp4"

floor="ffmpeg -v error -threads 2 -i $work/clip20.mp4 -f null -"
ours="$cli convert --quality 3 --replace --out $work/ours $work/clip20.mp4"
twostep="rm -rf $work/two && mkdir $work/two && ffmpeg -v error -i $work/clip20.mp4 -fps_mode passthrough -pix_fmt bgr24 $work/two/%d.bmp && $cli convert --quality 3 $work/two"

if command -v hyperfine >/dev/null; then
  hyperfine --warmup 1 --runs "$runs" -n floor "$floor" -n ours "$ours" -n two-step "$twostep"
else
  python3 - "$runs" "$floor" "$ours" "$twostep" <<'PY'
import statistics, subprocess, sys, time
runs = int(sys.argv[1])
names = ["decode floor", "glimtrace-cli convert CLIP", "two-step (BMP files, then convert FOLDER)"]
commands = sys.argv[2:]
times = {name: [] for name in names}
for round in range(runs + 1):  # round 0 warms the page cache and is not counted
    for name, command in zip(names, commands):
        start = time.perf_counter()
        subprocess.run(command, shell=True, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if round > 0:
            times[name].append(time.perf_counter() - start)
median = {name: statistics.median(values) for name, values in times.items()}
for name in names:
    values = " ".join(f"{t:.3f}" for t in times[name])
    print(f"{name:45s} median {median[name]:.3f} s   ({values})")
floor, ours, two = (median[name] for name in names)
print(f"ours / decode floor = {ours / floor:.2f}  (target <= 1.2)")
print(f"two-step / ours     = {two / ours:.2f}  (target >= 2)")
PY
fi

for clip in clip20 clip120; do
  rm -rf "$work/ours"
  /usr/bin/time -v $cli convert --quality 3 --out "$work/ours" "$work/$clip.mp4" >/dev/null 2>"$work/time.txt"
  echo "$clip: peak memory $(grep 'Maximum resident' "$work/time.txt" | awk '{print $NF}') KiB, $(ls "$work/ours" | wc -l) frames"
done
