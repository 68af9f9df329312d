#!/usr/bin/env bash
# Peak memory (maximum resident set size) of a fresh
# 'glimtrace-cli convert --stdout' on a run-length decompression bomb, a file
# of about 1 MB that claims 32768 x 32768 pixels, beside a legitimate
# one-colour RLE8 picture of 16320 x 8000 pixels that must still convert.
# Each is set against the heap budget of one picture, 128 x the file's size
# + 64 MiB.
#
# usage: bench/rle_bomb_memory.sh [CLI]
#   CLI  glimtrace-cli to measure (default: build/cli/glimtrace-cli)
# Needs python3 and /usr/bin/time (time).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$(realpath "${1:-$root/build/cli/glimtrace-cli}")
kib=1024
base_kib=$((64 * kib)) # the budget's fixed 64 MiB
bytes_per_file_byte=128

for tool in /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install time python3)" >&2; exit 1; }
done
[ -x "$cli" ] || { echo "no glimtrace-cli at $cli" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# WIDTH HEIGHT ROWS: the bottom ROWS rows are runs, the rest is left out.
python3 "$root/bench/make_rle8.py" "$work/bomb.bmp" 32768 32768 4040
python3 "$root/bench/make_rle8.py" "$work/one-colour.bmp" 16320 8000 8000

measure() { # name file: peak RSS, exit status and error line of one conversion
  local size status peak error
  size=$(stat -c %s "$2")
  status=0
  /usr/bin/time -f %M -o "$work/peak" "$cli" convert --stdout "$2" >/dev/null 2>"$work/error" || status=$?
  peak=$(tail -n 1 "$work/peak")
  error=$(head -n 1 "$work/error")
  echo "$1: file $size B, peak RSS $peak KiB, budget $((size * bytes_per_file_byte / kib + base_kib)) KiB," \
    "exit $status${error:+ ($error)}"
}
measure "bomb 32768 x 32768" "$work/bomb.bmp"
measure "one colour 16320 x 8000" "$work/one-colour.bmp"
