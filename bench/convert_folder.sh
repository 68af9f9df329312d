#!/usr/bin/env bash
# Whole-process benchmark of 'glimtrace-cli convert FOLDER', side by side in
# one hyperfine run with
#   - reading the same pictures (cat to /dev/null): the floor any converter has,
#   - img2txt (Debian's caca-utils), one process per picture, at the same
#     text size as quality 3 gives (1280 x 720 -> 426 x 144 characters),
# then the peak memory (maximum resident set size) of the conversion for a
# small and a large folder of the same pictures.
#
# usage: bench/convert_folder.sh [CLI] [COUNT] [RUNS]
#   CLI    glimtrace-cli to measure (default: build/cli/glimtrace-cli)
#   COUNT  pictures in the large folder (default 200; the small one has 20)
#   RUNS   timed runs per command (default 5)
# Needs hyperfine, img2txt (caca-utils) and /usr/bin/time (time).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/cli/glimtrace-cli}")
count=${2:-200}
runs=${3:-5}
small=20
width=1280
height=720
text_columns=426 # (1280 - 1) div 3 at quality 3
text_lines=144   # 720 rows, 3 + 3 div 3 + 1 = 5 rows per line

for tool in hyperfine img2txt /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install hyperfine caca-utils time)" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "no glimtrace-cli at $cli" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/large" "$work/small"
echo "making $count pictures of $width x $height, 24-bit ..."
python3 "$root/bench/make_pictures.py" "$work/large" "$count" "$width" "$height"
python3 "$root/bench/make_pictures.py" "$work/small" "$small" "$width" "$height"
picture_bytes=$(stat -c %s "$work/large/1.bmp")
echo "$count pictures, $((picture_bytes * count / 1048576)) MiB; page cache warmed by the warm-up runs"

hyperfine --warmup 1 --runs "$runs" --export-json "$work/times.json" \
  -n "read (cat)" "cat $work/large/*.bmp > /dev/null" \
  -n "glimtrace-cli convert" "$cli convert $work/large > /dev/null 2>&1" \
  -n "img2txt per picture" "for f in $work/large/*.bmp; do img2txt -W $text_columns -H $text_lines \"\$f\"; done > /dev/null"

python3 - "$work/times.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
names = ("read (cat)", "glimtrace-cli convert", "img2txt per picture")
for stat in ("mean", "median"):  # the median shrugs off a run slowed by the rest of the machine
    cat, cli, img = (r[k][stat] for k in names)
    print(f"{stat}: read {cat:.3f} s, glimtrace-cli {cli:.3f} s, img2txt {img:.3f} s;"
          f" glimtrace-cli / read = {cli / cat:.2f} (target <= 1.3),"
          f" img2txt / glimtrace-cli = {img / cli:.1f} (target >= 20)")
PY

peak() { # maximum resident set size in KiB of converting folder $1
  /usr/bin/time -v "$cli" convert "$1" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}'
}
frame_bytes=$(stat -c %s "$work/large/1.frm")
budget_kib=$(((picture_bytes + frame_bytes + 16 * 1048576) / 1024))
peak_small=$(peak "$work/small")
peak_large=$(peak "$work/large")
echo "peak memory: $small pictures $peak_small KiB, $count pictures $peak_large KiB;" \
  "budget (one picture $picture_bytes B + its text $frame_bytes B + 16 MiB) $budget_kib KiB"
