#!/usr/bin/env bash
# How long the web page takes to show one colour frame: a slow zoom into
# scikit-image's astronaut (its upper half, 16 frames) converted with --colour full --style
# detail at COLUMNS columns, exported by each glimtrace-cli given (say, one
# built before a change and one after), and each page stepped through its
# frames ROUNDS times in headless Chromium. A frame's time is the page's
# show() and the layout it forces (painting the result is not included);
# printed: the page's size, the median and the 90th percentile.
#
# usage: bench/html_frame_time.sh COLUMNS ROUNDS GLIMTRACE_CLI...
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 COLUMNS ROUNDS GLIMTRACE_CLI..." >&2; exit 2; }
columns=$1
rounds=$2
shift 2
picture=/usr/lib/python3/dist-packages/skimage/data/astronaut.png
[ -f "$picture" ] || { echo "$picture is missing (Debian's python3-skimage)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -y -loop 1 -i "$picture" -vf "crop=512:256:0:32,zoompan=z='1+0.004*on':d=16:s=512x256" -frames:v 16 "$work/clip.mp4"
"$1" convert --colour full --style detail --columns "$columns" --out "$work/seq" "$work/clip.mp4" >/dev/null 2>&1
driver="<script>
{
pause();
const times = [];
for (let k = 0; k < $rounds; k++) {
  const started = performance.now();
  show(k);
  screen.getBoundingClientRect();
  times.push(performance.now() - started);
}
times.sort((a, b) => a - b);
const at = (part) => times[Math.min(times.length - 1, Math.floor(times.length * part))].toFixed(1);
const lines = frames[0].split('\\n');
document.body.dataset.times = lines[0].length + ' x ' + lines.length + ' cells, median ' + at(0.5) + ' ms, 90% ' + at(0.9) + ' ms';
}
</script>
</body>"
for cli in "$@"; do
    rm -f "$work/page.html"
    "$cli" export "$work/seq" "$work/page.html"
    bytes=$(stat -c %s "$work/page.html")
    python3 -c 'import sys; p = open(sys.argv[1]).read(); i = p.rindex("</body>"); open(sys.argv[1], "w").write(p[:i] + sys.argv[2] + p[i + 7:])' \
        "$work/page.html" "$driver"
    rm -rf "$work/profile"
    times=$(HOME=$work chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/profile" \
        --dump-dom "file://$work/page.html" 2>/dev/null | grep -o 'data-times="[^"]*"' || echo "no result")
    echo "$cli: page $bytes bytes, $times"
done
