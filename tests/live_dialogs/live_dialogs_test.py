#!/usr/bin/env python3
"""The plug-in's dialogs as real windows: minihost.exe under Wine on a virtual
display of our own builds them with the system's dialog manager from
vantrel.dll's resources, and xdotool types and clicks in them as a person
would. Each run is compared with a headless run of the same program given the
same input, and with the golden Go run.

    live_dialogs_test.py --windows-build=build-win [unittest arguments]

Screenshots of the three dialogs go to BUILD/screenshots/. Exits 77 when Wine,
Xvfb, xdotool or ImageMagick is missing."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
import script_tests  # noqa: E402
import virtual_display  # noqa: E402

RESOURCE_SCRIPT = os.path.join(SOURCE, "plugin", "resources", "vantrel.rc")
GOLDEN_RUNS = os.path.join(SOURCE, "tests", "golden", "golden_runs.inc")
PARAMETERS, ABOUT, ERROR = 16100, 16050, 16051
ANGLE_X, ANGLE_Y, ANGLE_Z, PERSPECTIVE, PREVIEW_ITEM = 3, 5, 6, 9, 1002
OK, CANCEL, PREVIEW = 1, 2, 1000
WAIT = 30  # seconds for anything on the screen

BUILD = None


def dialog_units():
    """Every dialog's size and items' places in dialog units, from the resource script."""
    dialogs = {}
    ids = {"kAboutDialogId": ABOUT, "kErrorDialogId": ERROR, "kParametersDialogId": PARAMETERS}
    current = None
    with open(RESOURCE_SCRIPT, encoding="latin-1") as script:
        for line in script:
            head = re.match(r"(\w+) DIALOG \d+, \d+, (\d+), (\d+)", line)
            if head:
                current = {"size": (int(head.group(2)), int(head.group(3))), "items": []}
                dialogs[ids[head.group(1)]] = current
                continue
            control = re.match(r'\s*CONTROL ".*", (\d+), "\w+", 0x[0-9A-Fa-f]+, (\d+), (\d+), (\d+), (\d+)', line)
            if control and current is not None:
                current["items"].append(tuple(int(v) for v in control.groups()))
    return dialogs


def golden_square():
    """The golden Go run of the square at 30, 20, 10 with perspective 5: each point's six words."""
    with open(GOLDEN_RUNS) as golden:
        text = golden.read()
    run = text[text.index('{"square", "30,20,10 p5"'):]
    after = run[run.index("/*segments:"):]
    words = re.findall(r"\{(0x[0-9A-F]{8}(?:, 0x[0-9A-F]{8}){6})\}", after)[:4]
    return [w.split(", ")[:6] for w in words]


def mul_div(value, numerator, denominator):
    """Windows' MulDiv: rounded to the nearest, halves away from zero."""
    return (value * numerator + denominator // 2) // denominator


class Output:
    """What minihost.exe printed, read as it comes."""

    def __init__(self, stream):
        self.lines = []
        self.condition = threading.Condition()
        self.done = False
        self.reader = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.reader.start()

    def _read(self, stream):
        for line in stream:
            with self.condition:
                self.lines.append(line.rstrip("\n"))
                self.condition.notify_all()
        with self.condition:
            self.done = True
            self.condition.notify_all()

    def wait_for(self, predicate, what):
        deadline = time.monotonic() + WAIT
        with self.condition:
            while True:
                found = predicate(self.lines)
                if found is not None:
                    return found
                if self.done or time.monotonic() > deadline:
                    raise AssertionError("minihost.exe never showed %s; it printed:\n%s" % (what, "\n".join(self.lines)))
                self.condition.wait(timeout=0.2)


def parse(lines):
    """Layouts, drawings, texts and results of one run's output."""
    result = {"dialogs": {}, "drawings": [], "texts": {}, "ended": {}, "points": []}
    drawing = None
    for line in lines:
        words = line.split()
        if not words:
            continue
        if words[0] == "dialog":
            current = {"client": tuple(map(int, words[3:7])), "items": []}
            result["dialogs"][int(words[1])] = current
        elif words[0] == "item":
            current["items"].append(tuple(map(int, words[1:6])))
        elif words[0] == "drawing":
            drawing = {"item": int(words[1]), "size": (int(words[2]), int(words[3])), "lines": [], "rects": []}
        elif words[0] in ("line", "rect") and drawing is not None:
            drawing[words[0] + "s"].append(tuple(map(int, words[1:6])))
        elif words[0] == "end" and drawing is not None:
            result["drawings"].append(drawing)
            drawing = None
        elif words[0] == "text":
            result["texts"][int(words[1])] = line.split(" ", 2)[2][1:-1]
        elif words[0] == "ended":
            result["ended"][int(words[1])] = int(words[2])
        elif words[0] in ("parameters", "go", "about"):
            result[words[0]] = words[1]
        elif words[0] == "record":
            result["record"] = line
        elif words[0] == "point":
            result["points"].append(words[2:8])
    return result


class Screen:
    """Xvfb at 1024 x 768 (the headless manager's screen) and a Wine prefix that draws on it."""

    def __init__(self, work):
        self.work = work
        self.xvfb, self.display = virtual_display.start_xvfb(os.path.join(work, "xvfb.log"))
        self.env = dict(os.environ, DISPLAY=self.display, WINEPREFIX=os.path.join(BUILD, "wine-prefix-live"),
                        WINEARCH="win32", WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        for name in ("WAYLAND_DISPLAY",):
            self.env.pop(name, None)
        made = os.path.join(self.env["WINEPREFIX"], ".made")
        if not os.path.exists(made):
            subprocess.run(["wineboot", "--init"], env=self.env, capture_output=True, timeout=300, check=True)
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=300, check=True)
            open(made, "w").close()

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)
        virtual_display.stop_xvfb(self.xvfb)

    def x(self, *command):
        return subprocess.run(command, env=self.env, check=True, capture_output=True, text=True,
                              timeout=WAIT).stdout

    def focus(self, x, y):
        """Gives the keyboard to the window at x, y: with no window manager on
        the display, nothing else does."""
        self.x("xdotool", "mousemove", "--sync", str(x), str(y))
        location = dict(word.split("=") for word in self.x("xdotool", "getmouselocation", "--shell").split())
        self.x("xdotool", "windowfocus", "--sync", location["WINDOW"])

    def click(self, x, y):
        self.x("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def keys(self, *names):
        self.x("xdotool", "key", "--delay", "30", *names)

    def type(self, text):
        self.x("xdotool", "type", "--delay", "30", "--", text)

    def shot(self, path, crop=None):
        command = ["import", "-window", "root"]
        if crop is not None:
            left, top, right, bottom = crop
            command += ["-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage"]
        self.x(*(command + [path]))

    def pixels(self, path):
        """The screenshot's pixels as rows of (r, g, b)."""
        data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        width, height = map(int, subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                                                text=True, check=True).stdout.split())
        return [[tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
                for y in range(height)]


class Session:
    """One minihost.exe run with its dialogs on the screen."""

    def __init__(self, screen, arguments):
        self.screen = screen
        self.process = subprocess.Popen(["wine", os.path.join(BUILD, "minihost.exe")] + arguments, env=screen.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.output = Output(self.process.stdout)

    def ready(self, dialog):
        """Waits for the dialog to be on the screen; returns its face and items in screen pixels."""
        def shown(lines):
            if "ready %d" % dialog not in lines:
                return None
            return parse(lines[:lines.index("ready %d" % dialog)])["dialogs"][dialog]
        layout = self.output.wait_for(shown, "dialog %d" % dialog)
        left, top = layout["client"][:2]
        self.items = {}
        for item_id, l, t, r, b in layout["items"]:
            self.items.setdefault(item_id, (left + l, top + t, left + r, top + b))
        right, bottom = layout["client"][2:]
        self.screen.focus((left + right) // 2, top + 2)
        return layout

    def click(self, item):
        left, top, right, bottom = self.items[item]
        self.screen.click((left + right) // 2, (top + bottom) // 2)

    def type_into(self, item, text):
        self.click(item)
        self.screen.keys("Home", "shift+End")
        self.screen.type(text)

    def drawings(self, count):
        """Waits until the preview has been drawn `count` times; returns the last drawing."""
        def drawn(lines):
            done = [d for d in parse(lines)["drawings"] if d["item"] == PREVIEW_ITEM]
            return done[count - 1] if len(done) >= count else None
        return self.output.wait_for(drawn, "drawing %d of the preview" % count)

    def drawn(self):
        return len([d for d in parse(self.output.lines)["drawings"] if d["item"] == PREVIEW_ITEM])

    def finish(self):
        try:
            self.process.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("minihost.exe did not end:\n" + "\n".join(self.output.lines))
        self.output.reader.join(timeout=WAIT)
        stderr = self.process.stderr.read()
        self._close()
        if self.process.returncode != 0:
            raise AssertionError("minihost.exe failed (%d): %s" % (self.process.returncode, stderr))
        return parse(self.output.lines)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.output.reader.join(timeout=WAIT)
        self._close()

    def _close(self):
        for stream in (self.process.stdout, self.process.stderr):
            if not stream.closed:
                stream.close()


def headless(arguments):
    """The same program with the headless dialog manager, for what a live run must equal."""
    env = dict(os.environ, WINEPREFIX=os.path.join(BUILD, "wine-prefix"), WINEARCH="win32", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=")
    env.pop("DISPLAY", None)
    run = subprocess.run([os.path.join(SOURCE, "tests", "run_under_wine.sh"), env["WINEPREFIX"],
                          os.path.join(BUILD, "minihost.exe"), "--headless"] + arguments,
                         env=env, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise AssertionError("headless run failed: %s" % run.stderr)
    return parse(run.stdout.splitlines())


def typed(values):
    """minihost.exe's headless script for typing `values` ({item: text}) in order."""
    return [argument for item, text in values for argument in ("--type", "%d=%s" % (item, text))]


class LiveDialogsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="vantrel-live-")
        cls.screen = Screen(cls.work)
        cls.shots = os.path.join(BUILD, "screenshots")
        os.makedirs(cls.shots, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.screen.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def session(self, *arguments):
        session = Session(self.screen, list(arguments))
        self.addCleanup(session.kill)
        return session

    def test_typed_angles_then_ok(self):
        """The record after OK is the headless run's for the same typed values,
        and the turned square is the golden one."""
        values = [(ANGLE_X, "30"), (ANGLE_Y, "20"), (ANGLE_Z, "10"), (PERSPECTIVE, "5")]
        session = self.session("dialog")
        session.ready(PARAMETERS)
        for item, text in values:
            session.type_into(item, text)
        session.click(OK)
        live = session.finish()
        want = headless(["dialog"] + typed(values) + ["--press", str(OK)])
        self.assertEqual(live["ended"], {PARAMETERS: OK})
        self.assertEqual(live["parameters"], "0")
        self.assertEqual(live["record"], want["record"])
        self.assertIn("x 30 y 20 z 10 perspective 5 position 336 308 saved 1", live["record"])
        self.assertEqual(live["points"], want["points"])
        self.assertEqual(live["points"], golden_square())
        for item, text in values:
            self.assertEqual(live["texts"][item], text + "\u00b0", "committed with the degree sign")

    def test_preview_draws_where_the_headless_drawer_did(self):
        values = [(ANGLE_X, "30"), (ANGLE_Y, "-45.5"), (ANGLE_Z, "10")]
        session = self.session("dialog")
        layout = session.ready(PARAMETERS)
        session.drawings(1)
        for item, text in values:
            session.type_into(item, text)
        before = session.drawn()
        session.click(PREVIEW)
        drawing = session.drawings(before + 1)
        shot = os.path.join(self.shots, "parameters.png")
        left, top = layout["client"][:2]
        self.screen.shot(shot, layout["client"])
        want = headless(["dialog"] + typed(values) + ["--press", str(PREVIEW), "--press", str(CANCEL)])
        recorded = [d for d in want["drawings"] if d["item"] == PREVIEW_ITEM][-1]
        self.assertEqual((drawing["lines"], drawing["rects"], drawing["size"]),
                         (recorded["lines"], recorded["rects"], recorded["size"]))
        self.assertIn(1, [line[4] for line in recorded["lines"]], "the preview's last edge is red")
        pixels = self.screen.pixels(shot)
        item = session.items[PREVIEW_ITEM]
        origin = (item[0] - left, item[1] - top)
        self.assert_lines_on_screen(pixels, origin, recorded["lines"])
        session.click(CANCEL)
        self.assertEqual(session.finish()["parameters"], "STOP")

    def assert_lines_on_screen(self, pixels, origin, lines):
        """Every pixel of every line is ink, and nearly all of each line's own
        pixels (those no later line crosses) are in its colour."""
        colours = {0: (0, 0, 0), 1: (255, 0, 0)}
        last = {}
        for index, (x1, y1, x2, y2, colour) in enumerate(lines):
            for point in line_points(x1, y1, x2, y2):
                last[point] = index
        for index, (x1, y1, x2, y2, colour) in enumerate(lines):
            own = [p for p in line_points(x1, y1, x2, y2) if last[p] == index]
            near = 0
            for x, y in own:
                # The system's line may step a pixel aside where ours rounds the other way.
                around = [pixels[origin[1] + y + dy][origin[0] + x + dx] for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
                self.assertIn(colours[colour], around, "line %d at %d,%d is not drawn in colour %d" % (
                    index, x, y, colour))
                near += pixels[origin[1] + y][origin[0] + x] == colours[colour]
            self.assertGreaterEqual(near, 0.9 * len(own), "line %d: %d of %d pixels exactly where recorded" % (
                index, near, len(own)))

    def test_cancel_and_escape_restore_the_record(self):
        for ending in ("cancel", "escape"):
            with self.subTest(ending):
                session = self.session("dialog", "--x", "10", "--y", "20", "--z", "30", "--perspective", "7")
                session.ready(PARAMETERS)
                self.assertEqual(parse(session.output.lines)["texts"], {})
                session.type_into(ANGLE_X, "45")
                session.click(PREVIEW)
                session.drawings(2)
                if ending == "cancel":
                    session.click(CANCEL)
                else:
                    session.click(ANGLE_Y)
                    self.screen.keys("Escape")
                live = session.finish()
                self.assertEqual(live["ended"], {PARAMETERS: CANCEL})
                self.assertEqual(live["parameters"], "STOP")
                self.assertIn("x 10 y 20 z 30 perspective 7 position 0 0 saved 0", live["record"])
                self.assertEqual(live["points"], [])

    def test_values_past_their_limits_are_clamped(self):
        cases = [  # item, typed, shown once committed, in the record
            (ANGLE_X, "500", "360\u00b0", "x 360 "),
            (ANGLE_Y, "-720.5", "-360\u00b0", "y -360 "),
            (ANGLE_Z, "12.5\u00b0", "12.5\u00b0", "z 12.5 "),
            (PERSPECTIVE, "150", "100\u00b0", "perspective 100 "),
            (PERSPECTIVE, "-3", "0\u00b0", "perspective 0 "),
        ]
        session = self.session("dialog")
        session.ready(PARAMETERS)
        for item, text, _, _ in cases[:4]:
            session.type_into(item, text)
        session.type_into(ANGLE_X, "500")
        session.click(OK)
        live = session.finish()
        for item, _, shown, recorded in cases[:4]:
            self.assertEqual(live["texts"][item], shown)
            self.assertIn(recorded, live["record"])
        session = self.session("dialog")
        session.ready(PARAMETERS)
        item, text, shown, recorded = cases[4]
        session.type_into(item, text)
        session.click(OK)
        live = session.finish()
        self.assertEqual(live["texts"][item], shown)
        self.assertIn(recorded, live["record"])

    def test_nothing_selected_shows_the_error_report(self):
        session = self.session("dialog", "--empty")
        layout = session.ready(ERROR)
        self.screen.shot(os.path.join(self.shots, "error-report.png"), layout["client"])
        session.click(OK)
        live = session.finish()
        want = headless(["dialog", "--empty"])
        self.assertEqual(live["ended"], {ERROR: OK})
        self.assertEqual(live["texts"], want["texts"])
        self.assertEqual(live["texts"][2], "The selection is not valid for this filter.")
        self.assertNotEqual(live["parameters"], "0")

    def test_about_box_closes_with_ok(self):
        session = self.session("about")
        layout = session.ready(ABOUT)
        self.screen.shot(os.path.join(self.shots, "about-box.png"), layout["client"])
        session.click(OK)
        live = session.finish()
        self.assertEqual(live["ended"], {ABOUT: OK})
        self.assertEqual(live["about"], "0")

    def test_layout_is_the_headless_layout_in_the_systems_dialog_units(self):
        """The face's top-left corner is where the headless manager puts it;
        every rectangle is the template's in dialog units, converted with the
        base units of the font the system really uses (Wine's stand-in for MS
        Sans Serif 8 is wider than ours, 7 against 6 pixels per 4 units, and
        Windows rounds where we cut)."""
        units = dialog_units()
        runs = {PARAMETERS: ["dialog"], ERROR: ["dialog", "--empty"], ABOUT: ["about"]}
        for dialog, arguments in runs.items():
            with self.subTest(dialog=dialog):
                session = self.session(*arguments)
                live = session.ready(dialog)
                session.click(OK)
                session.finish()
                want = headless(arguments)["dialogs"][dialog]
                width, height = units[dialog]["size"]
                self.assertEqual(live["client"][:2], want["client"][:2], "the dialog's place")
                self.assertEqual(want["client"][2:], (want["client"][0] + width * 6 // 4,
                                                      want["client"][1] + height * 13 // 8))
                base_x = [b for b in range(4, 12) if mul_div(width, b, 4) == live["client"][2] - live["client"][0]]
                base_y = [b for b in range(8, 20) if mul_div(height, b, 8) == live["client"][3] - live["client"][1]]
                self.assertTrue(base_x and base_y, "no base units give the face's size %s" % (live["client"],))
                bx, by = base_x[0], base_y[0]
                for (item_id, x, y, w, h), got, headless_item in zip(units[dialog]["items"], live["items"],
                                                                      want["items"]):
                    if dialog == PARAMETERS and item_id == PREVIEW_ITEM:
                        # The preview sets its own size: 100 pixels square in both.
                        self.assertEqual((got[3] - got[1], got[4] - got[2]), (100, 100))
                        self.assertEqual((headless_item[3] - headless_item[1], headless_item[4] - headless_item[2]),
                                         (100, 100))
                        continue
                    self.assertEqual(got, (item_id, mul_div(x, bx, 4), mul_div(y, by, 8),
                                           mul_div(x, bx, 4) + mul_div(w, bx, 4),
                                           mul_div(y, by, 8) + mul_div(h, by, 8)))
                    self.assertEqual(headless_item, (item_id, x * 6 // 4, y * 13 // 8, x * 6 // 4 + w * 6 // 4,
                                                     y * 13 // 8 + h * 13 // 8))
                print("dialog %d: the system's base units %d x %d against the headless manager's 6 x 13" % (
                    dialog, bx, by), file=sys.stderr)


def line_points(x1, y1, x2, y2):
    """The pixels of a line from one end to the other, both ends included (Bresenham)."""
    points = []
    dx, dy = abs(x2 - x1), -abs(y2 - y1)
    sx, sy = (1 if x1 < x2 else -1), (1 if y1 < y2 else -1)
    error = dx + dy
    x, y = x1, y1
    while True:
        points.append((x, y))
        if (x, y) == (x2, y2):
            return points
        doubled = 2 * error
        if doubled >= dy:
            error += dy
            x += sx
        if doubled <= dx:
            error += dx
            y += sy


def configure(options):
    global BUILD
    BUILD = options.windows_build


if __name__ == "__main__":
    script_tests.run("live_dialogs_test", ["--windows-build"],
                     ["wine", "wineserver", "Xvfb", "xdotool", "import", "convert"], configure)
