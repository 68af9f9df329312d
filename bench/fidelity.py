#!/usr/bin/env python3
"""The fidelity benchmark: how well each text style shows a picture.

usage: bench/fidelity.py [--build DIR] [--out DIR] [--only NAME,...]

Every picture is scaled (area averaging) to 301 pixels across, the width
whose text at quality 3 is 100 characters, and cut to whole lines of 5
rows; then each converter makes a text of 100 columns and the lines our
quality-3 layout gives:
  ramp           our default style (glimtrace-cli convert --stdout)
  detail, ascii  our glyph styles, matched to the face they are drawn in
  jp2a           jp2a --background=light --size=100xL
  chafa          chafa --symbols ascii -c none --invert --size 100xL --stretch
  chafa-ordered  the same with --dither ordered
Each text is drawn black on white in two faces, independently of our
matcher's tables: X11 misc-fixed 5 x 8 and DejaVu Sans Mono at 20 points
(12 x 24 a cell), both by ImageMagick's text rendering. The drawing is scaled
to the picture's size by area averaging (ImageMagick's -scale; its Box
filter, from 5 pixels to 3, samples rather than averages: it counted a
5 x 8 glyph's middle column and third and sixth rows twice as much as the
others, so a glyph's measured tone hung on where its ink lay) and compared
with the picture's luma (BT.709 weights of the coded values) by
bench/fidelity_score: SSIM after a blur of half a cell, over windows of a
cell, and the correlation of the cells' means.

The pictures come from packages the project installs (ImageMagick's built-in
pictures, FFmpeg's generated ones with fixed seeds) and from this
repository; scikit-image's pictures join them when python3-skimage is
installed (GLIM_SETUP_EXTRA="python3-skimage" scripts/setup.sh). chafa and
jp2a come the same way (GLIM_SETUP_EXTRA="chafa jp2a"). Everything is pinned
(sizes, seeds, options, TERM), so a run repeats its figures exactly.
"""
import argparse
import concurrent.futures
import hashlib
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONVERT = "/usr/bin/convert"
COLUMNS = 100
RESOLUTION = 3
ROWS_PER_LINE = 5  # quality 3 with the distortion fixed
WIDTH = COLUMNS * RESOLUTION + 1
FRAME = "\u2588"
RENDER_SCALING = "-scale"  # area averaging, whatever the factor
ESCAPES = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]")

# (face, font, points, cell width, cell height, our matcher's face)
FACES = [
    ("5x8", "/usr/share/fonts/X11/misc/5x8.pcf.gz", 8, 5, 8, "small"),
    ("dejavu", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 20, 12, 24, "terminal"),
]

MAGICK = ["rose:", "logo:", "wizard:", "granite:", "netscape:"]
LAVFI = {
    "mandelbrot": "mandelbrot=size=640x480",
    "testsrc2": "testsrc2=size=640x360",
    "smptehdbars": "smptehdbars=size=640x360",
    # Colours and line pinned: left "random", they differ run by run
    # whatever the seed.
    "gradients": "gradients=size=640x360:c0=0x1a2b6d:c1=0xf2c14e:x0=0:y0=0:x1=639:y1=359:nb_colors=2",
    "sierpinski": "sierpinski=size=640x480:seed=1",
}
FILES = {"ball": os.path.join(ROOT, "samples", "ball.bmp"), "player": os.path.join(ROOT, "docs", "player.png")}
SKIMAGE = ["astronaut", "camera", "coffee", "chelsea", "rocket", "brick", "grass", "gravel", "moon", "page"]


def run(args, **kwargs):
    done = subprocess.run(args, capture_output=True, **kwargs)
    if done.returncode != 0:
        error = done.stderr if isinstance(done.stderr, str) else done.stderr.decode("utf-8", "replace")
        raise RuntimeError(f"{args[0]} failed: {error.strip()}")
    return done.stdout


def sources(folder):
    """Writes each picture as NAME.png in folder; returns the names."""
    made = {}
    for name in MAGICK:
        made[name.rstrip(":")] = [CONVERT, name]
    made["plasma"] = [CONVERT, "-seed", "7", "-size", "400x300", "plasma:fractal"]
    for name, source in LAVFI.items():
        made[name] = ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source, "-frames:v", "1"]
    for name, path in FILES.items():
        made[name] = [CONVERT, path]
    skimage = skimage_folder()
    for name in SKIMAGE:
        path = os.path.join(skimage, name + ".png") if skimage else ""
        if os.path.exists(path):
            made["skimage-" + name] = [CONVERT, path]
    for name, command in made.items():
        target = os.path.join(folder, name + ".png")
        if not os.path.exists(target):
            run(command + [target])
    return sorted(made)


def skimage_folder():
    """Debian's python3-skimage keeps its pictures in its own folder; they are
    looked for there, so a python of another installation finds them too."""
    return "/usr/lib/python3/dist-packages/skimage/data"


def prepare(folder, name):
    """The picture scaled to WIDTH, whole lines tall: BMP for us, PNG for the
    others, PPM (without the last column, which no text shows) to score."""
    base = os.path.join(folder, name)
    scaled = [CONVERT, base + ".png", "-background", "white", "-alpha", "remove", "-alpha", "off",
              "-colorspace", "sRGB", "-filter", "Box", "-resize", f"{WIDTH}x"]
    height = int(run(scaled + ["-format", "%h", "info:"], text=True))
    lines = height // ROWS_PER_LINE
    cut = scaled + ["-crop", f"{WIDTH}x{lines * ROWS_PER_LINE}+0+0", "+repage", "-type", "TrueColor", "-depth", "8"]
    run(cut + ["BMP3:" + base + ".bmp"])
    run(cut + ["-strip", base + ".cut.png"])
    run(cut + ["-crop", f"{COLUMNS * RESOLUTION}x{lines * ROWS_PER_LINE}+0+0", "+repage", "-strip", base + ".ppm"])
    return lines


def texts(folder, name, lines, build):
    """Every converter's text for each face, as lists of lines of text."""
    base = os.path.join(folder, name)
    ours = os.path.join(build, "cli", "glimtrace-cli")
    env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8")

    def our(style, face):
        # The shipped command, as a user runs it; into a pipe it writes the
        # frame's code page 437 bytes. Both faces get quality 3's own layout
        # (5 rows a line), so every tool is scored on the same grid.
        command = [ours, "convert", "--stdout", "--style", style, "--cell-aspect", "5:3"]
        if face == "terminal":
            command += ["--for", "terminal"]
        raw = run(command + [base + ".bmp"])
        return raw.decode("cp437").split("\r\n")[1:]

    def other(command):
        out = run(command, env=env).decode("utf-8")
        return ESCAPES.sub("", out).replace("\r", "").split("\n")[:lines]

    size = f"{COLUMNS}x{lines}"
    common = {
        "ramp": our("ramp", "small"),
        "jp2a": other(["jp2a", "--background=light", f"--size={size}", base + ".cut.png"]),
        "chafa": other(["chafa", "--symbols", "ascii", "-c", "none", "--invert", "--size", size, "--stretch",
                        "--animate", "off", base + ".cut.png"]),
        "chafa-ordered": other(["chafa", "--symbols", "ascii", "-c", "none", "--invert", "--size", size,
                                "--stretch", "--dither", "ordered", "--animate", "off", base + ".cut.png"]),
    }
    per_face = {}
    for face, _, _, _, _, matcher in FACES:
        per_face[face] = dict(common, detail=our("detail", matcher), ascii=our("ascii", matcher))
    return per_face


def label_text(line):
    # A blank after the frame: a full block of DejaVu Sans Mono reaches a
    # pixel into the next cell.
    return FRAME + " " + line.replace("\\", "\\\\").replace("%", "%%") + FRAME


def score(folder, name, lines, face, style, text, build):
    _, font, points, cw, ch, _ = next(f for f in FACES if f[0] == face)
    base = os.path.join(folder, f"{name}.{face}.{style}")
    # A text drawn before is not drawn again: runs that change one style
    # redraw only its texts.
    key = hashlib.sha256("\n".join([face, RENDER_SCALING] + text).encode("utf-8")).hexdigest()
    if os.path.exists(base + ".pgm") and os.path.exists(base + ".key"):
        with open(base + ".key", encoding="ascii") as f:
            if f.read() == key:
                return scored(folder, name, base, build)
    # One label a line, stacked: a label of many lines passes ImageMagick's
    # limits, and a label trims the blanks that start its first line.
    command = [CONVERT, "-font", font, "-pointsize", str(points), "-density", "72"]
    for line in (text + [""] * lines)[:lines]:
        command += ["(", "label:" + label_text(line.ljust(COLUMNS)[:COLUMNS]), "-crop",
                    f"{COLUMNS * cw}x{ch}+{2 * cw}+0", "+repage", ")"]
    run(command + ["-append", RENDER_SCALING, f"{COLUMNS * RESOLUTION}x{lines * ROWS_PER_LINE}!",
                   "-depth", "8", base + ".pgm"])
    with open(base + ".key", "w", encoding="ascii") as f:
        f.write(key)
    return scored(folder, name, base, build)


def scored(folder, name, base, build):
    scorer = os.path.join(build, "bench", "fidelity_score")
    out = run([scorer, os.path.join(folder, name + ".ppm"), base + ".pgm", str(RESOLUTION), str(ROWS_PER_LINE)],
              text=True).split()
    return float(out[0]), float(out[1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--out", default="")
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    folder = args.out or os.path.join(args.build, "fidelity")
    os.makedirs(folder, exist_ok=True)
    names = sources(folder)
    if args.only:
        names = [n for n in names if n in args.only.split(",")]
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for name in names:
            lines = prepare(folder, name)
            for face, by_style in texts(folder, name, lines, args.build).items():
                for style, text in by_style.items():
                    jobs.append((name, face, style,
                                 pool.submit(score, folder, name, lines, face, style, text, args.build)))
        results = {(n, f, s): job.result() for n, f, s, job in jobs}
    report(names, results)


def report(names, results):
    styles = ["ramp", "detail", "ascii", "jp2a", "chafa", "chafa-ordered"]
    for face, *_ in FACES:
        print(f"\n{face}: SSIM after a half-cell blur / correlation of cell means")
        print(f"{'picture':<22}" + "".join(f"{s:>16}" for s in styles))
        for name in names:
            print(f"{name:<22}" + "".join(f"{results[(name, face, s)][0]:>9.3f} /{results[(name, face, s)][1]:.3f}"
                                          for s in styles))
        means = [tuple(sum(results[(n, face, s)][i] for n in names) / len(names) for i in (0, 1)) for s in styles]
        print(f"{'mean':<22}" + "".join(f"{m[0]:>9.3f} /{m[1]:.3f}" for m in means))
        margins = [results[(n, face, "detail")][0] - max(results[(n, face, "chafa")][0],
                                                        results[(n, face, "chafa-ordered")][0]) for n in names]
        print(f"detail's SSIM over chafa's best, least of the pictures: {min(margins):.3f}")


if __name__ == "__main__":
    main()
