#!/usr/bin/env python3
"""Writes glyphs/GlyphRasters.cpp: the ink of every code page 437 glyph
(bytes 32 to 255) in the two faces the detail style matches, so that
matching needs no font at run time and gives the same bytes everywhere.

usage: make_glyph_rasters.py [OUTPUT]   (default: GlyphRasters.cpp beside it)

Both faces are drawn by ImageMagick's `convert` (FreeType) as one grid of
glyphs, each line framed by full blocks so that a trimmed blank could not
shift a column unseen, and a blank cell after each frame and each glyph, so
that no glyph takes up the edge of its neighbour (a full block of DejaVu
Sans Mono reaches a pixel into the next cell):
- the small face: X11 misc-fixed 5 x 8 (/usr/share/fonts/X11/misc/5x8.pcf.gz,
  Debian xfonts-base), at its own pixel size: every pixel is ink or paper;
- the terminal face: DejaVu Sans Mono (Debian fonts-dejavu-core) at 20
  points, 12 x 24 pixels a cell, averaged 2 x 2 to 6 x 12 coverage values.
  Terminals draw block elements and shades themselves, exactly, in every
  font, so those glyphs are made from their geometry instead.
Ink is 255 where a pixel is fully covered, 0 on bare paper.
"""
import os
import subprocess
import sys

CONVERT = "/usr/bin/convert"
FIRST, LAST = 32, 255
PER_LINE = 16
FRAME = "\u2588"  # full block, left and right of every line
SMALL_FONT = "/usr/share/fonts/X11/misc/5x8.pcf.gz"
TERMINAL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"

# (name, font, points, cell width, cell height, shrink): the face as drawn,
# then shrunk by `shrink` in both directions by averaging.
FACES = [
    ("kSmallFace", SMALL_FONT, 8, 5, 8, 1),
    ("kTerminalFace", TERMINAL_FONT, 20, 12, 24, 2),
]

# Block elements and shades of code page 437 as terminals draw them: the
# covered part of the cell (x0, y0, x1, y1 in eighths) or a uniform share.
EXACT_BLOCKS = {0xDB: (0, 0, 8, 8), 0xDC: (0, 4, 8, 8), 0xDD: (0, 0, 4, 8), 0xDE: (4, 0, 8, 8), 0xDF: (0, 0, 8, 4)}
EXACT_SHADES = {0xB0: 64, 0xB1: 128, 0xB2: 191}
MOSTLY_INK = 160  # a frame cell's mean ink at least


def glyph_text(byte):
    """The glyph as ImageMagick's label text, whose % and backslash escape."""
    if byte == 0x7F:
        return " "
    text = bytes([byte]).decode("cp437")
    return {"%": "%%", "\\": "\\\\"}.get(text, text)


def grid_lines():
    codes = list(range(FIRST, LAST + 1))
    return [codes[i:i + PER_LINE] for i in range(0, len(codes), PER_LINE)]


def render(font, points):
    """The grid as rows of grey values (0 black ink .. 255 white paper)."""
    text = "\n".join(FRAME + " " + "".join(glyph_text(b) + " " for b in line) + FRAME for line in grid_lines())
    out = subprocess.run([CONVERT, "-font", font, "-pointsize", str(points), "-density", "72",
                          "label:" + text, "-depth", "8", "pgm:-"], check=True, capture_output=True).stdout
    fields = out.split(maxsplit=4)
    if fields[0] != b"P5" or int(fields[3]) != 255:
        sys.exit("unexpected picture from convert")
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]
    return [pixels[y * width:(y + 1) * width] for y in range(height)], width


def slot(column):
    """Where a glyph's cell lies on its line: after the frame and a blank,
    every second cell; the frames are columns -1 and PER_LINE."""
    return 0 if column < 0 else 2 * column + 2


def cell_ink(rows, line, column, cw, ch, shrink):
    x0, y0 = slot(column) * cw, line * ch
    ink = []
    for y in range(0, ch, shrink):
        for x in range(0, cw, shrink):
            total = sum(255 - rows[y0 + y + dy][x0 + x + dx] for dy in range(shrink) for dx in range(shrink))
            ink.append((total + shrink * shrink // 2) // (shrink * shrink))
    return ink


def exact_ink(byte, width, height):
    if byte in EXACT_SHADES:
        return [EXACT_SHADES[byte]] * (width * height)
    x0, y0, x1, y1 = EXACT_BLOCKS[byte]
    return [255 if x0 * width <= 8 * x < x1 * width and y0 * height <= 8 * y < y1 * height else 0
            for y in range(height) for x in range(width)]


def face_table(name, font, points, cw, ch, shrink):
    rows, width = render(font, points)
    lines = grid_lines()
    if width < (slot(PER_LINE) + 1) * cw or len(rows) < len(lines) * ch:
        sys.exit(f"{font}: the grid is {width} x {len(rows)} pixels, not {cw} x {ch} a cell")
    for line in range(len(lines)):  # the frames must be where a fixed pitch puts them
        for column in (-1, PER_LINE):
            frame = cell_ink(rows, line, column, cw, ch, 1)
            if sum(frame) < MOSTLY_INK * len(frame):
                sys.exit(f"{font}: line {line} is not framed where a fixed pitch puts it")
    w, h = cw // shrink, ch // shrink
    inks = []
    for line, codes in enumerate(lines):
        for column, byte in enumerate(codes):
            if name == "kTerminalFace" and (byte in EXACT_BLOCKS or byte in EXACT_SHADES):
                inks.append(exact_ink(byte, w, h))
            else:
                inks.append(cell_ink(rows, line, column, cw, ch, shrink))
    return w, h, inks


def version(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True).stdout


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                 "GlyphRasters.cpp")
    im = subprocess.run([CONVERT, "-version"], capture_output=True, text=True).stdout.splitlines()[0]
    im = im.removeprefix("Version: ")
    parts = [
        "// Generated by glyphs/make_glyph_rasters.py; do not edit. Made from:",
        f"//   {SMALL_FONT} (xfonts-base {version('xfonts-base')})",
        f"//   {TERMINAL_FONT} (fonts-dejavu-core {version('fonts-dejavu-core')}) at 20 points,",
        "//   block elements and shades from their geometry",
        f"//   drawn by {im}",
        '#include "glyphs/GlyphRasters.h"',
        "",
        "namespace glim {",
        "",
    ]
    for name, font, points, cw, ch, shrink in FACES:
        w, h, inks = face_table(name, font, points, cw, ch, shrink)
        parts.append(f"const GlyphRaster<{w}, {h}> {name} = {{{{{{")
        for byte, ink in zip(range(FIRST, LAST + 1), inks):
            parts.append(f"    {{{', '.join(str(v) for v in ink)}}}, // {byte:#04x}")
        parts.append("}}};")
        parts.append("")
    parts.append("} // namespace glim")
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
