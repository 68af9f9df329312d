#!/usr/bin/env python3
"""End-to-end test of the real glimtrace window, driven as a person uses it.

Starts the built program on its own virtual X display (Xvfb, no window
manager) and types and clicks with xdotool: converts a folder of BMP pictures
through File > Convert Pictures and the real picture dialog, opens the
sequence through File > Open Frame, lets it play, uses the context menu of
the frame display, zooms a one-frame sequence with Ctrl + wheel, Ctrl + 0
and the number pad's Ctrl + plus and minus, and ends the program through
File > Exit; started again,
it ends on SIGTERM as on Exit. Started with the sequence's path it plays it,
started with a path that does not exist it waits as at a plain start, and a
frame file dragged from a small drag-source window (the tests' own Qt
program: xdotool cannot start a drag) and dropped on it plays its sequence,
and an animated GIF dropped on it is converted into the folder beside it and
played. Results are checked from outside: the frame
files on disk against `glimtrace-cli convert --stdout`, the window title
through `xdotool getwindowname`, new popup windows, and pixels of
screenshots.

On failure a screenshot of the whole screen is left in the artifacts folder.
Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
"""
import argparse
import math
import os
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77
SCREEN = "1024x768x24"
MAIN_TITLE = "Zarnop : Glimtrace"
ANY_MAIN_TITLE = r"^Zarnop : Glimtrace( - Frame : [0-9]+)?$"
DRAG_TITLE = "glimtrace drag source"
# A folder name with characters a shell would read: the path must reach the
# program as it is.
ODD_FOLDER = "seq #1 $(x) 'a'"
DRAG_STEPS = 12       # pointer moves from the drag source onto the window
FRAME_TITLE = re.compile(r"^Zarnop : Glimtrace - Frame : (\d+)$")
IMAGE_TITLE = "Zarnop : Glimtrace _ Image : {}"
STEP_TIMEOUT = 15.0   # seconds any one expected change may take
POLL = 0.02           # seconds between two looks at the window
QUIET = 1.0           # seconds during which "nothing happens" is watched
SLOW_INTERVAL = 1.0   # the slider's End key: one frame a second
PICTURES = ["dawn.bmp", "dusk.bmp", "night.bmp", "noon.bmp"]  # in listing order
CHOSEN = 2            # the dialogs are given the third file, not the first
GIF_FRAMES = 3        # frames of the animated GIF dropped on the window
# A point inside the frame display once it shows a frame, from the window's
# top-left corner: the display starts at 8, 48 below the menu bar and a
# frame of the test pictures is about 160 x 120 pixels.
LABEL_POINT = (60, 130)
# The left part of the status bar, from the window's bottom-left corner
# (the size grip sits at the right end): x, y up from the bottom, w, h.
STATUS_AREA = (4, 17, 120, 14)
# A one-frame sequence for the zoom: a border of full blocks round a line of
# text and a line of shades, wider and taller than the window at actual size.
ZOOM_COLUMNS, ZOOM_ROWS = 104, 24
CELL_WIDTH, CELL_HEIGHT = 5, 8  # pixels of a character cell of the default built-in face at 1x
DARK = 128            # a pixel darker than this is the text colour, or mostly
TOOLS = ["Xvfb", "xdotool", "import", "convert", "ffmpeg"]
FAILURE_SHOT = "e2e-failure.png"


class Failure(Exception):
    pass


def bmp24(width, height, pixel):
    """A bottom-up 24-bit BMP; pixel(x, y) gives a grey level."""
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            v = pixel(x, y)
            line += bytes((v, v, v))
        data += line + b"\0" * (row - len(line))
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return head + info + data


def draw_pictures(folder):
    """A ball that moves along the pictures, so every frame differs."""
    width, height = 96, 72
    for i, name in enumerate(PICTURES):
        cx, cy = 20 + 18 * i, 36

        def pixel(x, y, cx=cx, cy=cy):
            d = math.hypot(x - cx, y - cy)
            return 30 + 6 * int(d) if d < 16 else 240 - x
        with open(os.path.join(folder, name), "wb") as f:
            f.write(bmp24(width, height, pixel))


class Session:
    """Xvfb and the program; both are ended by their PIDs in every case."""

    def __init__(self, app, artifacts, work):
        self.app, self.artifacts, self.work = app, artifacts, work
        self.xvfb = self.prog = None
        self.env = None
        self.window = None

    def start(self):
        read_fd, write_fd = os.pipe()
        # -displayfd: the server picks a free display number and reports it.
        # -noreset: the server stays up when the program ends, for the next.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", SCREEN, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + STEP_TIMEOUT
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                raise Failure("Xvfb did not report a display")
            chunk = os.read(read_fd, 16)
            if not chunk:
                raise Failure("Xvfb ended before reporting a display")
            number += chunk
        os.close(read_fd)
        home = os.path.join(self.work, "home")
        os.makedirs(home)
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip(), QT_QPA_PLATFORM="xcb",
                        HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_RUNTIME_DIR=home, LC_ALL="C.UTF-8")
        self.env.pop("QT_SCALE_FACTOR", None)
        self.launch()

    def launch(self, *args):
        self.prog = subprocess.Popen([self.app, *args], env=self.env, cwd=self.work,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Started with a sequence, the title may show a frame already.
        self.window = self.wait_for(lambda: self.find_pattern(ANY_MAIN_TITLE), "the main window to appear")

    def stop(self):
        for proc in (self.prog, self.xvfb):
            if proc is not None and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()

    # --- looking and typing -------------------------------------------------

    def xdo(self, *args, check=True):
        run = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        if check and run.returncode != 0:
            raise Failure("xdotool %s failed: %s" % (" ".join(args), run.stderr.strip()))
        return run.stdout

    def find(self, title):
        return self.find_pattern("^%s$" % re.escape(title))

    def find_pattern(self, pattern):
        found = self.xdo("search", "--onlyvisible", "--name", pattern, check=False).split()
        return found[0] if found else None

    def visible_windows(self):
        return set(self.xdo("search", "--onlyvisible", "--name", "", check=False).split())

    def title(self):
        return self.xdo("getwindowname", self.window).rstrip("\n")

    def geometry(self):
        out = self.xdo("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def alive(self):
        if self.prog.poll() is not None:
            raise Failure("the program ended (exit status %s)" % self.prog.returncode)

    def wait_for(self, probe, what, timeout=STEP_TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            self.alive()
            value = probe()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for %s" % what)
            time.sleep(POLL)

    def key(self, *keys):
        self.xdo("key", "--clearmodifiers", *keys)

    def focus_main(self):
        self.xdo("windowfocus", "--sync", self.window)

    def new_window(self, before, what):
        """Waits for a window that was not visible before; returns its id."""
        return self.wait_for(lambda: next(iter(self.visible_windows() - before), None), what)

    def gone(self, window, what):
        self.wait_for(lambda: window not in self.visible_windows(),
                      "%s (window %s '%s' still shown)" % (what, window, self.name_of(window)))

    def name_of(self, window):
        return self.xdo("getwindowname", window, check=False).strip()

    def screenshot(self, name):
        os.makedirs(self.artifacts, exist_ok=True)
        path = os.path.join(self.artifacts, name)
        subprocess.run(["import", "-window", "root", path], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return path

    def window_image(self):
        """The window's pixels, as a Pixels."""
        ppm = subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], env=self.env, check=True,
                             capture_output=True, timeout=30).stdout
        return Pixels(ppm)

    def status_colours(self):
        """Number of colours in the left part of the status bar."""
        x, y, w, h = self.geometry()
        sx, sy, sw, sh = STATUS_AREA
        shot = os.path.join(self.work, "status.png")
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (sw, sh, x + sx, y + h - sy),
                        shot], env=self.env, check=True, capture_output=True, timeout=30)
        out = subprocess.run(["convert", shot, "-format", "%k", "info:"], check=True,
                             capture_output=True, text=True, timeout=30).stdout
        return int(out.strip())

    # --- the dialogs --------------------------------------------------------

    def open_file_menu(self):
        """Alt+F; returns the File menu's popup window once it shows."""
        self.focus_main()
        before = self.visible_windows()
        self.key("alt+f")
        return self.new_window(before, "the File menu to open on Alt+F")

    def menu_command(self, letter, what):
        """Chooses a File menu item by its access letter."""
        menu = self.open_file_menu()
        self.key(letter)
        self.gone(menu, "the File menu to close after '%s' (%s)" % (letter, what))

    def choose_in_dialog(self, letter, what, path):
        """Opens a file dialog from the File menu, types path, presses Enter."""
        before = self.visible_windows()
        self.menu_command(letter, what)
        dialog = self.new_window(before, "the %s dialog" % what)
        # The file name box has the focus; replace whatever it holds.
        self.key("ctrl+a")
        self.xdo("type", "--delay", "2", path)
        self.key("Return")
        self.gone(dialog, "the %s dialog to close" % what)


class Pixels:
    """A binary PPM (P6) image, read from ImageMagick."""

    def __init__(self, ppm):
        fields, at = [], 0
        while len(fields) < 4:  # magic, width, height, maximum; then one blank
            while ppm[at:at + 1].isspace():
                at += 1
            end = at
            while not ppm[end:end + 1].isspace():
                end += 1
            fields.append(ppm[at:end])
            at = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure("unexpected screenshot format %r" % fields)
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm[at + 1:at + 1 + 3 * self.width * self.height]

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return self.data[at:at + 3]

    def dark(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height and sum(self.pixel(x, y)) < 3 * DARK

    def first_block(self):
        """The top-left corner of the first solid dark cell."""
        rows = ["".join("1" if self.dark(x, y) else "0" for x in range(self.width)) for y in range(self.height)]
        solid = "1" * CELL_WIDTH
        for y in range(self.height - CELL_HEIGHT):
            x = rows[y].find(solid)
            while x >= 0:
                if all(rows[y + k][x:x + CELL_WIDTH] == solid for k in range(CELL_HEIGHT)):
                    return x, y
                x = rows[y].find(solid, x + 1)
        return None

    def run(self, x, y, dx, dy):
        """How many dark pixels follow one another from x, y on."""
        n = 0
        while self.dark(x + n * dx, y + n * dy):
            n += 1
        return n

    def region(self, left, top, width, height):
        return b"".join(self.data[3 * (y * self.width + left):3 * (y * self.width + left + width)]
                        for y in range(top, top + height))


def zoom_frame():
    """The zoom's frame: full blocks round text and shades, lines ending in CR LF."""
    inner = ZOOM_COLUMNS - 2
    lines = [b"\xdb" * ZOOM_COLUMNS]
    for row in range(1, ZOOM_ROWS - 1):
        text = {2: b"Glimtrace zoom", 4: bytes(range(0xb0, 0xb0 + 24)), 6: b"AbCd 0123 .:-=+*#%@"}.get(row, b"")
        lines.append(b"\xdb" + text.ljust(inner) + b"\xdb")
    lines.append(b"\xdb" * ZOOM_COLUMNS)
    return b"\r\n".join(lines)


def stdout_text(cli, picture):
    """The text glimtrace-cli makes of a picture at the start quality 3."""
    run = subprocess.run([cli, "convert", "--stdout", "--resolution", "3", picture], capture_output=True, timeout=60)
    if run.returncode != 0:
        raise Failure("glimtrace-cli could not convert %s: %s" % (picture, run.stderr.decode(errors="replace")))
    return run.stdout


def expected_frames(cli, folder):
    """What the program must write for each picture, at its start quality 3."""
    frames = [stdout_text(cli, os.path.join(folder, name)) for name in PICTURES]
    if len(set(frames)) != len(frames):
        raise Failure("the test pictures do not give distinct frames")
    return frames


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def check_conversion(s, folder, frames):
    print("convert: File > Convert Pictures, picture dialog, %s" % PICTURES[CHOSEN])
    empty_status = s.status_colours()
    s.choose_in_dialog("c", "Convert Pictures", os.path.join(folder, PICTURES[CHOSEN]))
    last = IMAGE_TITLE.format(len(PICTURES))
    s.wait_for(lambda: s.title() == last, "the title '%s'" % last)
    for n, want in enumerate(frames, 1):
        path = os.path.join(folder, "%d.frm" % n)
        s.wait_for(lambda path=path, want=want: read_bytes(path) == want,
                   "%d.frm to hold the text of %s" % (n, PICTURES[n - 1]))
    extra = os.path.join(folder, "%d.frm" % (len(frames) + 1))
    if os.path.exists(extra):
        raise Failure("a frame file more than there are pictures: %s" % extra)
    # "Complete." appears in the status bar, which was empty before.
    s.wait_for(lambda: s.status_colours() > empty_status, "text in the status bar after the run")
    print("convert: 1.frm .. %d.frm match glimtrace-cli, title '%s'" % (len(frames), last))


def watch_titles(s, count, timeout):
    """The next count different frame numbers the title shows."""
    seen = []
    deadline = time.monotonic() + timeout
    while len(seen) < count:
        s.alive()
        match = FRAME_TITLE.match(s.title())
        if match and (not seen or seen[-1] != int(match.group(1))):
            seen.append(int(match.group(1)))
        if time.monotonic() > deadline:
            raise Failure("the title showed only frames %s in %.0f s" % (seen, timeout))
        time.sleep(POLL)
    return seen


def title_changes(s, within):
    first = s.title()
    deadline = time.monotonic() + within
    while time.monotonic() < deadline:
        s.alive()
        if s.title() != first:
            return True
        time.sleep(POLL)
    return False


def check_playback(s, folder):
    count = len(PICTURES)
    # The slider has the keyboard focus at start: End sets one second a frame.
    s.focus_main()
    s.key("End")
    print("play: File > Open Frame, dialog, %d.frm" % (CHOSEN + 1))
    s.choose_in_dialog("o", "Open Frame", os.path.join(folder, "%d.frm" % (CHOSEN + 1)))
    # Playback starts at frame 1 whatever file was chosen, and loops.
    seen = watch_titles(s, count + 2, (count + 2) * SLOW_INTERVAL + STEP_TIMEOUT)
    want = [n % count + 1 for n in range(count + 2)]
    if seen != want:
        raise Failure("frames shown in the title: %s, expected %s" % (seen, want))
    print("play: title showed frames %s" % seen)


def check_context_menu(s):
    s.focus_main()
    s.key("Home")  # the fastest speed: the title changes all the time
    if not title_changes(s, STEP_TIMEOUT):
        raise Failure("the title stopped changing at the fastest speed")
    before = s.visible_windows()
    s.xdo("mousemove", "--window", s.window, *map(str, LABEL_POINT))
    s.xdo("click", "3")
    menu = s.new_window(before, "the context menu after a right click on the frame")
    print("context menu: opened by a right click on the frame")
    s.key("s")  # Start / Stop
    s.gone(menu, "the context menu to close after 's'")
    if title_changes(s, QUIET):
        raise Failure("Start / Stop from the context menu did not stop playback")
    print("context menu: 's' (Start / Stop) stopped playback at '%s'" % s.title())
    before = s.visible_windows()
    s.xdo("click", "3")
    menu = s.new_window(before, "the context menu on a second right click")
    s.key("s")
    s.gone(menu, "the context menu to close after 's'")
    if not title_changes(s, STEP_TIMEOUT):
        raise Failure("Start / Stop from the context menu did not start playback again")
    print("context menu: 's' again started playback")
    # Beside the frame display no menu of the program's opens.
    x, y, w, h = s.geometry()
    before = s.visible_windows()
    s.xdo("mousemove", "--window", s.window, str(w // 2), str(h - STATUS_AREA[1] + 4))
    s.xdo("click", "3")
    time.sleep(QUIET)
    opened = s.visible_windows() - before
    if opened:
        s.key("Escape")
        raise Failure("a right click on the status bar opened a window")
    print("context menu: none on the status bar")


def check_zoom(s):
    """Ctrl + wheel up shows each pixel of the face as 2 x 2, Ctrl + wheel
    down twice fits the whole frame into the window, Ctrl + 0 gives the
    actual size back pixel for pixel; the number pad's Ctrl + plus and minus
    step as well. Each look is a screenshot of the window."""
    folder = os.path.join(s.work, "zoom")
    os.makedirs(folder)
    with open(os.path.join(folder, "1.frm"), "wb") as f:
        f.write(zoom_frame())
    s.choose_in_dialog("o", "Open Frame", os.path.join(folder, "1.frm"))
    # Played at the fastest speed, one frame keeps the title as it is.
    s.wait_for(lambda: s.title() == MAIN_TITLE + " - Frame : 1" and not title_changes(s, QUIET),
               "the one-frame sequence to play")

    img, (left, top) = s.wait_for(lambda: zoom_look(s), "the zoom's frame, its top-left full block, on screen")
    # The borders run to the window's edge: the frame does not fit at 1x.
    seen_w, seen_h = img.run(left, top + 1, 1, 0), img.run(left + 1, top, 0, 1)
    if seen_w >= ZOOM_COLUMNS * CELL_WIDTH or seen_h >= ZOOM_ROWS * CELL_HEIGHT:
        raise Failure("the %d x %d frame fits the window at 1x (%d x %d shown); it must not, for the fitted view"
                      % (ZOOM_COLUMNS * CELL_WIDTH, ZOOM_ROWS * CELL_HEIGHT, seen_w, seen_h))
    print("zoom: at 1x the frame's corner is at %d, %d; %d x %d of it in view" % (left, top, seen_w, seen_h))

    # The pointer over the display's corner, above the frame's by the blank
    # lead line: the wheel zooms around the pointer, so that corner stays
    # where it is. Ctrl is held by the server while the wheel turns.
    s.xdo("mousemove", "--window", s.window, str(left), str(top - CELL_HEIGHT))
    s.xdo("keydown", "ctrl", "click", "4", "keyup", "ctrl")
    area, doubled = s.wait_for(lambda: doubled_view(s.window_image(), img, left, top, seen_w, seen_h),
                               "Ctrl + wheel up to show the frame at 2x, each pixel of the 1x view as 2 x 2"
                               " (the built-in face, which scripts/setup.sh installs, draws pixel for pixel)")
    print("zoom: Ctrl + wheel up shows every pixel of the 1x view as 2 x 2, from the display's corner %d, %d"
          % area[:2])

    s.xdo("keydown", "ctrl", "click", "5", "click", "5", "keyup", "ctrl")
    fitted = s.wait_for(lambda: fitted_size(s.window_image(), left, area[1]), "Ctrl + wheel down twice to fit"
                        " the whole frame, all four borders, into the window")
    print("zoom: Ctrl + wheel down twice fits the whole frame, %d x %d, into the window" % fitted)

    shown_1x = img.region(*area)
    for keys, look, what in (("ctrl+0", shown_1x, "Ctrl + 0 to show the frame at 1x as before"),
                             ("ctrl+KP_Add", doubled, "Ctrl + keypad plus to show it at 2x as before"),
                             ("ctrl+KP_Subtract", shown_1x, "Ctrl + keypad minus to show it at 1x as before")):
        s.focus_main()
        s.key(keys)
        s.wait_for(lambda look=look: s.window_image().region(*area) == look, what)
    print("zoom: Ctrl + 0 gives back the 1x view pixel for pixel; Ctrl + keypad plus and minus step it")


def zoom_look(s):
    """The window image and the frame's top-left corner, once it shows."""
    img = s.window_image()
    corner = img.first_block()
    if corner is None:
        return None
    left, top = corner
    # The zoom's frame, not one of the ball: a top border and a left border
    # beyond any picture's run of blocks, and no ink inside them.
    if img.run(left, top + 1, 1, 0) < 4 * CELL_WIDTH or img.run(left + 1, top, 0, 1) < 4 * CELL_HEIGHT:
        return None
    if img.dark(left + CELL_WIDTH + 1, top + CELL_HEIGHT + 1):
        return None
    return img, corner


def doubled_view(img, one, left, top, width, height):
    """Whether img shows the 1x view one, whose frame corner is at left, top
    and of which width x height is in view, with every pixel doubled. The
    display's own corner lies above the frame's by its blank lead line; as
    that line doubles too, the frame's corner moves away from it by as much
    as it lay from it. Returns the area compared and its pixels, or None."""
    corner = img.first_block()
    if corner is None:
        return None
    x0, y0 = 2 * left - corner[0], 2 * top - corner[1]
    if not (0 <= x0 <= left and 0 <= y0 <= top):
        return None
    area = (x0, y0, left + width - x0, top + height - y0)
    want = b"".join(one.pixel(x0 + (x - x0) // 2, y0 + (y - y0) // 2)
                    for y in range(y0, y0 + area[3]) for x in range(x0, x0 + area[2]))
    shown = img.region(*area)
    return (area, shown) if shown == want else None


def fitted_size(img, left, display_top):
    """The frame's size when all four borders are in view, in the frame's
    proportions and smaller than at 1x; None otherwise. The left border
    stays at left; the top one lies below the display's top."""
    top = next((y for y in range(display_top, img.height) if img.dark(left + 1, y)), None)
    if top is None:
        return None
    width, height = img.run(left, top + 2, 1, 0), img.run(left + 2, top, 0, 1)
    if not (CELL_WIDTH < width < ZOOM_COLUMNS * CELL_WIDTH and CELL_HEIGHT < height < ZOOM_ROWS * CELL_HEIGHT):
        return None
    aspect = ZOOM_COLUMNS * CELL_WIDTH / (ZOOM_ROWS * CELL_HEIGHT)
    if abs(width / height - aspect) > 0.05 * aspect:
        return None
    # Smooth scaling may lighten the last pixel of a border.
    right, bottom = left + width - 3, top + height - 3
    if img.run(right, top, 0, 1) < height - 1 or img.run(left, bottom, 1, 0) < width - 1:
        return None
    return width, height


def check_loops_over(s, count):
    """The title walks the sequence's frames in order, looping."""
    s.focus_main()
    s.key("End")  # one frame a second: no number is missed
    seen = watch_titles(s, count + 1, (count + 1) * SLOW_INTERVAL + STEP_TIMEOUT)
    want = [(seen[0] + n - 1) % count + 1 for n in range(count + 1)]
    if seen != want:
        raise Failure("frames shown in the title: %s, expected %s" % (seen, want))
    return seen


def check_start_path(s, folder):
    """glimtrace PATH plays PATH's sequence; a missing PATH changes nothing."""
    odd = os.path.join(s.work, ODD_FOLDER)
    os.makedirs(odd)
    count = len(PICTURES)
    for n in range(1, count + 1):
        shutil.copy(os.path.join(folder, "%d.frm" % n), odd)
    s.launch(os.path.join(odd, "%d.frm" % (CHOSEN + 1)))
    seen = check_loops_over(s, count)
    print("start path: 'glimtrace .../%s/%d.frm' played frames %s" % (ODD_FOLDER, CHOSEN + 1, seen))
    s.prog.terminate()
    wait_for_normal_end(s, "SIGTERM")

    s.launch(os.path.join(s.work, "no such folder", "1.frm"))
    if title_changes(s, QUIET) or s.title() != MAIN_TITLE:
        raise Failure("started with a missing path, the title became '%s'" % s.title())
    s.prog.terminate()
    wait_for_normal_end(s, "SIGTERM after a start with a missing path")
    print("start path: a missing path left the window as at a plain start")


def drag_onto_window(s, source):
    """Presses on the drag source, carries the pointer onto the frame
    display of the main window in small steps, and lets go there."""
    s.xdo("windowmove", "--sync", source, "0", "0")
    s.xdo("mousemove", "--sync", "--window", source, "60", "60")
    s.xdo("mousedown", "1")
    x, y, _, _ = s.geometry()
    tx, ty = x + LABEL_POINT[0], y + LABEL_POINT[1]
    for step in range(1, DRAG_STEPS + 1):
        s.xdo("mousemove", str(60 + (tx - 60) * step // DRAG_STEPS), str(60 + (ty - 60) * step // DRAG_STEPS))
        time.sleep(0.05)
    s.xdo("mouseup", "1")


def drop_file(s, drag_source, path, after_drop):
    """Drags path from the drag source onto the window, runs after_drop
    and checks that the window took the file as a copy."""
    helper = subprocess.Popen([drag_source, path], env=s.env,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        source = s.wait_for(lambda: s.find(DRAG_TITLE), "the drag source window")
        drag_onto_window(s, source)
        result = after_drop()
        helper.terminate()
        taken = helper.communicate(timeout=STEP_TIMEOUT)[0].split()
        if taken != ["copy"]:
            raise Failure("the drag source reports the drop of %s as %s, expected a copy"
                          % (os.path.basename(path), taken))
    finally:
        if helper.poll() is None:
            helper.kill()
            helper.wait()
    return result


def make_gif(cli, work):
    """A small animated GIF made by ffmpeg, and the text each of its frames
    must give: ffmpeg's BMP extraction of it through glimtrace-cli."""
    gif = os.path.join(work, "moving.gif")
    extracted = os.path.join(work, "moving-bmp")
    os.makedirs(extracted)
    for args in (["-f", "lavfi", "-i", "testsrc=size=64x48:rate=2", "-frames:v", str(GIF_FRAMES), gif],
                 ["-i", gif, "-fps_mode", "passthrough", "-pix_fmt", "bgr24", os.path.join(extracted, "%d.bmp")]):
        run = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", *args], capture_output=True, timeout=60)
        if run.returncode != 0:
            raise Failure("ffmpeg failed: %s" % run.stderr.decode(errors="replace"))
    return gif, [stdout_text(cli, os.path.join(extracted, "%d.bmp" % n)) for n in range(1, GIF_FRAMES + 1)]


def check_drop(s, folder, drag_source, cli):
    """A frame file dropped on the window plays its sequence, taken as a
    copy; an animated GIF dropped next is converted beside itself, and its
    frames play."""
    s.launch()

    def plays_sequence():
        s.wait_for(lambda: FRAME_TITLE.match(s.title()), "a frame in the title after the drop")
        return check_loops_over(s, len(PICTURES))
    seen = drop_file(s, drag_source, os.path.join(folder, "%d.frm" % (CHOSEN + 1)), plays_sequence)
    print("drop: %d.frm dropped on the window played frames %s, taken as a copy" % (CHOSEN + 1, seen))

    gif, frames = make_gif(cli, s.work)
    out = os.path.join(s.work, "moving")

    def converts_then_plays():
        last = IMAGE_TITLE.format(GIF_FRAMES)
        s.wait_for(lambda: s.title() == last, "the title '%s'" % last)
        s.wait_for(lambda: FRAME_TITLE.match(s.title()), "a frame in the title after the conversion")
        return check_loops_over(s, GIF_FRAMES)
    seen = drop_file(s, drag_source, gif, converts_then_plays)
    for n, want in enumerate(frames, 1):
        if read_bytes(os.path.join(out, "%d.frm" % n)) != want:
            raise Failure("moving/%d.frm does not hold the text of the GIF's frame %d" % (n, n))
    if os.path.exists(os.path.join(out, "%d.frm" % (GIF_FRAMES + 1))):
        raise Failure("more frame files than the GIF has frames")
    print("drop: moving.gif became moving/1.frm .. %d.frm as glimtrace-cli converts ffmpeg's frames, "
          "then played frames %s" % (GIF_FRAMES, seen))
    s.prog.terminate()
    wait_for_normal_end(s, "SIGTERM after the drops")


def wait_for_normal_end(s, after):
    """The program ends by itself with status 0 after the given step."""
    try:
        status = s.prog.wait(timeout=STEP_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("%s did not end the program" % after) from None
    if status != 0:
        raise Failure("the program ended with status %d after %s" % (status, after))


def check_exit(s):
    """File > Exit while the sequence plays ends the program at once."""
    s.open_file_menu()
    s.key("e")
    wait_for_normal_end(s, "File > Exit ('e')")
    print("exit: File > Exit ended the program")


def check_terminate(s):
    """SIGTERM is a quit request: the window closes and the program ends
    normally, as after File > Exit, rather than being killed."""
    s.launch()
    s.prog.terminate()
    wait_for_normal_end(s, "SIGTERM")
    print("terminate: SIGTERM closed the window and ended the program")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True, help="the built glimtrace program")
    parser.add_argument("--cli", required=True, help="the built glimtrace-cli program")
    parser.add_argument("--drag-source", required=True, help="the built glim_drag_source helper")
    parser.add_argument("--artifacts", required=True, help="folder for screenshots of failures")
    args = parser.parse_args()
    app, cli = os.path.abspath(args.app), os.path.abspath(args.cli)
    drag_source = os.path.abspath(args.drag_source)
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print("skipped: %s not installed (scripts/setup.sh installs them)" % ", ".join(missing))
        return SKIP

    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="glim-e2e-") as work:
        folder = os.path.join(work, "pictures")
        os.makedirs(folder)
        draw_pictures(folder)
        frames = expected_frames(cli, folder)
        artifacts = os.path.abspath(args.artifacts)
        stale = os.path.join(artifacts, FAILURE_SHOT)
        if os.path.exists(stale):
            os.remove(stale)  # a picture of an earlier failure would mislead
        session = Session(app, artifacts, work)
        try:
            session.start()
            if session.title() != MAIN_TITLE:
                raise Failure("start title '%s'" % session.title())
            check_conversion(session, folder, frames)
            check_playback(session, folder)
            check_context_menu(session)
            check_zoom(session)
            check_exit(session)
            check_terminate(session)
            check_start_path(session, folder)
            check_drop(session, folder, drag_source, cli)
        except (Failure, OSError, subprocess.SubprocessError) as failure:
            shot = session.screenshot(FAILURE_SHOT) if session.env else None
            print("FAILED: %s" % failure)
            if shot:
                print("screenshot: %s" % shot)
            return 1
        finally:
            session.stop()
    print("passed in %.1f s" % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
