#!/usr/bin/python3
"""The colour benchmark: how well each colour style shows a colour picture,
beside chafa.

usage: /usr/bin/python3 bench/colour.py [--build DIR] [--keep DIR] [--only NAME,...]

Every picture becomes a text of 100 columns and the lines our terminal
layout gives (glimtrace-cli convert --stdout --for terminal --columns 100:
3 pixels a character, 6 rows a line, for cells twice as tall as wide), the
same grid for every tool:
  detail-full  --style detail --colour full: glyph, ink and paper chosen together
  ascii-full   --style ascii --colour full
  ramp-full    --style ramp --colour full: the ramp's characters, coloured
  detail-ink   --style detail --colour ink: coloured ink on black paper
  chafa        chafa -c full --size 100xL --stretch --animate off (its default
               symbols), TERM=xterm-256color COLORTERM=truecolor
  chafa-ascii  the same with --symbols ascii
Each output's SGR codes are read back into a colour pair a cell, and it is
drawn in DejaVu Sans Mono at 20 points (12 x 24 a cell) with PIL: the paper
as a rectangle, then the glyph in the ink. The drawing and the picture
(scaled to the drawing's size; for our styles the part of it our grid
stands for: the 300 of 301 scaled columns its characters read, and the
last row repeated down to the last line's end) are both blurred by half a cell (a Gaussian of
half a cell's width) and compared: the mean CIEDE2000 colour difference
(skimage.color.deltaE_ciede2000 on CIELAB) and SSIM on luma.

The pictures: scikit-image's astronaut, coffee, chelsea, rocket, ihc and
motorcycle_left, and ImageMagick's rose:. It needs Debian's python3-numpy,
python3-pil and python3-skimage, and chafa, which a user installs with
GLIM_SETUP_EXTRA="python3-skimage chafa" scripts/setup.sh; run it with
/usr/bin/python3 (Debian's, which has them). Everything is pinned (sizes,
options, TERM), so a run repeats its figures exactly.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont
from skimage import color, metrics

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIMAGE_DATA = "/usr/lib/python3/dist-packages/skimage/data"
MAGICK = "/usr/bin/convert"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
POINTS = 20
CELL_WIDTH = 12
CELL_HEIGHT = 24
COLUMNS = 100
RESOLUTION = 3     # our default quality
ROWS_PER_LINE = 6  # at it, for --for terminal's 2:1 cells
DEFAULT_INK = (255, 255, 255)  # a terminal's own colours where none is set:
DEFAULT_PAPER = (0, 0, 0)      # light on black, as the look test shows them

PICTURES = {
    "astronaut": os.path.join(SKIMAGE_DATA, "astronaut.png"),
    "coffee": os.path.join(SKIMAGE_DATA, "coffee.png"),
    "chelsea": os.path.join(SKIMAGE_DATA, "chelsea.png"),
    "rose": "rose:",
    "rocket": os.path.join(SKIMAGE_DATA, "rocket.jpg"),
    "ihc": os.path.join(SKIMAGE_DATA, "ihc.png"),
    "motorcycle": os.path.join(SKIMAGE_DATA, "motorcycle_left.png"),
}

OURS = {
    "detail-full": ["--style", "detail", "--colour", "full"],
    "ascii-full": ["--style", "ascii", "--colour", "full"],
    "ramp-full": ["--style", "ramp", "--colour", "full"],
    "detail-ink": ["--style", "detail", "--colour", "ink"],
}
CHAFA = {
    "chafa": [],
    "chafa-ascii": ["--symbols", "ascii"],
}
CHAFA_ENV = {"TERM": "xterm-256color", "COLORTERM": "truecolor"}

# What a run must reach: (tool, figure, bound, against).
TARGETS = [
    ("detail-full", "dE", 1.1, "chafa"),
    ("detail-full", "ssim", 0.98, None),
    ("ramp-full", "dE", 1.2, "chafa-ascii"),
    ("ramp-full", "ssim", 0.95, None),
    ("detail-ink", "dE", 12.0, None),
]

SGR = re.compile(r"\x1b\[([0-9;]*)m")
OTHER_ESCAPE = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]")


def rgb(value):
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


class Pen:
    """The colours SGR codes set, as a terminal keeps them."""

    def __init__(self):
        self.ink = None
        self.paper = None
        self.inverse = False

    def apply(self, params):
        codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
        i = 0
        while i < len(codes):
            code = codes[i]
            if code == 0:
                self.ink, self.paper, self.inverse = None, None, False
            elif code == 7:
                self.inverse = True
            elif code == 27:
                self.inverse = False
            elif code == 39:
                self.ink = None
            elif code == 49:
                self.paper = None
            elif code in (38, 48) and i + 4 < len(codes) and codes[i + 1] == 2:
                value = tuple(codes[i + 2:i + 5])
                if code == 38:
                    self.ink = value
                else:
                    self.paper = value
                i += 4
            i += 1

    def colours(self):
        ink = self.ink or DEFAULT_INK
        paper = self.paper or DEFAULT_PAPER
        return (paper, ink) if self.inverse else (ink, paper)


def read_cells(output):
    """Rows of (glyph, ink, paper) from a terminal's text with SGR codes."""
    rows = [[]]
    pen = Pen()
    at = 0
    while at < len(output):
        char = output[at]
        if char == "\x1b":
            match = SGR.match(output, at)
            if match:
                pen.apply(match.group(1))
                at = match.end()
                continue
            other = OTHER_ESCAPE.match(output, at)
            at = other.end() if other else at + 1
            continue
        if char == "\n":
            rows.append([])
        elif char != "\r":
            ink, paper = pen.colours()
            rows[-1].append((char, ink, paper))
        at += 1
    return [row for row in rows if row]


def draw(rows, columns, lines):
    font = ImageFont.truetype(FONT, POINTS)
    ascent, _ = font.getmetrics()
    picture = Image.new("RGB", (columns * CELL_WIDTH, lines * CELL_HEIGHT), DEFAULT_PAPER)
    pen = ImageDraw.Draw(picture)
    for y, row in enumerate(rows[:lines]):
        for x, (glyph, ink, paper) in enumerate(row[:columns]):
            left, top = x * CELL_WIDTH, y * CELL_HEIGHT
            pen.rectangle([left, top, left + CELL_WIDTH - 1, top + CELL_HEIGHT - 1], fill=paper)
            if glyph != " ":
                pen.text((left, top + ascent), glyph, font=font, fill=ink, anchor="ls")
    return picture


def blurred(picture):
    return np.asarray(picture.filter(ImageFilter.GaussianBlur(CELL_WIDTH / 2)), dtype=np.float64) / 255


def our_cover(source, lines):
    """The part of the picture our grid stands for: scaled to 301 pixels
    across (aspect kept, as --columns 100 scales it), the 300 its 100
    characters read, and the rows of its lines, the last row repeated where
    the last line reaches past the picture."""
    width = COLUMNS * RESOLUTION + 1
    height = max(1, round(source.height * width / source.width))
    scaled = source.resize((width, height), Image.BOX)
    cover = Image.new("RGB", (COLUMNS * RESOLUTION, lines * ROWS_PER_LINE))
    cover.paste(scaled.crop((0, 0, COLUMNS * RESOLUTION, height)), (0, 0))
    last = scaled.crop((0, height - 1, COLUMNS * RESOLUTION, height))
    for y in range(height, lines * ROWS_PER_LINE):
        cover.paste(last, (0, y))
    return cover


def score(drawing, reference):
    reference = reference.resize(drawing.size, Image.LANCZOS)
    a, b = blurred(drawing), blurred(reference)
    delta = color.deltaE_ciede2000(color.rgb2lab(a), color.rgb2lab(b))
    ssim = metrics.structural_similarity(color.rgb2gray(a), color.rgb2gray(b), data_range=1.0)
    return float(delta.mean()), float(ssim)


def picture_file(name, path, work):
    if path.endswith(":"):
        out = os.path.join(work, name + ".png")
        subprocess.run([MAGICK, path, out], check=True)
        return out
    return path


def run(args, env=None):
    result = subprocess.run(args, capture_output=True, check=True, env=env)
    return result.stdout.decode("utf-8")


def measure(name, file, cli, keep):
    source = Image.open(file).convert("RGB")
    texts = {}
    for tool, options in OURS.items():
        texts[tool] = run([cli, "convert", "--stdout", "--for", "terminal", "--columns", str(COLUMNS)] + options + [file])
    lines = len(read_cells(texts["detail-full"]))
    for tool, options in CHAFA.items():
        env = dict(os.environ, **CHAFA_ENV)
        texts[tool] = run(["chafa", "-c", "full", "--size", "%dx%d" % (COLUMNS, lines), "--stretch",
                           "--animate", "off"] + options + [file], env)
    figures = {}
    for tool, text in texts.items():
        rows = read_cells(text)
        if len(rows) != lines or any(len(row) != COLUMNS for row in rows):
            sys.exit("%s of %s: %d lines, widths %s; wanted %d of %d" % (
                tool, name, len(rows), sorted({len(r) for r in rows}), lines, COLUMNS))
        drawing = draw(rows, COLUMNS, lines)
        if keep:
            drawing.save(os.path.join(keep, "%s-%s.png" % (name, tool)))
        figures[tool] = score(drawing, our_cover(source, lines) if tool in OURS else source)
    return lines, figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--keep", help="save each drawing into this folder")
    parser.add_argument("--only", help="pictures to measure, by name, comma-separated")
    options = parser.parse_args()
    cli = os.path.join(options.build, "cli", "glimtrace-cli")
    names = options.only.split(",") if options.only else list(PICTURES)
    if options.keep:
        os.makedirs(options.keep, exist_ok=True)
    tools = list(OURS) + list(CHAFA)
    totals = {tool: [0.0, 0.0] for tool in tools}
    print("%-11s %5s  " % ("picture", "lines") + "  ".join("%-17s" % t for t in tools))
    print("%-11s %5s  " % ("", "") + "  ".join("%-17s" % "dE2000   SSIM" for _ in tools))
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            lines, figures = measure(name, picture_file(name, PICTURES[name], work), cli, options.keep)
            print("%-11s %5d  " % (name, lines) + "  ".join(
                "%6.2f  %6.4f   " % figures[t] for t in tools))
            for tool in tools:
                totals[tool][0] += figures[tool][0] / len(names)
                totals[tool][1] += figures[tool][1] / len(names)
    print("%-11s %5s  " % ("mean", "") + "  ".join("%6.2f  %6.4f   " % tuple(totals[t]) for t in tools))
    failed = 0
    for tool, figure, bound, against in TARGETS:
        value = totals[tool][0 if figure == "dE" else 1]
        if against:
            limit = bound * totals[against][0]
            met = value <= limit
            print("%-12s dE2000 %.2f, at most %.1f x %s's %.2f = %.2f: %s" % (
                tool, value, bound, against, totals[against][0], limit, "met" if met else "NOT met"))
        elif figure == "dE":
            met = value <= bound
            print("%-12s dE2000 %.2f, at most %.1f: %s" % (tool, value, bound, "met" if met else "NOT met"))
        else:
            met = value >= bound
            print("%-12s SSIM %.4f, at least %.2f: %s" % (tool, value, bound, "met" if met else "NOT met"))
        failed += 0 if met else 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
