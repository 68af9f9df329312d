#!/usr/bin/env bash
# Whole-process benchmark of 'glimtrace-cli export' to every form, on a
# sequence of COUNT frames of 200 x 80 characters (bench/make_frames.py):
# for each form the time per frame, the output's size and the peak memory
# (maximum resident set size, /usr/bin/time -v), and the peak memory again
# for a quarter of the frames, to show it does not grow with their number
# (except for .html, which holds the texts). Then, in the same run,
# bench_export sets drawing the frames alone (no encoding) against drawing
# and encoding them to GIF, MP4 and WebM.
#
# usage: bench/export_forms.sh [BUILD] [COUNT]
#   BUILD  the build folder (default: build)
#   COUNT  frames (default 1000)
# Needs python3 and /usr/bin/time (Debian package time).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
count=${2:-1000}
quarter=$((count / 4))
columns=200
lines=80
cli=$build/cli/glimtrace-cli
for tool in python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[ -x "$cli" ] && [ -x "$build/bench/bench_export" ] || { echo "build glimtrace-cli and bench_export in $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/frames" "$work/quarter"
echo "making $count frames of $columns x $lines characters ..."
python3 "$root/bench/make_frames.py" "$work/frames" "$count" "$columns" "$lines"
python3 "$root/bench/make_frames.py" "$work/quarter" "$quarter" "$columns" "$lines"

# Prints "seconds peak_kib" of one export.
measure() {
  /usr/bin/time -v "$cli" export "$1" "$2" 2>&1 >/dev/null |
    awk -F': ' '/Elapsed \(wall clock\)/ {n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]}
                /Maximum resident set size/ {m = $2} END {print s, m}'
}

printf '%-6s %14s %12s %16s %22s\n' form "ms per frame" "size (KiB)" "peak (MiB)" "peak, $quarter frames (MiB)"
for form in cast html gif mp4 webm; do
  read -r seconds peak < <(measure "$work/frames" "$work/out.$form")
  size=$(stat -c %s "$work/out.$form")
  read -r _ small_peak < <(measure "$work/quarter" "$work/quarter.$form")
  awk -v f="$form" -v s="$seconds" -v c="$count" -v b="$size" -v p="$peak" -v q="$small_peak" \
    'BEGIN {printf "%-6s %14.2f %12d %16.1f %22.1f\n", f, s * 1000 / c, b / 1024, p / 1024, q / 1024}'
  rm -f "$work/out.$form" "$work/quarter.$form"
done

echo
echo "drawing alone against drawing and encoding ($count frames, zoom 1, wall time):"
GLIM_EXPORT_FRAMES="$work/frames" "$build/bench/bench_export" --benchmark_format=json 2>/dev/null >"$work/bench.json"
python3 - "$work/bench.json" <<'PY'
import json, sys
runs = {b["name"].split("/iterations")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
for face in ("fixed", "vga"):
    r = runs[f"BM_DrawOnly/{face}"]
    print(f"draw only, {face} face: {r['per_frame'] * 1000:.2f} ms per frame, {r['per_megapixel'] * 1000:.2f} ms per megapixel")
draw = runs["BM_DrawOnly/fixed"]["per_frame"] * 1000
for name, label in (("gif", "GIF"), ("mp4_h264", "MP4 (H.264)"), ("webm_vp9", "WebM (VP9)")):
    r = runs[f"BM_DrawAndEncode/{name}"]
    ms = r["per_frame"] * 1000
    print(f"draw + encode {label}: {ms:.2f} ms per frame = {ms / draw:.1f} x drawing alone, {r['bytes'] / 1024:.0f} KiB")
PY
