#!/usr/bin/env bash
# Makes the README's animation, docs/animation.gif, with glimtrace-cli
# alone: 24 pictures of the shaded ball (docs/ball_pictures.py) converted
# at quality 3, then exported as a GIF, 80 ms a frame.
# Needs python3 and a build in build/ (or $GLIM_BUILD_DIR).
# Usage: docs/animation.sh [OUTPUT]   (default: docs/animation.gif)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLIM_BUILD_DIR:-$root/build}
out=$(realpath -m "${1:-$root/docs/animation.gif}")
work=$(mktemp -d "${TMPDIR:-/tmp}/glimtrace-animation.XXXX")
trap 'rm -rf "$work"' EXIT

python3 "$root/docs/ball_pictures.py" "$work" 24 160 112
"$build/cli/glimtrace-cli" convert --quality 3 "$work" >/dev/null 2>"$work/convert.log" ||
  { cat "$work/convert.log" >&2; exit 1; }
"$build/cli/glimtrace-cli" export --interval 80 "$work" "$out"
echo "wrote $out"
