#!/usr/bin/env python3
"""Writes COUNT 24-bit BMP pictures of WIDTH x HEIGHT into FOLDER (1.bmp,
2.bmp, ...): a shaded ball whose light goes once round it, with a ring
around it, grey on light grey. The README's pictures are made of these."""
import math
import struct
import sys


def picture(path, a, W, H):
    lx, ly, lz = math.cos(a) * 0.8, -0.45, math.sin(a) * 0.8 + 0.35
    n = math.sqrt(lx * lx + ly * ly + lz * lz); lx, ly, lz = lx / n, ly / n, lz / n
    r = H * 46 / 112
    row = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray()
        for x in range(W):
            dx, dy = (x - W / 2) / r, (y - H / 2) / r
            d = dx * dx + dy * dy
            if d < 1:
                nz = math.sqrt(1 - d)
                v = int(20 + 225 * max(0.0, dx * lx + dy * ly + nz * lz))
            elif abs(math.sqrt(d) - 1.12) < 0.03:
                v = 40
            else:
                v = 235
            line += bytes((v, v, v))
        data += line + b"\0" * (row - len(line))
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    open(path, "wb").write(head + info + data)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit("usage: ball_pictures.py FOLDER COUNT WIDTH HEIGHT")
    folder, count, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    for i in range(count):
        picture(f"{folder}/{i + 1}.bmp", 2 * math.pi * i / count, width, height)
