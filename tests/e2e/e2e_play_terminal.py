#!/usr/bin/env python3
"""End-to-end test of `glimtrace-cli play` in a real terminal: tmux.

The player runs in a tmux pane of 80 x 24 and then of 200 x 60 cells, on a
tmux server of its own (a private socket, killed at the end), and is driven
with tmux send-keys as a user types: the status line, pause, stepping both
ways, Home (also as the raw bytes ESC O H), the speed keys, Shift + arrows
and the page keys, the key help, a resize of the window, and q. Every cell
of the screen is checked against the frame as it should show: each cell of
the test frames names its own frame, row and column, so a screen tells
which frame and which part of it is shown, and it must then equal that part
exactly. A frame smaller than the screen must show centred. After q the
terminal must be as before: `stty -g` the same, the cursor visible, the
alternate screen left.

Colours are read from `tmux capture-pane -e`: every glyph of the frame must
be black ink on white paper, from the 256-colour palette or in 24 bits as
COLORTERM asks, and with --terminal-colours no colour may be set at all.
After q, Ctrl-C and SIGTERM the shell's next line must show in the
terminal's own colours, no colour left set.

Waits poll the screen until the expected content shows or a generous
timeout passes, so a loaded machine slows the test but does not fail it.
Exit status: 0 passed, 1 failed, 77 skipped (tmux is missing).
"""
import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
TIMEOUT = 20.0   # seconds any one expected screen may take
POLL = 0.05      # seconds between two looks at the screen
QUIET = 1.0      # seconds during which a paused player must not move on
INTERVAL = 200   # milliseconds per frame while the test plays
FRAMES = 12
TOKEN = "F{:02d}R{:03d}C{:03d} "  # 12 cells: frame, row and column of its first cell
TOKEN_CELLS = 12
BIG_ROWS, BIG_COLUMNS = 100, 360  # larger than both screens
TOKEN_RE = re.compile(r"F(\d\d)R(\d\d\d)C(\d\d\d) ")
SMALL = ["+------+", "| tiny |", "+------+"]
SIZES = [(80, 24), (200, 60)]
RESIZED = (100, 30)
SGR_RE = re.compile(r"\x1b\[([0-9;]*)m")
AFTER = "after-play"
# Black ink on white paper, as tmux keeps them: the palette's entries 16 and
# 231, or 24 bits.
INK = {"palette": ("palette", 16), "rgb": ("rgb", 0, 0, 0)}
PAPER = {"palette": ("palette", 231), "rgb": ("rgb", 255, 255, 255)}
# (COLORTERM or None, extra option, how playback is stopped, colours wanted)
COLOUR_RUNS = [
    (None, "", "q", "palette"),
    ("truecolor", "", "C-c", "rgb"),
    ("24bit", "", "SIGTERM", "rgb"),
    ("truecolor", "--terminal-colours", "q", None),
]


class Failure(Exception):
    pass


def big_frame(n):
    return "\r\n".join("".join(TOKEN.format(n, r, c) for c in range(0, BIG_COLUMNS, TOKEN_CELLS))
                       for r in range(BIG_ROWS))


def shown_lines(n):
    """The frame's lines as the player shows them: from its first line of
    art, without the empty line of the break the reader puts first."""
    return big_frame(n).split("\r\n")


class Pane:
    started = 0

    def __init__(self, socket, columns, rows, command):
        # A server of its own each time: a new one on the socket of one just
        # killed may find it still going away.
        Pane.started += 1
        self.socket = "{}-{}".format(socket, Pane.started)
        self.columns, self.rows = columns, rows
        self.tmux("new-session", "-d", "-x", str(columns), "-y", str(rows), command)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket, *args], check=True,
                              capture_output=True, text=True).stdout

    def kill(self):
        """Ends the server, if it has not ended with its last pane."""
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)

    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def raw(self, *hex_bytes):
        self.tmux("send-keys", "-H", *hex_bytes)

    def screen(self):
        lines = self.tmux("capture-pane", "-p").split("\n")[: self.rows]
        return [line.rstrip() for line in lines] + [""] * (self.rows - len(lines))

    def flag(self, name):
        return self.tmux("display-message", "-p", "#{" + name + "}").strip()

    def resize(self, columns, rows):
        self.tmux("resize-window", "-x", str(columns), "-y", str(rows))
        self.columns, self.rows = columns, rows

    def wait(self, what, test):
        """Polls the screen until test(screen) gives a true value; returns it."""
        end = time.monotonic() + TIMEOUT
        while True:
            screen = self.screen()
            found = test(screen)
            if found:
                return found
            if time.monotonic() > end:
                raise Failure("{} did not show within {} s; the screen:\n{}".format(
                    what, TIMEOUT, "\n".join(screen)))
            time.sleep(POLL)


def status_of(screen):
    match = re.match(r"frame (\d+) of (\d+) \| (\d+) ms \| (paused|playing)", screen[-1])
    return match and {"frame": int(match.group(1)), "interval": int(match.group(3)),
                      "paused": match.group(4) == "paused", "line": screen[-1]}


def place_of(screen, view_rows):
    """(frame, first column, first row) of the big frame's part on screen,
    when the screen shows exactly that part; None otherwise."""
    for screen_row in range(view_rows):
        match = TOKEN_RE.search(screen[screen_row])
        if match:
            frame = int(match.group(1))
            column = int(match.group(3)) - match.start()
            row = int(match.group(2)) - screen_row
            break
    else:
        return None
    return frame, column, row, shown_lines(frame)


def expect_part(pane, view_rows):
    """Waits until the screen shows one exact part of one frame; returns
    (frame, first column, first row)."""
    def exact(screen):
        place = place_of(screen, view_rows)
        if not place:
            return None
        frame, column, row, lines = place
        for r in range(view_rows):
            line = lines[row + r] if 0 <= row + r < len(lines) else ""
            if screen[r] != line[column: column + pane.columns].rstrip():
                return None
        return frame, column, row
    return pane.wait("an exact part of a frame", exact)


def check(condition, message):
    if not condition:
        raise Failure(message)


def run_size(socket, cli, folders, columns, rows, tmp):
    before, after = os.path.join(tmp, "stty-before"), os.path.join(tmp, "stty-after")
    for name in (before, after):
        if os.path.exists(name):
            os.remove(name)
    play = "{} play --interval {} {}".format(shlex.quote(cli), INTERVAL, shlex.quote(folders["big"]))
    command = "sh -c {}".format(shlex.quote(
        "stty -g > {0}; {1}; stty -g > {2}; exec sleep 600".format(shlex.quote(before), play, shlex.quote(after))))
    pane = Pane(socket, columns, rows, command)
    try:
        # Starts at the centre of the frame.
        frame, column, row = expect_part(pane, rows)
        check((column, row) == ((BIG_COLUMNS - columns) // 2, (BIG_ROWS - rows) // 2),
              "starts at the centre, not at column {} row {}".format(column, row))

        # The status line: frame, interval, state and the part shown.
        pane.keys("i")
        status = pane.wait("the status line", status_of)
        view = rows - 1
        check(status["interval"] == INTERVAL and not status["paused"], status["line"])

        # Pause: the frame stays.
        pane.keys("Space")
        status = pane.wait("paused", lambda s: (status_of(s) or {}).get("paused") and status_of(s))
        paused_at = status["frame"]
        time.sleep(QUIET)
        frame, column, row = expect_part(pane, view)
        check(frame == paused_at and status_of(pane.screen())["frame"] == paused_at,
              "a paused player moved on from frame {} to {}".format(paused_at, frame))
        expected_status = "frame {} of {} | {} ms | paused | columns {}-{} of {}, rows {}-{} of {}".format(
            paused_at, FRAMES, INTERVAL, column + 1, column + columns, BIG_COLUMNS, row + 1, row + view, BIG_ROWS)
        check(pane.screen()[-1] == expected_status, "status line {!r}, wanted {!r}".format(
            pane.screen()[-1], expected_status))

        # Stepping: on, back, back over frame 1, and Home in two encodings.
        def shows(n):
            return lambda s: (place_of(s, view) or (0,))[0] == n and (status_of(s) or {}).get("frame") == n
        pane.keys("Right")
        pane.wait("frame {} after a step on".format(paused_at % FRAMES + 1), shows(paused_at % FRAMES + 1))
        pane.keys("Left", "Left")
        back = (paused_at - 2) % FRAMES + 1
        pane.wait("frame {} after two steps back".format(back), shows(back))
        pane.keys("Home")
        pane.wait("frame 1 after Home", shows(1))
        pane.keys("Left")
        pane.wait("the last frame after a step back from frame 1", shows(FRAMES))
        pane.raw("1b", "4f", "48")  # Home as ESC O H
        pane.wait("frame 1 after ESC O H", shows(1))

        # Speed: halve, double twice, and = as +.
        for key, interval in (("+", INTERVAL // 2), ("-", INTERVAL), ("-", INTERVAL * 2), ("=", INTERVAL)):
            pane.keys(key)
            pane.wait("{} ms after {}".format(interval, key),
                      lambda s, i=interval: (status_of(s) or {}).get("interval") == i)

        # Panning: a quarter screen across, a screen up, a quarter down, then
        # far right to the frame's edge.
        start = expect_part(pane, view)
        pane.keys("S-Right")
        pane.wait("the window a quarter screen right",
                  lambda s: (place_of(s, view) or (0, 0))[1] == start[1] + columns // 4)
        pane.keys("PPage")
        up = max(0, start[2] - view)
        pane.wait("the window a screen up", lambda s: (place_of(s, view) or (0, 0, 0))[2] == up)
        pane.keys("S-Down")
        pane.wait("the window a quarter screen down",
                  lambda s: (place_of(s, view) or (0, 0, 0))[2] == up + view // 4)
        for _ in range(BIG_COLUMNS // (columns // 4) + 1):
            pane.keys("S-Right")
        right = BIG_COLUMNS - columns
        pane.wait("the window at the right edge", lambda s: (place_of(s, view) or (0, 0))[1] == right)
        frame, column, row = expect_part(pane, view)
        check(column == right, "exact screen at the right edge")

        # The key help, closed by any key.
        pane.keys("?")
        pane.wait("the key help", lambda s: any("Shift+arrows" in line for line in s))
        pane.keys("x")
        expect_part(pane, view)

        # A resize redraws at once, paused as the player is, so no tick would
        # draw for it: the window keeps its place, clamped.
        pane.resize(*RESIZED)
        resized_view = RESIZED[1] - 1
        frame, column, row = expect_part(pane, resized_view)
        check(column == min(right, BIG_COLUMNS - RESIZED[0]),
              "after the resize the window keeps its column {}, clamped to the frame: {}".format(right, column))
        pane.wait("the status line on the new last row", status_of)

        # q gives the terminal back.
        pane.keys("q")
        end = time.monotonic() + TIMEOUT
        while not (os.path.exists(after) and os.path.getsize(after) > 0):
            if time.monotonic() > end:
                raise Failure("the player did not end on q")
            time.sleep(POLL)
        with open(before) as b, open(after) as a:
            check(b.read() == a.read(), "stty -g differs after q")
        check(pane.flag("alternate_on") == "0", "the alternate screen was left")
        check(pane.flag("cursor_flag") == "1", "the cursor is visible again")
    finally:
        pane.kill()


def apply_sgr(params, pen):
    """The pen (ink, paper) after one SGR sequence, as tmux writes them."""
    codes = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    ink, paper = pen
    i = 0
    while i < len(codes):
        code = codes[i]
        if code == 0:
            ink, paper = ("default",), ("default",)
        elif code in (38, 48):
            if codes[i + 1] == 5:
                colour, i = ("palette", codes[i + 2]), i + 2
            else:
                colour, i = ("rgb", *codes[i + 2: i + 5]), i + 4
            ink, paper = (colour, paper) if code == 38 else (ink, colour)
        elif code == 39:
            ink = ("default",)
        elif code == 49:
            paper = ("default",)
        elif 30 <= code <= 37 or 90 <= code <= 97:
            ink = ("palette", code - 30 if code < 90 else code - 90 + 8)
        elif 40 <= code <= 47 or 100 <= code <= 107:
            paper = ("palette", code - 40 if code < 100 else code - 100 + 8)
        i += 1
    return ink, paper


def glyph_colours(pane):
    """(glyph, ink, paper) of every cell of the screen that shows a glyph,
    from capture-pane -e, whose colours run on from line to line."""
    pen = (("default",), ("default",))
    cells = []
    for line in pane.tmux("capture-pane", "-e", "-p").split("\n")[: pane.rows]:
        at = 0
        for match in SGR_RE.finditer(line):
            cells += [(ch, *pen) for ch in line[at: match.start()] if ch != " "]
            pen = apply_sgr(match.group(1), pen)
            at = match.end()
        cells += [(ch, *pen) for ch in line[at:] if ch != " "]
    return cells


def run_colours(socket, cli, folders, tmp, colorterm, option, stop, colours):
    """Plays the small frame with COLORTERM and option, checks the colours of
    its glyphs, stops it, and checks the shell's next line is in the
    terminal's own colours."""
    pid_file = os.path.join(tmp, "player.pid")
    environment = "COLORTERM={}".format(shlex.quote(colorterm)) if colorterm else "unset COLORTERM;"
    player = "echo $$ > {}; {} exec {} play {} {}".format(
        shlex.quote(pid_file), environment, shlex.quote(cli), option, shlex.quote(folders["small"]))
    # The shell outlives Ctrl-C, as an interactive one does.
    command = "sh -c {}".format(shlex.quote(
        "trap : INT; sh -c {}; echo {}; exec sleep 600".format(shlex.quote(player), AFTER)))
    pane = Pane(socket, 80, 24, command)
    try:
        pane.wait("the small frame", lambda s: any(SMALL[1] in line for line in s))
        raw = pane.tmux("capture-pane", "-e", "-p")
        if colours is None:
            check(SGR_RE.search(raw) is None, "--terminal-colours set a colour: {!r}".format(raw))
        else:
            cells = glyph_colours(pane)
            check(len(cells) == sum(len(line.replace(" ", "")) for line in SMALL), "the glyphs: {}".format(cells))
            wrong = [c for c in cells if c[1:] != (INK[colours], PAPER[colours])]
            check(not wrong, "glyphs not black on white ({}): {}".format(colours, wrong[:3]))
        if stop == "SIGTERM":
            with open(pid_file) as f:
                os.kill(int(f.read()), 15)
        else:
            pane.keys(stop)
        pane.wait("the shell's next line", lambda s: AFTER in s)
        shown = pane.tmux("capture-pane", "-e", "-p")
        check(SGR_RE.search(shown) is None, "after {} a colour is left set: {!r}".format(stop, shown))
    finally:
        pane.kill()


def run_small(socket, cli, folders, columns, rows):
    pane = Pane(socket, columns, rows, "{} play {}".format(shlex.quote(cli), shlex.quote(folders["small"])))
    try:
        lines = SMALL
        top = (rows - len(lines)) // 2
        left = (columns - len(SMALL[0])) // 2

        def centred(screen):
            wanted = [""] * rows
            for i, line in enumerate(lines):
                wanted[top + i] = (" " * left + line).rstrip()
            return screen == wanted
        pane.wait("the small frame centred", centred)
        pane.keys("q")
    finally:
        pane.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    args = parser.parse_args()
    if shutil.which("tmux") is None:
        print("tmux is not installed; skipped")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="glim-e2e-play-") as tmp:
        folders = {"big": os.path.join(tmp, "big"), "small": os.path.join(tmp, "small")}
        for folder in folders.values():
            os.mkdir(folder)
        for n in range(1, FRAMES + 1):
            with open(os.path.join(folders["big"], "{}.frm".format(n)), "w") as f:
                f.write(big_frame(n))
        with open(os.path.join(folders["small"], "1.frm"), "w") as f:
            # As the converter writes frames: a line break first.
            f.write("\r\n" + "\r\n".join(SMALL))
        socket = os.path.join(tmp, "tmux.socket")
        try:
            for columns, rows in SIZES:
                print("{} x {}".format(columns, rows), flush=True)
                run_size(socket, os.path.abspath(args.cli), folders, columns, rows, tmp)
                run_small(socket, os.path.abspath(args.cli), folders, columns, rows)
            for colorterm, option, stop, colours in COLOUR_RUNS:
                print("colours: COLORTERM={} {} stopped by {}".format(colorterm, option, stop), flush=True)
                run_colours(socket, os.path.abspath(args.cli), folders, tmp, colorterm, option, stop, colours)
        except Failure as error:
            print("FAILED: {}".format(error), file=sys.stderr)
            return 1
        except subprocess.CalledProcessError as error:
            print("FAILED: {}: {}".format(error, error.stderr), file=sys.stderr)
            return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
