#!/usr/bin/env python3
"""Writes an RLE8 BMP picture of WIDTH x HEIGHT to PATH whose bottom ROWS rows
are given, each as runs of one grey, and the rest left to the end-of-bitmap
code (colour index 0). ROWS = HEIGHT is a legitimate one-colour picture; a
small ROWS under a large HEIGHT is a decompression bomb: a file of about
ROWS * WIDTH / 127 bytes that claims WIDTH * HEIGHT pixels."""
import struct
import sys

MAX_RUN = 255
GREY = 1  # palette index of the runs
PALETTE = b"".join(bytes((v, v, v, 0)) for v in range(256))


def row_codes(width):
    codes = bytearray()
    left = width
    while left > 0:
        run = min(left, MAX_RUN)
        codes += bytes((run, GREY))
        left -= run
    return bytes(codes) + b"\x00\x00"  # end of line


def write_picture(path, width, height, rows):
    data = row_codes(width) * rows + b"\x00\x01"  # end of bitmap
    offset = 14 + 40 + len(PALETTE)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + PALETTE + data)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit("usage: make_rle8.py PATH WIDTH HEIGHT ROWS")
    write_picture(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
