#!/usr/bin/env python3
"""The installer's and the uninstaller's pages as a person goes through them:
the programs under Wine on a virtual display of our own, driven with real
keys and clicks from xdotool; what each page shows read back from its
controls (window_texts.exe), what the programs did from the disk and the
registry. A screenshot of every page goes to BUILD/screenshots/installer-*.png.

    installer_pages_test.py --windows-build=build-win [unittest arguments]

The installer must have been made (cpack in the Windows build). Exits 77 when
Wine, Xvfb, xdotool or ImageMagick is missing."""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
import script_tests  # noqa: E402
import virtual_display  # noqa: E402
from wine_installs import DLL, UNINSTALLER, Folders, Holder, Prefix, digest  # noqa: E402

HOST = r"C:\Host\Plug-ins"
OTHER_HOST = r"C:\Other Host\Plug-ins"
WAIT = 30  # seconds for anything on the screen
# Control ids: the buttons at the bottom, the pages' titles and texts, the folder page's field and Browse.
NEXT, CANCEL, ABORT, RETRY, IGNORE, YES, OK = 1, 2, 3, 4, 5, 6, 1
HEADER, BIG_TITLE, BIG_TEXT, PAGE_TEXT = 1037, 1201, 1202, 1006
FOLDER_FIELD, BROWSE, CONFIRM_FOLDER, LICENCE = 1019, 1001, 1000, 1000
MESSAGE_TEXT = 0xFFFF

BUILD = None


class Window:
    """A top-level window as window_texts.exe lists it: `rect` is its face on the screen."""

    def __init__(self, words, title):
        self.rect = tuple(map(int, words[1:5]))
        self.title = title.strip()
        self.controls = []

    def control(self, control_id):
        found = [c for c in self.controls if c.id == control_id]
        return found[0] if found else None

    def text(self, control_id):
        control = self.control(control_id)
        return None if control is None else control.text

    def page(self):
        """The installer's page title: the header's, or the big title of the welcome and finish pages."""
        return self.text(HEADER) or self.text(BIG_TITLE)


class Control:
    def __init__(self, words, text):
        self.id = int(words[1])
        self.rect = tuple(map(int, words[3:7]))
        self.enabled = words[7] == "1"
        self.text = text.strip().replace("\\n", "\n")


class Screen:
    """Xvfb, a Wine prefix that draws on it, and what a person does there."""

    def __init__(self, work):
        self.xvfb, display = virtual_display.start_xvfb(os.path.join(work, "xvfb.log"))
        self.wine = Prefix(os.path.join(work, "prefix"), BUILD, display)

    def close(self):
        self.wine.close()
        virtual_display.stop_xvfb(self.xvfb)

    def windows(self):
        listing = self.wine.run([self.wine.helper("window_texts")])
        assert listing.returncode == 0, listing.stderr
        windows = []
        for line in listing.stdout.splitlines():
            head, _, text = line.partition(" | ")
            words = head.split()
            if words and words[0] == "window":
                windows.append(Window(words, text))
            elif words and words[0] == "control" and windows:
                windows[-1].controls.append(Control(words, text))
        return windows

    def wait_for(self, find, what):
        """Polls the screen until find(windows) is not None; returns it."""
        deadline = time.monotonic() + WAIT
        while True:
            windows = self.windows()
            found = find(windows)
            if found is not None:
                return found
            if time.monotonic() > deadline:
                raise AssertionError("never saw %s; the screen showed:\n%s" % (what, "\n".join(
                    "%s: %s" % (w.title, [(c.id, c.text) for c in w.controls if c.text]) for w in windows)))
            time.sleep(0.2)

    def page(self, title):
        """Waits for the page whose title starts with `title`, with no message over it."""
        def shown(windows):
            if any(w.control(MESSAGE_TEXT) for w in windows):
                return None
            return next((w for w in windows if (w.page() or "").startswith(title)), None)
        return self.wait_for(shown, "the page '%s'" % title)

    def installers(self, windows):
        return [w for w in windows if w.title.startswith("Vantrel") or w.title == "Browse for Folder"]

    def gone(self):
        """Waits until no window of the installer or the uninstaller is left."""
        self.wait_for(lambda windows: True if not self.installers(windows) else None, "every window closed")

    def message(self):
        return self.wait_for(lambda windows: next((w for w in windows if w.control(MESSAGE_TEXT)), None),
                             "a message box")

    def x(self, *command):
        subprocess.run(command, env=self.wine.env, check=True, capture_output=True, timeout=WAIT)

    def mouse(self):
        location = subprocess.run(["xdotool", "getmouselocation", "--shell"], env=self.wine.env, check=True,
                                  capture_output=True, text=True, timeout=WAIT).stdout
        return dict(word.split("=") for word in location.split())

    def move_to(self, rect):
        """Puts the pointer in the middle of rect (--sync waits for a move, so only when it moves)."""
        x, y = (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2
        mouse = self.mouse()
        if (int(mouse["X"]), int(mouse["Y"])) != (x, y):
            self.x("xdotool", "mousemove", "--sync", str(x), str(y))

    def focus(self, window):
        """Gives the window the keyboard: with no window manager, nothing else does."""
        self.move_to(window.rect)
        self.x("xdotool", "windowfocus", "--sync", self.mouse()["WINDOW"])

    def click(self, window, control_id):
        control = window.control(control_id)
        if control is None or not control.enabled:
            # A page enables its buttons a moment after it shows.
            def enabled(windows):
                for shown in windows:
                    if shown.title == window.title and shown.page() == window.page():
                        found = shown.control(control_id)
                        if found is not None and found.enabled:
                            return found
                return None
            control = self.wait_for(enabled, "control %d enabled in %s" % (control_id, window.title))
        self.move_to(control.rect)
        self.x("xdotool", "click", "1")

    def keys(self, *names):
        self.x("xdotool", "key", "--delay", "50", *names)

    def type_into(self, window, control_id, text):
        self.click(window, control_id)
        self.keys("End", "shift+Home", "BackSpace")
        self.x("xdotool", "type", "--delay", "30", "--", text)
        return self.wait_for(lambda windows: next((w for w in windows if w.text(control_id) == text), None),
                             "'%s' in the field" % text)

    def shot(self, name):
        """The installer's windows, cropped to what they cover together."""
        windows = self.installers(self.windows())
        left, top = min(w.rect[0] for w in windows), min(w.rect[1] for w in windows)
        right, bottom = max(w.rect[2] for w in windows), max(w.rect[3] for w in windows)
        path = os.path.join(BUILD, "screenshots", "installer-%s.png" % name)
        self.x("import", "-window", "root", "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
               "+repage", path)


class InstallerPagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.installer = glob.glob(os.path.join(BUILD, "packages", "vantrel-*-win32.exe"))[0]
        cls.dll = os.path.join(BUILD, DLL)
        cls.work = tempfile.mkdtemp(prefix="vantrel-installer-pages-")
        cls.screen = Screen(cls.work)
        cls.wine = cls.screen.wine
        os.makedirs(os.path.join(BUILD, "screenshots"), exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.screen.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.folders = Folders(self.wine, [HOST, OTHER_HOST])
        self.wine.forget_registration()
        self.processes = []

    def tearDown(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()
        # What a failed test left on the screen goes, with every Windows program.
        if self.screen.installers(self.screen.windows()):
            subprocess.run(["wineserver", "-k"], env=self.wine.env, check=False, timeout=WAIT)

    def start(self, program):
        process = self.wine.start([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def finished(self, process):
        self.assertEqual(process.wait(timeout=WAIT), 0)

    def install_silently(self, folder):
        self.assertEqual(self.wine.run([self.installer, "/S", "/D=" + folder]).returncode, 0)

    def to_the_folder_page(self):
        """Starts the installer and presses Enter on the welcome and licence pages."""
        process = self.start(self.installer)
        self.screen.focus(self.screen.page("Welcome"))
        self.screen.keys("Return")
        self.screen.page("License Agreement")
        self.screen.keys("Return")
        return process, self.screen.page("Choose the Plug-ins Folder")

    def assert_installed_in(self, folder):
        expected = self.folders.installed(folder, digest(self.dll))
        self.assertEqual(self.folders.matches(expected), expected)
        registrations = self.wine.registrations()
        self.assertEqual(list(registrations), ["Vantrel"])
        self.assertEqual(registrations["Vantrel"]["InstallLocation"], folder)

    def assert_nothing_changed(self):
        self.assertEqual(self.wine.files(), self.folders.before)
        self.assertEqual(self.wine.registrations(), {})

    def quit_from(self, window):
        self.screen.click(window, CANCEL)
        self.screen.click(self.screen.message(), YES)
        self.screen.gone()

    def test_browse_to_the_folder_then_install(self):
        os.makedirs(os.path.join(os.path.dirname(self.wine.unix(HOST)), "Presets"))
        self.folders.before = self.wine.files()
        process = self.start(self.installer)
        welcome = self.screen.page("Welcome to Vantrel")
        self.assertIn("Plug-ins folder", welcome.text(BIG_TEXT))
        self.screen.shot("welcome")
        self.screen.focus(welcome)
        self.screen.keys("Return")
        licence = self.screen.page("License Agreement")
        with open(os.path.join(SOURCE, "LICENSE")) as file:
            paragraphs = [" ".join(paragraph.split()) for paragraph in file.read().split("\n\n")]
        self.assertEqual([line for line in licence.text(LICENCE).split("\n") if line], paragraphs,
                         "one line per paragraph, for the page to wrap")
        self.screen.shot("licence")
        self.screen.keys("Return")
        folder = self.screen.page("Choose the Plug-ins Folder")
        self.assertEqual(folder.text(FOLDER_FIELD), "", "no made-up folder")
        self.assertFalse(folder.control(NEXT).enabled)
        self.screen.shot("folder")
        folder = self.screen.type_into(folder, FOLDER_FIELD, r"C:\Host")
        self.screen.click(folder, BROWSE)
        browse = self.screen.wait_for(lambda ws: next((w for w in ws if w.title == "Browse for Folder"), None),
                                      "the Browse dialog")
        self.assertIn("Select your drawing program's Plug-ins folder:", [c.text for c in browse.controls])
        # The tree opens on C:\Host; its first folder is Plug-ins, then Presets.
        self.screen.focus(browse)
        self.screen.keys("Right", "Down")
        self.screen.shot("browse")
        self.screen.click(browse, OK)
        folder = self.screen.page("Choose the Plug-ins Folder")
        self.assertIn(folder.text(FOLDER_FIELD), (HOST, HOST + "\\"), "the folder picked, and nothing added")
        self.screen.click(folder, NEXT)
        finish = self.screen.page("Vantrel Is Installed")
        self.assertIn(HOST, finish.text(BIG_TEXT))
        self.assertIn("Start your drawing program; the filter is under Filter > Vantrel Labs", finish.text(BIG_TEXT))
        self.screen.shot("finish")
        self.screen.click(finish, NEXT)
        self.finished(process)
        self.assert_installed_in(HOST)

    def test_a_folder_that_is_not_there_is_refused(self):
        process, folder = self.to_the_folder_page()
        folder = self.screen.type_into(folder, FOLDER_FIELD, r"C:\Host\Plugins")
        self.screen.click(folder, NEXT)
        message = self.screen.message()
        self.assertIn(r"There is no folder C:\Host\Plugins.", message.text(MESSAGE_TEXT))
        self.assertIn("Setup does not make one", message.text(MESSAGE_TEXT))
        self.screen.shot("no-such-folder")
        self.screen.click(message, OK)
        self.quit_from(self.screen.page("Choose the Plug-ins Folder"))
        process.wait(timeout=WAIT)
        self.assert_nothing_changed()

    def test_enter_through_every_page_installs_nowhere(self):
        """Enter on every page: with no folder chosen, Install stays off."""
        process, folder = self.to_the_folder_page()
        self.assertEqual(folder.text(FOLDER_FIELD), "")
        self.assertFalse(folder.control(NEXT).enabled)
        self.screen.keys("Return", "Return")
        # Input is handled in order: once this letter is in the field, so were the Enters.
        folder = self.screen.type_into(folder, FOLDER_FIELD, "x")
        self.assertEqual(folder.page(), "Choose the Plug-ins Folder")
        self.assertEqual(self.wine.files(), self.folders.before)
        self.quit_from(folder)
        process.wait(timeout=WAIT)
        self.assert_nothing_changed()

    def test_upgrade_while_the_drawing_program_holds_the_dll(self):
        self.install_silently(HOST)
        with open(self.wine.unix(HOST + "\\" + DLL), "ab") as file:
            file.write(b"an earlier version")
        holder = Holder(self.wine, HOST + "\\" + DLL)
        try:
            process, folder = self.to_the_folder_page()
            self.assertEqual(folder.text(FOLDER_FIELD), HOST, "the earlier install's folder")
            self.assertIn("Vantrel is installed in the Plug-ins folder below", folder.text(PAGE_TEXT))
            self.screen.shot("folder-upgrade")
            self.screen.click(folder, NEXT)
            message = self.screen.message()
            self.assertIn(HOST + "\\" + DLL, message.text(MESSAGE_TEXT))
            self.assertIn("Quit your drawing program, then press Retry.", message.text(MESSAGE_TEXT))
            self.assertEqual(sorted(c.id for c in message.controls if c.id in (ABORT, RETRY, IGNORE, CANCEL)),
                             [CANCEL, RETRY], "Retry and Cancel, no Abort or Ignore")
            self.screen.shot("in-use")
        finally:
            holder.release()
        self.screen.click(message, RETRY)
        finish = self.screen.page("Vantrel Is Installed")
        self.screen.click(finish, NEXT)
        self.finished(process)
        self.assert_installed_in(HOST)

    def test_moving_to_another_folder_says_so_and_leaves_one_copy(self):
        self.install_silently(HOST)
        process, folder = self.to_the_folder_page()
        folder = self.screen.type_into(folder, FOLDER_FIELD, OTHER_HOST)
        self.screen.click(folder, NEXT)
        message = self.screen.message()
        self.assertIn("Vantrel is installed in\n%s" % HOST, message.text(MESSAGE_TEXT))
        self.assertIn("Setup will remove it from there", message.text(MESSAGE_TEXT))
        self.screen.shot("move")
        self.screen.click(message, OK)
        self.screen.click(self.screen.page("Vantrel Is Installed"), NEXT)
        self.finished(process)
        self.assert_installed_in(OTHER_HOST)

    def test_uninstall_says_what_it_removes_and_waits_for_the_dll(self):
        self.install_silently(HOST)
        installed = (self.wine.files(), self.wine.registrations())
        uninstaller = HOST + "\\" + UNINSTALLER
        holder = Holder(self.wine, HOST + "\\" + DLL)
        try:
            self.start(uninstaller)
            confirm = self.screen.page("Remove Vantrel")
            self.assertEqual(confirm.text(CONFIRM_FOLDER), HOST)
            self.assertIn("removes vantrel.dll and this uninstaller, %s" % UNINSTALLER, confirm.text(PAGE_TEXT))
            self.assertIn("Nothing else changes", confirm.text(PAGE_TEXT))
            self.screen.shot("uninstall-confirm")
            self.screen.click(confirm, NEXT)
            message = self.screen.message()
            self.assertIn("Quit your drawing program, then press Retry.", message.text(MESSAGE_TEXT))
            self.screen.shot("uninstall-in-use")
            self.screen.click(message, CANCEL)
            stopped = self.screen.page("Vantrel Was Not Removed")
            self.screen.shot("uninstall-stopped")
            self.assertEqual((self.wine.files(), self.wine.registrations()), installed)
            self.screen.click(stopped, CANCEL)
        finally:
            holder.release()
        self.start(uninstaller)
        self.screen.click(self.screen.page("Remove Vantrel"), NEXT)
        done = self.screen.page("Uninstallation Complete")
        self.screen.shot("uninstall-done")
        self.assert_nothing_changed()
        self.screen.click(done, NEXT)
        self.screen.gone()


def configure(options):
    global BUILD
    BUILD = options.windows_build


if __name__ == "__main__":
    script_tests.run("installer_pages_test", ["--windows-build"],
                     ["wine", "wineserver", "Xvfb", "xdotool", "import"], configure)
