#!/usr/bin/env python3
"""The release packages as their users get them: the Windows zip's contents,
the NSIS installer run silently under Wine into a scratch Plug-ins folder (its
uninstaller, and an install over an earlier one), and the .deb unpacked into a
scratch root where minihost must find its plug-in on its own.

    packages_test.py --windows-build=build-win --linux-build=build [unittest args]

Both builds must have made their packages (cpack in each). Exits 77 when a
program a test needs is missing."""

import glob
import gzip
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import script_tests  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
RUN_UNDER_WINE = os.path.join(SOURCE, "tests", "run_under_wine.sh")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel"
UNINSTALLER = "Uninstall Vantrel.exe"

WINDOWS_BUILD = None
LINUX_BUILD = None


def the_package(build, pattern):
    found = glob.glob(os.path.join(build, "packages", pattern))
    if len(found) != 1:
        raise AssertionError("expected one %s in %s/packages, found %s" % (pattern, build, found or "none"))
    return found[0]


def digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


class WindowsZipTest(unittest.TestCase):
    def test_holds_the_dll_a_read_me_and_the_licence(self):
        package = the_package(WINDOWS_BUILD, "vantrel-*-win32.zip")
        with zipfile.ZipFile(package) as archive:
            self.assertEqual(sorted(archive.namelist()), ["LICENSE.txt", "README.txt", "vantrel.dll"])
            with open(os.path.join(WINDOWS_BUILD, "vantrel.dll"), "rb") as dll:
                self.assertEqual(archive.read("vantrel.dll"), dll.read())
            version = os.path.basename(package)[len("vantrel-"):-len("-win32.zip")]
            read_me = archive.read("README.txt").decode("ascii")
            self.assertIn("Vantrel " + version, read_me)
            for part in ("Installing", "Removing", "Plug-ins"):
                self.assertIn(part, read_me)
            self.assertNotIn("\n", read_me.replace("\r\n", ""), "Windows line ends")
            self.assertIn("All rights reserved", archive.read("LICENSE.txt").decode("ascii"))


class WindowsInstallerTest(unittest.TestCase):
    """One Wine prefix of its own for the class, so that the registry starts empty."""

    @classmethod
    def setUpClass(cls):
        cls.installer = the_package(WINDOWS_BUILD, "vantrel-*-win32.exe")
        cls.dll = os.path.join(WINDOWS_BUILD, "vantrel.dll")
        cls.work = tempfile.mkdtemp(prefix="vantrel-installer-")
        cls.prefix = os.path.join(cls.work, "prefix")
        cls.wine(["cmd", "/c", "exit"])

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env=cls.environment(), check=False)
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def environment(cls):
        return dict(os.environ, WINEPREFIX=cls.prefix, WINEDEBUG="-all")

    @classmethod
    def wine(cls, arguments):
        """Runs a Windows program and waits for every process it started (an
        NSIS uninstaller goes on in a copy of itself)."""
        result = subprocess.run([RUN_UNDER_WINE, cls.prefix] + arguments, capture_output=True, text=True,
                                timeout=300)
        subprocess.run(["wineserver", "-w"], env=cls.environment(), check=True, timeout=300)
        return result

    def setUp(self):
        # The drawing program's Plug-ins folder, with a plug-in of another maker in it.
        self.host = os.path.join(self.prefix, "drive_c", "Host")
        shutil.rmtree(self.host, ignore_errors=True)
        self.plugins = os.path.join(self.host, "Plug-ins")
        os.makedirs(os.path.join(self.plugins, "Other"))
        self.other = os.path.join(self.plugins, "Other", "other.aip")
        with open(self.other, "wb") as file:
            file.write(b"another plug-in")
        self.before = self.files()
        self.wine(["reg", "delete", UNINSTALL_KEY, "/f"])

    def files(self):
        return sorted(os.path.relpath(os.path.join(folder, name), self.host)
                      for folder, _, names in os.walk(self.host) for name in names)

    def registered(self):
        result = self.wine(["reg", "query", UNINSTALL_KEY])
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = parts[2]
        return values

    def install(self):
        result = self.wine([self.installer, "/S", r"/D=C:\Host\Plug-ins"])
        self.assertEqual(result.returncode, 0, result.stderr)

    def assert_installed(self):
        self.assertEqual(self.files(), sorted(self.before + [os.path.join("Plug-ins", "vantrel.dll"),
                                                             os.path.join("Plug-ins", UNINSTALLER)]))
        self.assertEqual(digest(os.path.join(self.plugins, "vantrel.dll")), digest(self.dll))
        values = self.registered()
        self.assertIsNotNone(values, "no uninstaller registered")
        self.assertEqual(values["DisplayName"], "Vantrel")
        self.assertEqual(values["InstallLocation"], r"C:\Host\Plug-ins")
        self.assertEqual(values["UninstallString"], '"C:\\Host\\Plug-ins\\%s"' % UNINSTALLER)

    def uninstall(self):
        result = self.wine([os.path.join(self.plugins, UNINSTALLER), "/S"])
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_silent_install_then_uninstall(self):
        self.install()
        self.assert_installed()
        self.uninstall()
        self.assertEqual(self.files(), self.before, "the uninstaller left or took files")
        self.assertIsNone(self.registered(), "the uninstaller is still registered")

    def test_install_over_an_earlier_install(self):
        self.install()
        # An earlier version's DLL in its place.
        with open(os.path.join(self.plugins, "vantrel.dll"), "wb") as file:
            file.write(b"MZ an earlier vantrel.dll")
        self.install()
        self.assert_installed()
        self.uninstall()
        self.assertEqual(self.files(), self.before)

    def test_makes_a_plug_ins_folder_that_is_not_there(self):
        shutil.rmtree(self.plugins)
        self.before = []
        self.install()
        self.assertEqual(self.files(), sorted([os.path.join("Plug-ins", "vantrel.dll"),
                                               os.path.join("Plug-ins", UNINSTALLER)]))
        self.uninstall()
        self.assertEqual(self.files(), [])


class DebianPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.package = the_package(LINUX_BUILD, "vantrel_*.deb")
        cls.root = tempfile.mkdtemp(prefix="vantrel-deb-")
        subprocess.run(["dpkg-deb", "-x", cls.package, cls.root], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def test_holds_what_it_should(self):
        listing = subprocess.run(["dpkg-deb", "-c", self.package], capture_output=True, text=True, check=True).stdout
        files = sorted(line.split()[-1].lstrip(".") for line in listing.splitlines() if not line.startswith("d"))
        self.assertEqual(files, [
            "/usr/bin/minihost",
            "/usr/lib/vantrel/plug-ins/libvantrel.so",
            "/usr/share/doc/vantrel/changelog.gz",
            "/usr/share/doc/vantrel/copyright",
            "/usr/share/inkscape/extensions/vantrel.inx",
            "/usr/share/inkscape/extensions/vantrel_inkscape.py",
            "/usr/share/man/man1/minihost.1.gz",
        ])
        with gzip.open(os.path.join(self.root, "usr/share/man/man1/minihost.1.gz"), "rt") as page:
            text = page.read()
        for part in (".TH MINIHOST \"1\"", ".SH SYNOPSIS", '.SS "minihost rotate"', "\\-\\-select", ".SH \"EXIT STATUS\""):
            self.assertIn(part, text)

    def test_minihost_finds_its_plug_in(self):
        minihost = os.path.join(self.root, "usr", "bin", "minihost")
        with tempfile.TemporaryDirectory() as work:
            output = os.path.join(work, "logo-turned.svg")
            result = subprocess.run([minihost, "rotate", os.path.join(SOURCE, "samples", "logo.svg"), "-o", output,
                                     "--x", "30", "-q"], capture_output=True, text=True, cwd=work, timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertTrue(os.path.getsize(output) > 0)
            info = subprocess.run([minihost, "info"], capture_output=True, text=True, timeout=60)
            self.assertEqual(info.returncode, 0, info.stderr)
            self.assertTrue(info.stdout.startswith("Plug-in: "), info.stdout)
            found = info.stdout.splitlines()[0][len("Plug-in: "):]
            self.assertEqual(os.path.realpath(found),
                             os.path.realpath(os.path.join(self.root, "usr/lib/vantrel/plug-ins/libvantrel.so")))

    def test_the_inkscape_launcher_finds_minihost(self):
        launcher = os.path.join(self.root, "usr", "share", "inkscape", "extensions", "vantrel_inkscape.py")
        result = subprocess.run([sys.executable, launcher, "--id=leaves", "--x=30",
                                 os.path.join(SOURCE, "samples", "logo.svg")], capture_output=True, text=True, timeout=60)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertIn("<svg", result.stdout)

    def test_lintian_finds_no_error_or_warning(self):
        if shutil.which("lintian") is None:
            self.skipTest("no lintian")
        result = subprocess.run(["lintian", "--no-tag-display-limit", self.package], capture_output=True, text=True)
        findings = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual(findings, [], result.stdout)


def configure(options):
    global WINDOWS_BUILD, LINUX_BUILD
    WINDOWS_BUILD = options.windows_build
    LINUX_BUILD = options.linux_build


if __name__ == "__main__":
    script_tests.run("packages_test", ["--windows-build", "--linux-build"], ["wine", "wineserver", "dpkg-deb"],
                     configure)
