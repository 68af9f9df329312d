#!/usr/bin/env python3
"""Draws the sample picture that ships with the repository: a shaded ball
with a ring on a soft gradient, as a 24-bit bottom-up BMP."""
import math
import struct
import sys

W, H = 96, 64


def pixel(x, y):
    cx, cy, r = 48.0, 32.0, 22.0
    dx, dy = x - cx, y - cy
    d = math.hypot(dx, dy)
    base = 200 + int(40 * y / H)  # soft background gradient
    if d < r:
        # light from the upper left
        nz = math.sqrt(max(0.0, 1 - (d / r) ** 2))
        light = max(0.0, (-dx * 0.5 - dy * 0.6) / r + nz * 0.6)
        v = int(30 + 200 * min(1.0, light))
        return v, v, min(255, v + 20)
    if abs(d - 27) < 1.5:
        return 40, 40, 40
    return base, base, base


def main(path):
    row = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):  # bottom row first
        line = bytearray()
        for x in range(W):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "samples/ball.bmp")
