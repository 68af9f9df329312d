#!/usr/bin/env python3
"""Mutation fuzzing of glimtrace-cli convert over videos, GIFs and pictures.

Seeds are made with the installed ffmpeg from lavfi sources with fixed
seeds; case i takes seed i mod (number of seeds) and one of four command
forms, mutates the seed's bytes with a generator seeded from (seed name, i),
runs the sanitizer build's glimtrace-cli on it under a time limit and
classifies the run. Everything but the seeds' own encoding is standard
library Python, and any case can be made again from its seed and index.

    fuzz/mutate_sources.py seeds                  # make the seeds
    fuzz/mutate_sources.py run --first 0 --count 500 --workers 2
    fuzz/mutate_sources.py report                 # the counts so far
    fuzz/mutate_sources.py case 1234 --write x    # case 1234's bytes, to replay
    fuzz/mutate_sources.py replay 62 162          # cases run again, not counted

Work goes into fuzz/corpus-work/sources/ (ignored by git): seeds/,
results.jsonl (one line a case), findings/<class>/<case>/ (input, logs and
the command for every run neither ok nor refused).
"""

import argparse
import concurrent.futures
import json
import math
import os
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
WORK = ROOT / "fuzz" / "corpus-work" / "sources"
SEEDS = WORK / "seeds"
RESULTS = WORK / "results.jsonl"
FINDINGS = WORK / "findings"

TIME_LIMIT_SECONDS = 20
KILL_GRACE_SECONDS = 5
MEMORY_BOUND_KIB = 1024 * 1024  # 1 GiB of peak resident memory
COLUMNS = 80  # of the --stdout forms' text
MOST_FRAME_FILE_BYTES = 64 << 20
HEADER_BYTES = 4096  # where the fields that matter most live

SANITIZER_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=1",
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
}
SGR = re.compile("\x1b\\[[0-9;]*m")
PROGRESS = re.compile(r"frame \d+( of \d+)?: ")
SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:")

FORMS = ("stdout", "detail", "out", "pipe")
CLASSES = ("ok", "refused", "usage", "sanitizer", "crash", "hang", "memory", "bad message", "bad output")

# lavfi sources with fixed seeds; small pictures, few frames.
TESTSRC = "testsrc2=s=160x120:r=10"
MANDEL = "mandelbrot=s=96x72:r=10"
LIFE = "life=s=96x64:r=10:seed=11:mold=10"
CELLS = "cellauto=s=128x80:r=10:seed=7:rule=110"
GRADIENTS = "gradients=s=128x72:r=10:seed=5"
SIERPINSKI = "sierpinski=s=96x64:r=10:seed=3"

# name -> (lavfi source, frames, ffmpeg output options)
SEED_RECIPES = {
    "h264.mp4": (TESTSRC, 20, ["-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-bf", "2"]),
    "h264-faststart.mp4": (MANDEL, 15, ["-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                                        "-movflags", "+faststart"]),
    "h264.ts": (LIFE, 20, ["-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-f", "mpegts"]),
    "h264.h264": (CELLS, 12, ["-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-f", "h264"]),
    "vp8.webm": (GRADIENTS, 12, ["-c:v", "libvpx", "-b:v", "200k", "-auto-alt-ref", "0"]),
    "vp9.webm": (SIERPINSKI, 10, ["-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p", "-b:v", "200k", "-row-mt", "0"]),
    "vp9.mkv": (CELLS, 8, ["-c:v", "libvpx-vp9", "-b:v", "200k", "-row-mt", "0"]),
    "mjpeg.avi": ("testsrc2=s=112x80:r=10", 10, ["-c:v", "mjpeg", "-q:v", "5"]),
    "anim.gif": (MANDEL, 10, ["-c:v", "gif"]),
    "anim.apng": (LIFE, 8, ["-c:v", "apng", "-plays", "0", "-f", "apng"]),
    "anim.webp": (GRADIENTS, 6, ["-c:v", "libwebp_anim", "-loop", "0", "-f", "webp"]),
    "rgb8.png": (TESTSRC, 1, ["-pix_fmt", "rgb24"]),
    "rgb16.png": (MANDEL, 1, ["-pix_fmt", "rgb48be"]),
    "palette.png": (GRADIENTS, 1, ["-pix_fmt", "pal8"]),
    "greyalpha.png": (SIERPINSKI, 1, ["-pix_fmt", "ya8"]),
    "baseline.jpg": (TESTSRC, 1, ["-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-q:v", "4"]),
    "lossy.webp": (TESTSRC, 1, ["-c:v", "libwebp", "-lossless", "0", "-q:v", "60"]),
    "lossless.webp": (CELLS, 1, ["-c:v", "libwebp", "-lossless", "1"]),
    "rgb.tiff": (SIERPINSKI, 1, ["-c:v", "tiff", "-pix_fmt", "rgb24", "-compression_algo", "deflate"]),
    "packbits.tiff": ("testsrc2=s=64x48:r=10", 1, ["-c:v", "tiff", "-pix_fmt", "rgb24",
                                                   "-compression_algo", "packbits"]),
    "rgb24.bmp": (TESTSRC, 1, ["-pix_fmt", "bgr24"]),
    "pal8.bmp": (GRADIENTS, 1, ["-pix_fmt", "pal8"]),
    "mono.bmp": (LIFE, 1, ["-pix_fmt", "monob"]),
    "rgb555.bmp": (MANDEL, 1, ["-pix_fmt", "rgb555le"]),
}

# ffmpeg's JPEG encoder writes baseline only; a progressive JPEG is taken
# from this Debian package's documentation when it is there.
PROGRESSIVE_JPEG = Path("/usr/share/doc/nodejs/thin-white-stripe.jpg")

INTERESTING_32 = (0, 1, 0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0xFFFF, 0x10000, 0x7FFF)


# ---------------------------------------------------------------- seeds

def make_seeds():
    SEEDS.mkdir(parents=True, exist_ok=True)
    for name, (source, frames, options) in SEED_RECIPES.items():
        target = SEEDS / name
        command = ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source, "-frames:v", str(frames),
                   "-threads", "1", "-fflags", "+bitexact", "-flags", "+bitexact", *options, str(target)]
        subprocess.run(command, check=True)
    make_grey_jpeg(SEEDS / "grey.jpg")
    for sample in sorted((ROOT / "samples").iterdir()):
        shutil.copyfile(sample, SEEDS / ("sample-" + sample.name))
    if PROGRESSIVE_JPEG.is_file():
        shutil.copyfile(PROGRESSIVE_JPEG, SEEDS / "progressive.jpg")
    else:
        print(f"no progressive JPEG seed: {PROGRESSIVE_JPEG} is missing", file=sys.stderr)
    for seed in seed_names():
        print(f"{seed}: {(SEEDS / seed).stat().st_size} bytes")


# ffmpeg 5.1's JPEG encoder writes three components only; a grey JPEG (one
# component, baseline) is written here, with the quantisation and Huffman
# tables of the baseline seed ffmpeg made.
ZIGZAG = (0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7,
          14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39,
          46, 53, 60, 61, 54, 47, 55, 62, 63)
BLOCK = 8


def jpeg_segments(data):
    """{marker: [payload, ...]} of a JPEG's segments before its scan."""
    segments, at = {}, 2
    while at + 4 <= len(data) and data[at] == 0xFF and data[at + 1] != 0xDA:
        (length,) = struct.unpack(">H", data[at + 2:at + 4])
        segments.setdefault(data[at + 1], []).append(data[at + 4:at + 2 + length])
        at += 2 + length
    return segments


def huffman_tables(segments):
    """{(class, id): (counts segment bytes, {symbol: (code, length)})}."""
    tables = {}
    for payload in segments[0xC4]:
        at = 0
        while at < len(payload):
            kind, counts = payload[at], payload[at + 1:at + 17]
            symbols = payload[at + 17:at + 17 + sum(counts)]
            codes, code, k = {}, 0, 0
            for length, count in enumerate(counts, 1):
                for _ in range(count):
                    codes[symbols[k]] = (code, length)
                    code += 1
                    k += 1
                code <<= 1
            tables[(kind >> 4, kind & 15)] = (payload[at:at + 17 + len(symbols)], codes)
            at += 17 + len(symbols)
    return tables


class BitWriter:
    def __init__(self):
        self.out, self.bits, self.count = bytearray(), 0, 0

    def put(self, value, length):
        for k in range(length - 1, -1, -1):
            self.bits = self.bits << 1 | (value >> k & 1)
            self.count += 1
            if self.count == BLOCK:
                self.out.append(self.bits)
                if self.bits == 0xFF:
                    self.out.append(0)
                self.bits = self.count = 0

    def flush(self):
        while self.count:
            self.put(1, 1)
        return bytes(self.out)


def magnitude(value):
    """A coefficient's size category and its bits."""
    size = abs(value).bit_length()
    return size, (value if value >= 0 else value + (1 << size) - 1)


def grey_jpeg(pixels, width, height, baseline):
    segments = jpeg_segments(baseline)
    quant = segments[0xDB][0]
    table = [0] * 64
    for k in range(64):
        table[ZIGZAG[k]] = quant[1 + k]
    huffman = huffman_tables(segments)
    dc_codes, ac_codes = huffman[(0, 0)][1], huffman[(1, 0)][1]
    cosines = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(BLOCK)] for u in range(BLOCK)]
    writer, previous = BitWriter(), 0
    for by in range(0, height, BLOCK):
        for bx in range(0, width, BLOCK):
            block = [[pixels[min(by + y, height - 1) * width + min(bx + x, width - 1)] - 128 for x in range(BLOCK)]
                     for y in range(BLOCK)]
            coefficients = [0] * 64
            for v in range(BLOCK):
                for u in range(BLOCK):
                    total = sum(block[y][x] * cosines[u][x] * cosines[v][y] for y in range(BLOCK) for x in range(BLOCK))
                    scale = (0.5 ** 0.5 if u == 0 else 1) * (0.5 ** 0.5 if v == 0 else 1) / 4
                    coefficients[v * BLOCK + u] = round(total * scale / table[v * BLOCK + u])
            zigzag = [coefficients[i] for i in ZIGZAG]
            size, bits = magnitude(zigzag[0] - previous)
            previous = zigzag[0]
            writer.put(*dc_codes[size])
            writer.put(bits, size)
            run = 0
            for value in zigzag[1:]:
                if value == 0:
                    run += 1
                    continue
                while run > 15:
                    writer.put(*ac_codes[0xF0])
                    run -= 16
                size, bits = magnitude(value)
                writer.put(*ac_codes[run << 4 | size])
                writer.put(bits, size)
                run = 0
            if run:
                writer.put(*ac_codes[0x00])
    def segment(marker, payload):
        return bytes((0xFF, marker)) + struct.pack(">H", len(payload) + 2) + payload
    frame = struct.pack(">BHHB", 8, height, width, 1) + bytes((1, 0x11, 0))
    return (b"\xff\xd8" + segment(0xDB, quant) + segment(0xC0, frame) +
            segment(0xC4, huffman[(0, 0)][0] + huffman[(1, 0)][0]) +
            segment(0xDA, bytes((1, 1, 0x00, 0, 63, 0))) + writer.flush() + b"\xff\xd9")


def make_grey_jpeg(target):
    width, height = 96, 72
    pixels = subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", MANDEL, "-frames:v", "1", "-vf",
                             f"scale={width}:{height}", "-pix_fmt", "gray", "-f", "rawvideo", "-"],
                            check=True, stdout=subprocess.PIPE).stdout
    target.write_bytes(grey_jpeg(pixels, width, height, (SEEDS / "baseline.jpg").read_bytes()))


def seed_names():
    return sorted(p.name for p in SEEDS.iterdir() if p.is_file())


# ---------------------------------------------------------------- chunks

def walk_chunks(data, at, overhead, payload_of):
    """(start, end) of the chunks from `at` on, each `overhead` bytes more
    than the payload payload_of(start) tells (None: no chunk there)."""
    chunks = []
    while at + overhead <= len(data):
        payload = payload_of(at)
        if payload is None or at + overhead + payload > len(data):
            break
        chunks.append((at, at + overhead + payload))
        at += overhead + payload
    return chunks


def png_chunks(data):
    """(start, end) of every chunk after the signature, or None."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    return walk_chunks(data, 8, 12, lambda at: struct.unpack(">I", data[at:at + 4])[0])


def riff_chunks(data):
    """The top-level chunks of a RIFF file (WebP, AVI), or None."""
    if not data.startswith(b"RIFF") or len(data) < 12:
        return None

    def padded(at):
        (length,) = struct.unpack("<I", data[at + 4:at + 8])
        return length + (length & 1)
    return walk_chunks(data, 12, 8, padded)


def box_chunks(data):
    """The top-level boxes of an MP4 file, or None."""
    if len(data) < 8 or data[4:8] not in (b"ftyp", b"moov", b"mdat", b"free"):
        return None

    def inside(at):
        (length,) = struct.unpack(">I", data[at:at + 4])
        return length - 8 if length >= 8 else None
    return walk_chunks(data, 0, 8, inside)


def ts_chunks(data):
    """MPEG-TS packets, or None."""
    packet = 188
    if len(data) < 2 * packet or data[0] != 0x47 or data[packet] != 0x47:
        return None
    return [(at, at + packet) for at in range(0, len(data) - packet + 1, packet)]


def gif_chunks(data):
    """Blocks after a GIF's header and global palette, cut at every
    introducer byte (0x21 extension, 0x2C image) as a rough guess."""
    if not data.startswith(b"GIF"):
        return None
    marks = [i for i in range(13, len(data)) if data[i] in (0x21, 0x2C)]
    marks.append(len(data))
    return [(a, b) for a, b in zip(marks, marks[1:]) if b > a]


def jpeg_chunks(data):
    """Marker segments before the scan data of a JPEG, or None."""
    if not data.startswith(b"\xff\xd8"):
        return None
    chunks, at = [], 2
    while at + 4 <= len(data) and data[at] == 0xFF:
        (length,) = struct.unpack(">H", data[at + 2:at + 4])
        end = at + 2 + length
        if end > len(data):
            break
        chunks.append((at, end))
        if data[at + 1] == 0xDA:
            break
        at = end
    return chunks


def chunks_of(data, rng):
    for finder in (png_chunks, riff_chunks, box_chunks, ts_chunks, gif_chunks, jpeg_chunks):
        found = finder(data)
        if found and len(found) >= 2:
            return found
    # Anything else: cut into pieces at random places.
    cuts = sorted({0, len(data), *(rng.randrange(len(data) + 1) for _ in range(6))})
    return [(a, b) for a, b in zip(cuts, cuts[1:]) if b > a]


# ---------------------------------------------------------------- mutations

def offset_in(data, rng):
    """A byte offset, half the time within the header."""
    if rng.random() < 0.5:
        return rng.randrange(min(len(data), HEADER_BYTES))
    return rng.randrange(len(data))


def flip_bits(data, rng, partners):
    for _ in range(rng.randint(1, 16)):
        at = offset_in(data, rng)
        data[at] ^= 1 << rng.randrange(8)
    return "flip"


def set_run(data, rng, partners):
    at = offset_in(data, rng)
    length = min(rng.randint(1, 64), len(data) - at)
    kind = rng.choice(("zero", "ones", "random"))
    for k in range(at, at + length):
        data[k] = {"zero": 0, "ones": 0xFF}.get(kind, rng.randrange(256))
    return "run-" + kind


def set_field(data, rng, partners):
    if len(data) < 4:
        return flip_bits(data, rng, partners)
    near_length = [max(0, len(data) + d) for d in (-8, -4, -1, 0, 1, 4)] + [len(data) * 2]
    value = rng.choice(INTERESTING_32 + tuple(near_length)) & 0xFFFFFFFF
    at = offset_in(data, rng)
    at = min(at - at % rng.choice((1, 2, 4)), len(data) - 4)
    order = rng.choice((">", "<"))
    data[at:at + 4] = struct.pack(order + "I", value)
    return "field"


def change_chunks(data, rng, partners):
    chunks = chunks_of(bytes(data), rng)
    if len(chunks) < 2:
        return truncate(data, rng, partners)
    # The first chunk of a file is often its header: keep it in play.
    a, b = rng.sample(range(len(chunks)), 2)
    sa, ea = chunks[a]
    sb, eb = chunks[b]
    kind = rng.choice(("duplicate", "remove", "swap"))
    if kind == "duplicate":
        data[eb:eb] = data[sa:ea]
    elif kind == "remove":
        del data[sa:ea]
    else:
        if sa > sb:
            sa, ea, sb, eb = sb, eb, sa, ea
        data[sa:eb] = data[sb:eb] + data[ea:sb] + data[sa:ea]
    return "chunk-" + kind


def truncate(data, rng, partners):
    del data[rng.randrange(1, len(data)):]
    return "truncate"


def splice(data, rng, partners):
    other = rng.choice(partners)
    other_bytes = (SEEDS / other).read_bytes()
    head = rng.randrange(1, len(data))
    tail = rng.randrange(len(other_bytes))
    data[head:] = other_bytes[tail:]
    return "splice-" + other


def png_chunk(kind, payload):
    return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))


def repack_png(data, rng, partners):
    """A PNG's pixels inflated, changed and deflated again, or its IHDR
    changed, every checksum right: the decoder then reads past zlib."""
    chunks = png_chunks(bytes(data))
    if not chunks or bytes(data[chunks[0][0] + 4:chunks[0][0] + 8]) != b"IHDR":
        return flip_bits(data, rng, partners)
    parts = [(bytes(data[s + 4:s + 8]), bytes(data[s + 8:e - 4])) for s, e in chunks]
    try:
        pixels = bytearray(zlib.decompress(b"".join(p for k, p in parts if k == b"IDAT")))
    except zlib.error:
        return flip_bits(data, rng, partners)
    header = bytearray(parts[0][1])
    kind = rng.choice(("pixels", "pixels", "size", "depth", "colour", "interlace"))
    if kind == "pixels" and pixels:
        rng.choice((flip_bits, set_run, truncate))(pixels, rng, partners)
    elif kind == "size":
        at = rng.choice((0, 4))
        value = rng.choice(INTERESTING_32 + (2, 3, 7, 8, 9, 4096, 16384, 65535))
        header[at:at + 4] = struct.pack(">I", value & 0xFFFFFFFF)
    elif kind == "depth":
        header[8] = rng.choice((1, 2, 4, 8, 16, 0, 3, 255))
    elif kind == "colour":
        header[9] = rng.choice((0, 2, 3, 4, 6, 1, 5, 7))
    else:
        header[12] = rng.choice((0, 1, 2))
    out, wrote_pixels = bytearray(data[:8]), False
    for name, payload in parts:
        if name == b"IHDR":
            payload = bytes(header)
        elif name == b"IDAT":
            if wrote_pixels:
                continue
            payload, wrote_pixels = zlib.compress(bytes(pixels)), True
        out += png_chunk(name, payload)
    data[:] = out
    return "png-" + kind


MUTATIONS = (flip_bits, set_run, set_field, change_chunks, truncate, splice, repack_png)


def make_case(seed, index, seeds):
    """Case `index` of `seed`: the same bytes every time."""
    rng = random.Random(f"{seed}:{index}")
    data = bytearray((SEEDS / seed).read_bytes())
    partners = [s for s in seeds if s != seed] or [seed]
    done = []
    for _ in range(rng.choice((1, 1, 1, 2, 3))):
        if len(data) < 2:
            break
        done.append(rng.choice(MUTATIONS)(data, rng, partners))
    return bytes(data), "+".join(done)


def case_plan(index, seeds):
    seed = seeds[index % len(seeds)]
    form = FORMS[(index // len(seeds)) % len(FORMS)]
    return seed, form


# ---------------------------------------------------------------- runs

def command_for(cli, form, path, out):
    convert = [str(cli), "convert"]
    if form == "stdout":
        return convert + ["--stdout", "--columns", str(COLUMNS), str(path)]
    if form == "detail":
        return convert + ["--stdout", "--style", "detail", "--colour", "full", "--columns", str(COLUMNS), "--utf8",
                          str(path)]
    if form == "out":
        return convert + ["--out", str(out), str(path)]
    return convert + ["--stdout", "--columns", str(COLUMNS), "-"]


def run_once(command, stdin_path, memory_file):
    """Runs the command under /usr/bin/time; returns (status, signal,
    timed out, stdout, stderr, seconds, peak KiB)."""
    env = dict(os.environ, **SANITIZER_ENV)
    timed = ["/usr/bin/time", "-f", "%M", "-o", str(memory_file)] + command
    feeder = None
    stdin = subprocess.DEVNULL
    if stdin_path is not None:
        feeder = subprocess.Popen(["cat", str(stdin_path)], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        stdin = feeder.stdout
    started = time.monotonic()
    process = subprocess.Popen(timed, stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                               start_new_session=True)
    if feeder is not None:
        feeder.stdout.close()
    timed_out = False
    try:
        stdout, stderr = process.communicate(timeout=TIME_LIMIT_SECONDS)
    except subprocess.TimeoutExpired:
        timed_out = True
        os.killpg(process.pid, signal.SIGTERM)
        try:
            stdout, stderr = process.communicate(timeout=KILL_GRACE_SECONDS)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            stdout, stderr = process.communicate()
    seconds = time.monotonic() - started
    if feeder is not None:
        feeder.kill()
        feeder.wait()
    peak, killed_by = 0, None
    try:
        lines = memory_file.read_text().splitlines()
    except OSError:
        lines = []
    for line in lines:
        if line.startswith("Command terminated by signal"):
            killed_by = int(line.split()[-1])
        elif line.strip().isdigit():
            peak = int(line)
    # time(1) ends with the status of the command it ran.
    return process.returncode, killed_by, timed_out, stdout, stderr, seconds, peak


def line_widths(text):
    """The widths of a frame's lines that hold anything (CR LF before each)."""
    return {len(line) for line in text.split(b"\r\n") if line}


def text_fault(form, stdout):
    """What is wrong with the text of an exit status 0 on standard output:
    every line --columns wide (colour codes aside, UTF-8 in detail)."""
    if form == "out":
        return None
    if form == "detail":
        try:
            text = SGR.sub("", stdout.decode("utf-8"))
        except UnicodeDecodeError:
            return "text that is not UTF-8"
        if "\x1b" in text:
            return "an escape that is no colour code"
        widths = {len(line) for line in text.split("\r\n") if line}
    else:
        widths = line_widths(stdout)
    if widths != {COLUMNS}:
        return f"lines of {sorted(widths)[:4]} characters, not {COLUMNS}"
    return None


def check_frames(out):
    """What is wrong with the frames written, or None."""
    if not out.is_dir():
        return None, 0
    numbers = []
    for entry in out.iterdir():
        name = entry.name
        if name.endswith(".tmp"):
            return f"temporary file left: {name}", 0
        if name.endswith(".frm"):
            stem = name[:-4]
            if not stem.isdigit():
                return f"odd frame name {name}", 0
            numbers.append(int(stem))
            if entry.stat().st_size > MOST_FRAME_FILE_BYTES:
                return f"{name} larger than any frame", 0
            try:
                widths = line_widths(entry.read_bytes())
            except OSError as error:
                return f"{name} unreadable: {error}", 0
            if len(widths) > 1:
                return f"{name} has lines of {sorted(widths)[:4]} characters", 0
    numbers.sort()
    if numbers != list(range(1, len(numbers) + 1)):
        return f"frames not numbered 1..n: {numbers[:10]}", len(numbers)
    return None, len(numbers)


def message_fault(form, path, status, stdout, stderr):
    """What is wrong with an exit status 0 or 1's output, or None."""
    text = stderr.decode("utf-8", "replace")
    # A run into a folder tells its progress on standard error too.
    lines = [line for line in text.splitlines() if not (form == "out" and PROGRESS.match(line))]
    if status == 0:
        if form != "out" and not stdout:
            return "exit 0 without text"
        if lines:
            return "exit 0 with a message"
        return None
    if len(lines) != 1:
        return f"{len(lines)} message lines"
    line = lines[0]
    name = "-" if form == "pipe" else str(path)
    if not line.startswith("glimtrace-cli: "):
        return "message without the program's name"
    if f" {name}: " not in f" {line[len('glimtrace-cli: '):]}":
        return "message does not name the file"
    if "ended early after frame 0" in line:
        return "ended early after frame 0"
    if any(word in line for word in ("Complete", "plays at", "success")):
        return "message that says success"
    return None


def classify(form, path, out, result):
    status, killed_by, timed_out, stdout, stderr, seconds, peak = result
    text = stderr.decode("utf-8", "replace")
    if timed_out:
        return "hang", f"over {TIME_LIMIT_SECONDS} s"
    if any(mark in text for mark in SANITIZER_MARKS):
        return "sanitizer", next(line for line in text.splitlines() if any(m in line for m in SANITIZER_MARKS))
    if killed_by is not None or status < 0 or status > 2:
        return "crash", f"signal {killed_by}" if killed_by else f"status {status}"
    if peak > MEMORY_BOUND_KIB:
        return "memory", f"{peak} KiB"
    if status == 2:
        return "usage", text.strip()[:200]
    fault = message_fault(form, path, status, stdout, stderr)
    if fault:
        return "bad message", fault + ": " + text.strip()[:200]
    if form == "out":
        frame_fault, frames = check_frames(out)
        if frame_fault:
            return "bad output", frame_fault
        if status == 0 and frames == 0:
            return "bad output", "exit 0 without frames"
    elif status == 0 and (fault := text_fault(form, stdout)):
        return "bad output", fault
    lines = text.strip().splitlines()
    return ("ok" if status == 0 else "refused"), (lines[-1][:200] if lines else "")


def run_case(index, seeds, cli, scratch):
    seed, form = case_plan(index, seeds)
    data, mutation = make_case(seed, index, seeds)
    folder = Path(tempfile.mkdtemp(prefix=f"case{index}-", dir=scratch))
    path = folder / ("input" + Path(seed).suffix)
    path.write_bytes(data)
    out = folder / "frames"
    command = command_for(cli, form, path, out)
    result = run_once(command, path if form == "pipe" else None, folder / "memory")
    verdict, detail = classify(form, path, out, result)
    status, killed_by, timed_out, stdout, stderr, seconds, peak = result
    record = {"case": index, "seed": seed, "form": form, "mutation": mutation, "class": verdict,
              "detail": detail, "status": status, "seconds": round(seconds, 2), "peak_kib": peak,
              "bytes": len(data)}
    if verdict not in ("ok", "refused"):
        keep = FINDINGS / verdict.replace(" ", "-") / f"{index}-{seed}-{form}"
        keep.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(path, keep / path.name)
        (keep / "stderr.txt").write_bytes(stderr)
        (keep / "stdout-head.bin").write_bytes(stdout[:4096])
        (keep / "command.txt").write_text(" ".join(command) + "\n" + json.dumps(record) + "\n")
    shutil.rmtree(folder, ignore_errors=True)
    return record


def done_cases():
    if not RESULTS.exists():
        return set()
    return {json.loads(line)["case"] for line in RESULTS.read_text().splitlines() if line.strip()}


def run_cases(first, count, workers, build):
    seeds = seed_names()
    if not seeds:
        sys.exit("no seeds: run `mutate_sources.py seeds` first")
    cli = Path(build) / "cli" / "glimtrace-cli"
    if not cli.exists():
        sys.exit(f"{cli} is missing: build the sanitizer tree first")
    done = done_cases()
    todo = [i for i in range(first, first + count) if i not in done]
    scratch = Path(tempfile.mkdtemp(prefix="mutate-sources-"))
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool, RESULTS.open("a") as results:
            for record in pool.map(lambda i: run_case(i, seeds, cli, scratch), todo):
                results.write(json.dumps(record) + "\n")
                results.flush()
                if record["class"] not in ("ok", "refused"):
                    print(f"case {record['case']} {record['seed']} {record['form']}: {record['class']}: "
                          f"{record['detail']}", flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"ran {len(todo)} cases ({first}..{first + count - 1})")


# ---------------------------------------------------------------- report

def table(records, key, title):
    rows = sorted({r[key] for r in records})
    widths = [max(len(title), *(len(r) for r in rows))] + [max(len(c), 5) for c in CLASSES] + [5]
    header = [title, *CLASSES, "cases"]
    print("| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows + ["all"]:
        chosen = [r for r in records if row == "all" or r[key] == row]
        counts = [sum(1 for r in chosen if r["class"] == c) for c in CLASSES]
        cells = [row, *map(str, counts), str(len(chosen))]
        print("| " + " | ".join(c.ljust(w) for c, w in zip(cells, widths)) + " |")
    print()


def report(results):
    records = [json.loads(line) for line in Path(results).read_text().splitlines() if line.strip()]
    if not records:
        sys.exit("no results yet")
    table(records, "form", "form")
    table(records, "seed", "seed")
    peaks = sorted(r["peak_kib"] for r in records)
    p99 = peaks[min(len(peaks) - 1, (len(peaks) * 99) // 100)]
    print(f"peak memory: max {peaks[-1]} KiB, 99th percentile {p99} KiB (bound {MEMORY_BOUND_KIB} KiB)")
    slow = sorted(records, key=lambda r: r["seconds"])[-1]
    print(f"longest run: {slow['seconds']} s (case {slow['case']})")
    for r in records:
        if r["class"] not in ("ok", "refused"):
            print(f"  case {r['case']} {r['seed']} {r['form']} {r['mutation']}: {r['class']}: {r['detail']}")


def replay(indices, build):
    """Runs the cases again (after a fix) without adding to the results."""
    seeds = seed_names()
    cli = Path(build) / "cli" / "glimtrace-cli"
    scratch = Path(tempfile.mkdtemp(prefix="mutate-sources-"))
    try:
        for index in indices:
            record = run_case(index, seeds, cli, scratch)
            print(f"case {index} {record['seed']} {record['form']}: {record['class']}: {record['detail']}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def write_case(index, target):
    seeds = seed_names()
    seed, form = case_plan(index, seeds)
    data, mutation = make_case(seed, index, seeds)
    Path(target).write_bytes(data)
    print(f"case {index}: seed {seed}, form {form}, {mutation}, {len(data)} bytes -> {target}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="what", required=True)
    sub.add_parser("seeds", help="make the seeds with ffmpeg")
    run = sub.add_parser("run", help="run cases first .. first + count - 1 (those not run yet)")
    run.add_argument("--first", type=int, default=0)
    run.add_argument("--count", type=int, default=500)
    run.add_argument("--workers", type=int, default=2)
    run.add_argument("--build", default=str(ROOT / "build-san"))
    counts = sub.add_parser("report", help="counts per form and per seed")
    counts.add_argument("--results", default=str(RESULTS), help="a round's results.jsonl")
    again = sub.add_parser("replay", help="run cases again, not counted (after a fix)")
    again.add_argument("indices", type=int, nargs="+")
    again.add_argument("--build", default=str(ROOT / "build-san"))
    case = sub.add_parser("case", help="write one case's bytes to a file")
    case.add_argument("index", type=int)
    case.add_argument("--write", required=True)
    args = parser.parse_args()
    WORK.mkdir(parents=True, exist_ok=True)
    if args.what == "seeds":
        make_seeds()
    elif args.what == "run":
        run_cases(args.first, args.count, args.workers, args.build)
    elif args.what == "report":
        report(args.results)
    elif args.what == "replay":
        replay(args.indices, args.build)
    else:
        write_case(args.index, args.write)


if __name__ == "__main__":
    main()
