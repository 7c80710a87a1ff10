#!/usr/bin/env python3
"""The Inkscape extension, run by Inkscape itself.

Each case opens tests/inkscape/fixtures/drawing.svg in Inkscape (with its
window, on a virtual display of our own), selects some objects, runs
Extensions > Vantrel Labs > Vantrel with the parameters given in a private
profile, into which scripts/install-inkscape-extension.sh has installed the
extension's bundle (the folder the release zip holds), and exports the result. The turned paths must have minihost's
coordinates, as `minihost rotate` writes them for the same file, and every
other element must be as Inkscape exports the drawing without the extension.
Anything the extension writes on standard error reaches the user in a message
box, which blocks Inkscape until it is closed: the test watches Inkscape's
windows, notes every message box and closes it.

    inkscape_test.py --minihost=build/minihost [--bundle=FOLDER] [unittest options and names]

MINIHOST in the environment does as --minihost; the bundle is by default the
one beside it (build/inkscape-bundle/vantrel). Exits with 77 (skipped) when
a program it needs is missing. VANTREL_INKSCAPE_KEEP=1 keeps the work folder
(documents, Inkscape's logs, pictures of the message boxes) and prints where.
"""

import argparse
import collections
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import virtual_display  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
FIXTURE = os.path.join(HERE, "fixtures", "drawing.svg")
INX = os.path.join(SOURCE, "minihost", "inkscape", "vantrel.inx")
INSTALLER = os.path.join(SOURCE, "scripts", "install-inkscape-extension.sh")
INX_SCHEMA = "/usr/share/inkscape/extensions/inkscape.extension.rng"
EXTENSION = "example.vantrel-labs.vantrel"
SKIPPED = 77

# Long enough for a slow machine, short enough that a dialog nobody closes
# fails the test instead of hanging it.
RUN_TIMEOUT = 60

SVG = "{http://www.w3.org/2000/svg}"
SODIPODI = "{http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd}"
INKSCAPE = "{http://www.inkscape.org/namespaces/inkscape}"

# The attributes from which Inkscape draws a path anew (arcs, stars, spirals,
# offsets, path effects): a turned path must have lost them, as Object to Path
# drops them, or Inkscape would bring the old shape back.
REGENERATING = {SODIPODI + name for name in (
    "type", "cx", "cy", "rx", "ry", "start", "end", "open", "arc-type", "sides",
    "r1", "r2", "arg1", "arg2", "argument", "radius", "revolution", "t0", "expansion")} | {
    INKSCAPE + name for name in (
        "flatsided", "rounded", "randomized", "radius", "original", "href",
        "path-effect", "original-d")}
# A basic shape that turns becomes a path without its own geometry.
SHAPE_GEOMETRY = {
    SVG + "rect": {"x", "y", "width", "height", "rx", "ry"},
    SVG + "circle": {"cx", "cy", "r"},
    SVG + "ellipse": {"cx", "cy", "rx", "ry"},
    SVG + "line": {"x1", "y1", "x2", "y2"},
    SVG + "polyline": {"points"},
    SVG + "polygon": {"points"},
}

# Inkscape writes the layer it is working in into the copy of the document it
# hands an extension: a selected layer becomes the current one.
VIEW_STATE = {INKSCAPE + "current-layer"}

# Keep size and place is on, as the dialog has it at first.
TURN = {"x": "30", "y": "20", "z": "10", "perspective": "5", "keep_size": "true"}
# Values as a user types them: negative, no perspective. The dialog takes
# whole degrees; the launcher passes on whatever it is given.
FLAT = {"x": "-45", "y": "0", "z": "90", "perspective": "0", "keep_size": "true"}
# The filter's own result, at the filter's own size.
OWN_SIZE = dict(TURN, keep_size="false")

NOTHING_SELECTED = "Select one or more paths or shapes"
TEXT_ALONE = "Nothing to turn: text 'text1' is not a path: Path > Object to Path makes it one."
LEFT_ALONE = "Left alone: text 'text1', clone 'use1'."

Case = collections.namedtuple("Case", "name select params turned message second_run effect_groups",
                              defaults=((),))
CASES = [
    # name, selected ids, parameters, ids that turn, the message box's text
    # (None: no box), whether the result goes through Inkscape a second time,
    # and the groups that give up their path effect.
    Case("one_path", ["path1"], TURN, {"path1"}, None, False),
    Case("one_path_at_the_filters_own_size", ["path1"], OWN_SIZE, {"path1"}, None, False),
    Case("paths_in_two_layers", ["path1", "path3"], TURN, {"path1", "path3"}, None, False),
    Case("group", ["group1"], TURN, {"path2", "rect1"}, None, False),
    # The layer is moved; its hidden path stays as it is.
    Case("moved_layer", ["layer2"], FLAT, {"path3", "path4"}, None, False),
    Case("nothing_selected", [], TURN, set(), NOTHING_SELECTED, False),
    Case("text_alone", ["text1"], TURN, set(), TEXT_ALONE, False),
    Case("star_and_arc", ["star1", "arc1"], TURN, {"star1", "arc1"}, None, True),
    Case("path_effect", ["lpe1"], TURN, {"lpe1"}, None, True),
    Case("path_in_a_group_with_a_path_effect", ["path6"], TURN, {"path6"}, None, True, ("group2",)),
    Case("text_and_clone_with_path", ["text1", "use1", "path4"], TURN, {"path4"}, LEFT_ALONE, False),
]

# Inkscape redraws a selected star, arc or path effect from its own attributes
# when anything moves it, even by nothing; Object to Path then writes out what
# it draws. (Object to Path alone keeps the d of a path effect as it was.)
REDRAW = "transform-translate:0,0;object-to-path"


def parse_args(argv):
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--minihost", default=os.environ.get("MINIHOST"))
    parser.add_argument("--bundle")
    options, rest = parser.parse_known_args(argv)
    return options, rest


# Path data ------------------------------------------------------------------

_PATH_TOKEN = re.compile(r"[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
_ARGUMENTS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}


def absolute_segments(d):
    """Path data as (letter, coordinates) with absolute coordinates, in the
    letters M, L, C, Q, A and Z: H and V become L, S becomes C and T becomes Q."""
    tokens = _PATH_TOKEN.findall(d)
    if "".join(tokens) != re.sub(r"[\s,]", "", d):
        raise ValueError("path data that does not parse: %r" % d)
    segments = []
    x = y = start_x = start_y = 0.0
    last_control = None  # the previous curve's last control point, for S and T
    command = None
    index = 0
    while index < len(tokens):
        if tokens[index].isalpha():
            command = tokens[index]
            index += 1
        elif command is None:
            raise ValueError("a number without a command in %r" % d)
        upper = command.upper()
        if upper != "M" and not segments:
            raise ValueError("path data that does not start with a move: %r" % d)
        relative = command != upper
        count = _ARGUMENTS[upper]
        values = [float(token) for token in tokens[index:index + count]]
        if len(values) < count or any(token.isalpha() for token in tokens[index:index + count]):
            raise ValueError("a command short of numbers in %r" % d)
        index += count
        ox, oy = (x, y) if relative else (0.0, 0.0)
        control = None
        if upper == "M":
            x, y = values[0] + ox, values[1] + oy
            start_x, start_y = x, y
            segments.append(("M", (x, y)))
            command = "l" if relative else "L"
        elif upper in "LHV":
            if upper == "H":
                x = values[0] + ox
            elif upper == "V":
                y = values[0] + oy
            else:
                x, y = values[0] + ox, values[1] + oy
            segments.append(("L", (x, y)))
        elif upper in "CS":
            if upper == "S":
                first = (2 * x - last_control[0], 2 * y - last_control[1]) if last_control and \
                    segments[-1][0] == "C" else (x, y)
                values = [first[0] - ox, first[1] - oy] + values
            points = [values[i] + (ox if i % 2 == 0 else oy) for i in range(6)]
            control = (points[2], points[3])
            x, y = points[4], points[5]
            segments.append(("C", tuple(points)))
        elif upper in "QT":
            if upper == "T":
                first = (2 * x - last_control[0], 2 * y - last_control[1]) if last_control and \
                    segments[-1][0] == "Q" else (x, y)
                values = [first[0] - ox, first[1] - oy] + values
            points = [values[i] + (ox if i % 2 == 0 else oy) for i in range(4)]
            control = (points[0], points[1])
            x, y = points[2], points[3]
            segments.append(("Q", tuple(points)))
        elif upper == "A":
            x, y = values[5] + ox, values[6] + oy
            segments.append(("A", tuple(values[:5]) + (x, y)))
        else:
            x, y = start_x, start_y
            segments.append(("Z", ()))
            command = None  # takes no numbers, so none repeat it
        last_control = control
    return segments


def geometry_difference(actual, expected, tolerance):
    """Where two path data differ by more than the tolerance, in words; None
    when they draw the same segments."""
    got, want = absolute_segments(actual), absolute_segments(expected)
    for number, (a, e) in enumerate(zip(got, want)):
        if a[0] != e[0] or any(abs(p - q) > tolerance for p, q in zip(a[1], e[1])):
            return "segment %d is %s %s, not %s %s" % (number, a[0], a[1], e[0], e[1])
    if len(got) != len(want):
        return "%d segments, not %d" % (len(got), len(want))
    return None


# Documents ------------------------------------------------------------------

def elements_by_id(path):
    return {element.get("id"): element for element in ET.parse(path).getroot().iter()
            if element.get("id") is not None}


def short(name):
    for uri, prefix in ((SODIPODI, "sodipodi:"), (INKSCAPE, "inkscape:"), (SVG, "")):
        name = name.replace(uri, prefix)
    return name


class InkscapeError(AssertionError):
    pass


Run = collections.namedtuple("Run", "seconds boxes")


class Inkscape:
    """Inkscape with its window on a virtual display of its own, a private
    profile with the extension installed, and a watch on its windows."""

    def __init__(self, work, bundle):
        self.work = work
        self.profile = os.path.join(work, "profile")
        self.extensions = os.path.join(self.profile, "extensions")
        os.makedirs(self.profile)
        self.runs = 0
        self.xvfb, display = self._start_xvfb()
        # Its list of recent files and its copies for the extension go into
        # the work folder too.
        os.makedirs(os.path.join(work, "tmp"))
        self.env = dict(os.environ, DISPLAY=display, INKSCAPE_PROFILE_DIR=self.profile,
                        XDG_DATA_HOME=os.path.join(work, "data"), TMPDIR=os.path.join(work, "tmp"),
                        GDK_BACKEND="x11", NO_AT_BRIDGE="1")
        for name in ("WAYLAND_DISPLAY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        try:
            installed = subprocess.run([INSTALLER, self.extensions], env=dict(os.environ, BUNDLE=bundle),
                                       capture_output=True, text=True, timeout=120)
            if installed.returncode != 0:
                raise InkscapeError("install-inkscape-extension.sh failed (%d):\n%s%s" % (
                    installed.returncode, installed.stdout, installed.stderr))
        except BaseException:
            self.close()
            raise
        self.launcher = os.path.join(self.extensions, "vantrel", "vantrel_inkscape.py")

    def _start_xvfb(self):
        try:
            return virtual_display.start_xvfb(os.path.join(self.work, "xvfb.log"), "1600x1200x24")
        except RuntimeError as error:
            raise InkscapeError(str(error))

    def close(self):
        virtual_display.stop_xvfb(self.xvfb)

    def _preferences(self, params):
        values = " ".join('%s.%s="%s"' % (EXTENSION, name, value) for name, value in params.items())
        # No start screen; the namedview keeps the window's size as the file has it.
        with open(os.path.join(self.profile, "preferences.xml"), "w", encoding="utf-8") as out:
            out.write('<?xml version="1.0" encoding="UTF-8" standalone="no"?>\n'
                      '<inkscape version="1"\n'
                      '   xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"\n'
                      '   xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape">\n'
                      '  <group id="boot" enabled="0" />\n'
                      '  <group id="options"><group id="savewindowgeometry" value="0" /></group>\n'
                      '  <group id="extensions" %s />\n'
                      '</inkscape>\n' % values)

    def _x(self, *command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=10).stdout

    def _windows(self, pid):
        return self._x("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split()

    def _kind(self, window):
        """The document's window is a normal one; the extension's "working"
        note is a dialog of fixed size; a message box is a dialog that can
        be resized (it holds the text in a scrolled view). None when the
        window could not be asked."""
        properties = self._x("xprop", "-id", window, "_NET_WM_WINDOW_TYPE", "WM_NORMAL_HINTS")
        if "_NET_WM_WINDOW_TYPE(ATOM)" not in properties or "WM_NORMAL_HINTS" not in properties:
            return None
        if "_NET_WM_WINDOW_TYPE_DIALOG" not in properties:
            return "window"
        smallest = re.search(r"minimum size: (\d+) by (\d+)", properties)
        largest = re.search(r"maximum size: (\d+) by (\d+)", properties)
        if smallest and largest and smallest.groups() == largest.groups():
            return "working note"
        return "message box"

    def _close_box(self, process, window, picture):
        # A box takes a moment to take keys; Escape closes it, and its OK
        # button is at the middle of its foot if that does not.
        time.sleep(0.3)
        if picture:
            self._x("import", "-window", window, picture)
        tries = 0
        deadline = time.monotonic() + 15
        while process.poll() is None and time.monotonic() < deadline:
            shown = self._windows(process.pid)
            if window not in shown:
                if shown:
                    return
                time.sleep(0.1)  # Inkscape quitting, or the X server did not answer
                continue
            if tries < 10:
                self._x("xdotool", "windowfocus", "--sync", window, "key", "Escape")
            else:
                geometry = self._x("xdotool", "getwindowgeometry", window)
                size = re.search(r"Geometry: (\d+)x(\d+)", geometry)
                if size:
                    width, height = map(int, size.groups())
                    self._x("xdotool", "mousemove", "--window", window, str(width // 2),
                            str(height - 18), "click", "1")
            tries += 1
            time.sleep(0.25)
        if process.poll() is None:
            raise InkscapeError("a message box of Inkscape's would not close")

    def run(self, document, actions, params=TURN, keep_pictures=False):
        """Runs Inkscape on the document with the actions, closing every
        message box it shows; returns the time it took and the boxes."""
        self._preferences(params)
        # A busy X server now and then drops a new connection; Inkscape then
        # runs without its window, where an extension's action does not
        # exist. Such a run did nothing of ours: run it again.
        for attempt in range(3):
            run, log = self._run_once(document, actions, keep_pictures)
            if "No GUI available" not in log:
                break
        else:
            raise InkscapeError("Inkscape could not open its window, three times:\n" + log)
        if "could not find action" in log:
            raise InkscapeError("Inkscape did not know an action:\n" + log)
        return run

    def _run_once(self, document, actions, keep_pictures):
        self.runs += 1
        log_path = os.path.join(self.work, "inkscape-%02d.log" % self.runs)
        errors = os.path.join(self.profile, "extension-errors.log")
        if os.path.exists(errors):
            os.remove(errors)
        start = time.monotonic()
        with open(log_path, "w") as log:
            process = subprocess.Popen(["inkscape", "--with-gui", "--actions=" + ";".join(actions + ["quit-immediate"]),
                                        document], env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=subprocess.STDOUT, start_new_session=True)
        boxes, seen = [], set()
        try:
            while process.poll() is None:
                if time.monotonic() - start > RUN_TIMEOUT:
                    raise InkscapeError("Inkscape still running after %d s (a dialog nobody closes?)"
                                        % RUN_TIMEOUT)
                for window in self._windows(process.pid):
                    if window in seen:
                        continue
                    kind = self._kind(window)
                    if kind is None:
                        continue  # not known yet: asked again at the next look
                    seen.add(window)
                    if kind == "message box":
                        picture = os.path.join(self.work, "box-%02d-%d.png" % (self.runs, len(boxes)))
                        boxes.append(round(time.monotonic() - start, 2))
                        self._close_box(process, window, picture if keep_pictures else None)
                time.sleep(0.1)
        finally:
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        seconds = time.monotonic() - start
        with open(log_path, errors="replace") as log:
            text = log.read()
        if process.returncode != 0:
            raise InkscapeError("Inkscape exited with %d:\n%s" % (process.returncode, text))
        self._check_extension_loaded(errors)
        return Run(seconds, boxes), text

    @staticmethod
    def _check_extension_loaded(errors):
        """An extension that fails to load keeps its action, which then does
        nothing: the only word of it is in this log (beside other extensions'
        missing programs)."""
        if not os.path.exists(errors):
            return
        with open(errors, errors="replace") as log:
            entries = log.read().split("\n\n")
        ours = [entry for entry in entries if "vantrel" in entry.lower()]
        if ours:
            raise InkscapeError("Inkscape could not load the extension:\n" + "\n\n".join(ours))


# Tests ----------------------------------------------------------------------

class PathDataTest(unittest.TestCase):
    """The comparison's own reading of path data: Inkscape writes relative
    commands with implied ones, minihost absolute ones."""

    def test_absolute_segments(self):
        cases = [
            ("m 1,2 3,4 h 5 v -6 z l 1,1", [("M", (1, 2)), ("L", (4, 6)), ("L", (9, 6)), ("L", (9, 0)),
                                            ("Z", ()), ("L", (2, 3))]),
            ("M 0 0 C 1 0 2 1 2 2 S 3 4 4 4 s 1 1 2 0", [
                ("M", (0, 0)), ("C", (1, 0, 2, 1, 2, 2)), ("C", (2, 3, 3, 4, 4, 4)), ("C", (5, 4, 5, 5, 6, 4))]),
            ("M0,0Q1,1 2,0T4,0L5,0T6,0", [
                ("M", (0, 0)), ("Q", (1, 1, 2, 0)), ("Q", (3, -1, 4, 0)), ("L", (5, 0)), ("Q", (5, 0, 6, 0))]),
            ("M 1,1 a 2,3 30 1 0 4,-1e1", [("M", (1, 1)), ("A", (2, 3, 30, 1, 0, 5, -9))]),
        ]
        for d, segments in cases:
            with self.subTest(d=d):
                self.assertEqual(absolute_segments(d), segments)
        for d in ("L 1,2", "M 1", "M 1,2 x", "1,2", "M 1,2 Z 3,4"):
            with self.subTest(d=d):
                self.assertRaises(ValueError, absolute_segments, d)

    def test_geometry_difference(self):
        self.assertIsNone(geometry_difference("m 1,1 2,0", "M 1 1 L 3 1", 0.0))
        self.assertIsNone(geometry_difference("M 1,1 L 3,1.000009", "M 1 1 L 3 1", 1e-5))
        self.assertIn("segment 1", geometry_difference("M 1,1 L 3,1.00002", "M 1 1 L 3 1", 1e-5))
        self.assertIn("segment 1", geometry_difference("M 1,1 C 1,1 3,1 3,1", "M 1 1 L 3 1", 1e-5))
        self.assertIn("2 segments, not 3", geometry_difference("M 1,1 L 3,1", "M 1 1 L 3 1 Z", 1e-5))


class InxSchemaTest(unittest.TestCase):
    def test_inx_is_valid_for_inkscape(self):
        result = subprocess.run(["xmllint", "--noout", "--relaxng", INX_SCHEMA, INX],
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)


class InkscapeExtensionTest(unittest.TestCase):
    minihost = None
    bundle = None
    keep = bool(os.environ.get("VANTREL_INKSCAPE_KEEP"))

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="vantrel-inkscape-")
        cls.inkscape = None
        try:
            cls.inkscape = Inkscape(cls.work, cls.bundle)
            # What Inkscape makes of the drawing without the extension: the
            # document every result is compared with.
            cls.baseline = os.path.join(cls.work, "baseline.svg")
            run = cls.inkscape.run(FIXTURE, ["export-filename:" + cls.baseline, "export-do"])
            print("\none Inkscape run: %.2f s" % run.seconds, file=sys.stderr)
            if run.boxes:
                raise InkscapeError("Inkscape showed a dialog just opening and exporting the drawing")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        if cls.inkscape:
            cls.inkscape.close()
        if cls.keep:
            print("work folder kept: " + cls.work, file=sys.stderr)
        else:
            shutil.rmtree(cls.work, ignore_errors=True)

    def assertSameGeometry(self, actual, expected, tolerance, what):
        difference = geometry_difference(actual, expected, tolerance)
        if difference is not None:
            self.fail("%s: %s" % (what, difference))

    def path(self, name):
        return os.path.join(self.work, "%s-%s" % (self._testMethodName, name))

    def minihost_result(self, case):
        """The drawing as `minihost rotate` turns it, on the same file."""
        expected = self.path("expected.svg")
        command = [self.minihost, "rotate", FIXTURE, "--select=" + ",".join(case.select), "--output=" + expected]
        for name, value in case.params.items():
            if name != "keep_size":
                command.append("--%s=%s" % (name, value))
            elif value == "true":
                command.append("--keep-size")
        result = subprocess.run(command, capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, "%s\n%s" % (" ".join(command), result.stderr))
        return expected

    def run_launcher(self, case):
        """The launcher, run as Inkscape runs it (--id per selected object,
        the parameters as the profile holds them, a copy of the document
        last): what it writes on standard error is what the message box
        says, what it writes on standard output is the new document."""
        document = self.path("ink_ext_copy.svg")
        shutil.copyfile(FIXTURE, document)
        arguments = ["--id=" + id for id in case.select] + \
            ["--%s=%s" % item for item in case.params.items()] + [document]
        result = subprocess.run([sys.executable, self.inkscape.launcher] + arguments,
                                capture_output=True, timeout=60)
        stderr = result.stderr.decode("utf-8", "replace")
        return result, stderr, "vantrel_inkscape.py %s\nits standard error: %r" % (" ".join(arguments), stderr)

    def check_launcher(self, case, expected, launched):
        result, stderr, shown = launched
        if expected is None:
            self.assertEqual(result.returncode, 1, shown)
            self.assertEqual(result.stdout, b"", shown)
        else:
            self.assertEqual(result.returncode, 0, shown)
            with open(expected, "rb") as file:
                self.assertEqual(result.stdout, file.read(), "the launcher's output is not minihost's\n" + shown)
        if case.message is None:
            self.assertEqual(stderr, "", shown)
        else:
            lines = stderr.splitlines()
            self.assertEqual(len(lines), 1, shown)
            self.assertTrue(lines[0].startswith("Vantrel: "), shown)
            self.assertIn(case.message, lines[0], shown)
            self.assertNotIn("ink_ext_copy", lines[0], shown)

    def check_document(self, case, result, expected):
        """Element by element against the drawing as Inkscape exports it
        without the extension: the turned shapes have minihost's d and have
        lost their own geometry and whatever Inkscape would redraw them from;
        everything else is as it was."""
        before = ET.parse(self.baseline).getroot()
        after = ET.parse(result).getroot()
        turned_by_minihost = elements_by_id(expected)
        pairs = list(zip(before.iter(), after.iter()))
        self.assertEqual(len(list(before.iter())), len(list(after.iter())), "elements added or lost")
        changed = set()
        for old, new in pairs:
            id = old.get("id")
            self.assertEqual(id, new.get("id"), "elements out of order")
            if old.tag == SODIPODI + "namedview":
                for name in VIEW_STATE:
                    old.attrib.pop(name, None)
                    new.attrib.pop(name, None)
            if old.tag == new.tag and old.attrib == new.attrib:
                self.assertEqual((old.text, old.tail), (new.text, new.tail), id)
                continue
            changed.add(id)
            if id in case.effect_groups:
                kept = {name: value for name, value in old.attrib.items() if name != INKSCAPE + "path-effect"}
                self.assertEqual(new.attrib, kept, "%s: attributes other than its path effect changed" % id)
                continue
            if id not in case.turned:
                continue
            self.assertEqual(new.tag, SVG + "path", id)
            dropped = REGENERATING | SHAPE_GEOMETRY.get(old.tag, set()) | {"d"}
            kept = {name: value for name, value in old.attrib.items() if name not in dropped}
            got = {name: value for name, value in new.attrib.items() if name != "d"}
            self.assertEqual({short(k): v for k, v in got.items()}, {short(k): v for k, v in kept.items()},
                             "%s: attributes other than d changed" % id)
            self.assertSameGeometry(new.get("d"), turned_by_minihost[id].get("d"), 0.0,
                                    "%s in Inkscape's result against minihost's" % id)
        unturned = sorted(case.turned - changed)
        self.assertFalse(unturned, "as they were in Inkscape's result: %s" % ", ".join(unturned))
        self.assertEqual(changed, case.turned | set(case.effect_groups), "the elements that changed")

    def check_second_run(self, case, result, expected):
        """The result opened again, the turned shapes moved by nothing (which
        has Inkscape redraw anything it can redraw) and made paths: Inkscape
        draws minihost's shapes, not the ones before."""
        second = self.path("second.svg")
        run = self.inkscape.run(result, ["select-by-id:" + ",".join(sorted(case.turned)), REDRAW,
                                         "export-filename:" + second, "export-plain-svg", "export-do"])
        self.assertEqual(run.boxes, [], "message boxes opening the result again")
        drawn, wanted = elements_by_id(second), elements_by_id(expected)
        for id in sorted(case.turned):
            self.assertSameGeometry(drawn[id].get("d"), wanted[id].get("d"), 1e-5,
                                    "%s as Inkscape draws it again" % id)

    def run_case(self, case):
        expected = self.minihost_result(case) if case.turned else None
        result = self.path("result.svg")
        actions = (["select-by-id:" + ",".join(case.select)] if case.select else []) + \
            [EXTENSION + ".noprefs", "export-filename:" + result, "export-do"]
        run = self.inkscape.run(FIXTURE, actions, case.params, keep_pictures=self.keep)
        launched = self.run_launcher(case)
        self.assertEqual(len(run.boxes), 0 if case.message is None else 1,
                         "message boxes shown (at seconds %s); %s" % (run.boxes, launched[2]))
        self.check_launcher(case, expected, launched)
        if expected is None:
            # Refused: Inkscape keeps the document as it was, to the byte.
            with open(result, "rb") as got, open(self.baseline, "rb") as want:
                self.assertEqual(got.read(), want.read(), "the document changed")
            return
        self.check_document(case, result, expected)
        if case.second_run:
            self.check_second_run(case, result, expected)

    def test_inkscape_redraws_its_shapes_from_their_attributes(self):
        """The control for the second runs: with their d made wrong, the
        fixture's star, arc and paths with a path effect (their own, or their
        group's) come back from their attributes as the fixture has them, and
        the path effect's d is not its original-d. A turned shape that kept those attributes would come back
        unturned."""
        fixture = elements_by_id(FIXTURE)
        lpe = fixture["lpe1"]
        self.assertIsNotNone(geometry_difference(lpe.get("d"), lpe.get(INKSCAPE + "original-d"), 1e-3))
        with open(FIXTURE, encoding="utf-8") as file:
            text = file.read()
        ids = ("star1", "arc1", "lpe1", "path6")

        def wrong_d(match):
            element = match.group(0)
            if re.search(r'\bid="(%s)"' % "|".join(ids), element) is None:
                return element
            return re.sub(r'(\sd=")[^"]*"', r'\g<1>M 0,0 L 1,1"', element)
        text = re.sub(r"<path\b[^>]*>", wrong_d, text)
        wrong = self.path("wrong-d.svg")
        with open(wrong, "w", encoding="utf-8") as file:
            file.write(text)
        redrawn = self.path("redrawn.svg")
        run = self.inkscape.run(wrong, ["select-by-id:" + ",".join(ids), REDRAW,
                                        "export-filename:" + redrawn, "export-plain-svg", "export-do"])
        self.assertEqual(run.boxes, [])
        drawn = elements_by_id(redrawn)
        for id in ids:
            self.assertSameGeometry(drawn[id].get("d"), fixture[id].get("d"), 1e-5, "%s as Inkscape draws it" % id)


def _case_test(case):
    return lambda self: self.run_case(case)


for _case in CASES:
    setattr(InkscapeExtensionTest, "test_" + _case.name, _case_test(_case))


def main(argv):
    options, rest = parse_args(argv[1:])
    classes = {"PathDataTest", "InxSchemaTest", "InkscapeExtensionTest"}
    wanted = {argument.split(".")[0] for argument in rest} & classes or classes
    needs = set()
    if "InxSchemaTest" in wanted:
        needs.add("xmllint")
    if "InkscapeExtensionTest" in wanted:
        needs |= {"inkscape", "Xvfb", "xdotool", "xprop"}
        if not options.minihost:
            print("inkscape_test.py: name the minihost to test with --minihost=PATH or MINIHOST",
                  file=sys.stderr)
            return 2
        InkscapeExtensionTest.minihost = os.path.abspath(options.minihost)
        InkscapeExtensionTest.bundle = os.path.abspath(options.bundle or os.path.join(
            os.path.dirname(options.minihost), "inkscape-bundle", "vantrel"))
    missing = sorted(program for program in needs if shutil.which(program) is None)
    if "InxSchemaTest" in wanted and not os.path.exists(INX_SCHEMA):
        missing.append(INX_SCHEMA)
    if missing:
        print("SKIPPED: not installed: " + ", ".join(missing), file=sys.stderr)
        return SKIPPED
    program = unittest.main(module=__name__, argv=[argv[0]] + rest, exit=False)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
