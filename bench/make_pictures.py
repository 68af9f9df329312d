#!/usr/bin/env python3
"""Writes COUNT 24-bit bottom-up BMP pictures of WIDTH x HEIGHT into FOLDER
(1.bmp, 2.bmp, ...): a shaded pattern that moves a little from picture to
picture, so that every picture converts to a different text."""
import struct
import sys


def base_rows(width, height):
    rows = []
    for y in range(height):
        line = bytearray()
        for x in range(width):
            v = (x * 255 // max(1, width - 1) + y * 255 // max(1, height - 1)) // 2
            v = (v + ((x // 16 + y // 16) % 2) * 48) % 256
            line += bytes((v, (v * 3) % 256, 255 - v))
        line += b"\0" * ((-len(line)) % 4)
        rows.append(bytes(line))
    return rows


def write_picture(path, width, height, rows):
    data = b"".join(reversed(rows))  # bottom row first
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main(folder, count, width, height):
    rows = base_rows(width, height)
    for i in range(count):
        shift = (i * 7) % height
        write_picture(f"{folder}/{i + 1}.bmp", width, height, rows[shift:] + rows[:shift])


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit("usage: make_pictures.py FOLDER COUNT WIDTH HEIGHT")
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
