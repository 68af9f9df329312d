#!/usr/bin/env python3
"""Writes COUNT frame files of COLUMNS x LINES characters into FOLDER (1.frm,
2.frm, ...): a shaded ball, in the converter's shades, whose light goes
round it, so that every frame differs as a converted sequence's do."""
import math
import sys

RAMP = "W@#*+:., "  # dark to light, as the converter writes them


def frame(i, count, columns, lines):
    a = 2 * math.pi * i / count
    lx, ly, lz = math.cos(a) * 0.8, -0.45, math.sin(a) * 0.8 + 0.35
    n = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / n, ly / n, lz / n
    r = lines * 0.42
    rows = []
    for y in range(lines):
        row = []
        for x in range(columns):
            # Characters are about twice as tall as wide.
            dx, dy = (x - columns / 2) / (2 * r), (y - lines / 2) / r
            d = dx * dx + dy * dy
            if d < 1:
                v = max(0.0, dx * lx + dy * ly + math.sqrt(1 - d) * lz)
                row.append(RAMP[min(len(RAMP) - 2, int((1 - v) * (len(RAMP) - 1)))])
            else:
                row.append(" ")
        rows.append("".join(row))
    return "\r\n".join(rows)


def main(folder, count, columns, lines):
    for i in range(count):
        with open(f"{folder}/{i + 1}.frm", "w", newline="") as f:
            f.write(frame(i, count, columns, lines))


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit("usage: make_frames.py FOLDER COUNT COLUMNS LINES")
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
