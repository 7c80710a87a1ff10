#!/usr/bin/env python3
"""The release packages as their users get them: the Windows zip's contents,
the NSIS installer and its uninstaller run silently under Wine into scratch
Plug-ins folders through a table of cases (upgrades, moves, a DLL that a
program holds loaded, folders that are odd or not there), the version
resources as Windows reads them, and the .deb unpacked into a scratch root
where minihost must find its plug-in on its own. The installer's pages are
installer_pages_test.py's.

    packages_test.py --windows-build=build-win --linux-build=build [unittest args]

Both builds must have made their packages (cpack in each). Exits 77 when a
program a test needs is missing."""

import collections
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import script_tests  # noqa: E402
from wine_installs import DLL, SCRATCH, UNINSTALLER, Folders, Holder, Prefix, digest  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))

WINDOWS_BUILD = None
LINUX_BUILD = None


class WindowsZipTest(unittest.TestCase):
    def test_holds_the_dll_a_read_me_and_the_licence(self):
        package = script_tests.the_package(WINDOWS_BUILD, "vantrel-*-win32.zip")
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


# Plug-ins folders of drawing programs, by the name the cases use.
HOST = r"C:\Host\Plug-ins"
OTHER_HOST = r"C:\Other Host\Plug-ins"
NON_ASCII = r"C:\Program Files\Zeichenprogramm Größe\Zusatzmodule"
NOT_THERE = r"C:\Host\Plugins"

InstallCase = collections.namedtuple("InstallCase", "name earlier held target quoted status")
INSTALL_CASES = [
    # earlier: the folder of an earlier install (its DLL an earlier version); held: a program holds
    # that DLL loaded; target: /D=, or None for no /D=; quoted: /D="..." as typed at a prompt.
    InstallCase("upgrade in the same folder", HOST, False, HOST, False, 0),
    InstallCase("upgrade with no folder given: the earlier one", HOST, False, None, False, 0),
    InstallCase("upgrade into another folder", HOST, False, OTHER_HOST, False, 0),
    InstallCase("a folder with spaces and non-ASCII letters", None, False, NON_ASCII, False, 0),
    InstallCase("a quoted folder with spaces", HOST, False, OTHER_HOST, True, 0),
    InstallCase("the DLL in use, same folder", HOST, True, HOST, False, 2),
    InstallCase("the earlier DLL in use, another folder", HOST, True, OTHER_HOST, False, 2),
    InstallCase("a folder that is not there", None, False, NOT_THERE, False, 2),
    InstallCase("no folder given and none earlier", None, False, None, False, 2),
]


class WindowsInstallerTest(unittest.TestCase):
    """Silent installs and uninstalls in one Wine prefix of the class's own,
    where each test starts with no registration and fresh Plug-ins folders."""

    @classmethod
    def setUpClass(cls):
        cls.installer = script_tests.the_package(WINDOWS_BUILD, "vantrel-*-win32.exe")
        cls.version = os.path.basename(cls.installer)[len("vantrel-"):-len("-win32.exe")]
        cls.dll = os.path.join(WINDOWS_BUILD, DLL)
        cls.work = tempfile.mkdtemp(prefix="vantrel-installer-")
        cls.wine = Prefix(os.path.join(cls.work, "prefix"), WINDOWS_BUILD)

    @classmethod
    def tearDownClass(cls):
        cls.wine.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.folders = Folders(self.wine, [HOST, OTHER_HOST, NON_ASCII])
        self.wine.forget_registration()
        self.plugins = self.wine.unix(HOST)

    def install(self, folder=HOST, quoted=False):
        """Runs the installer silently; returns its exit status. A quoted
        folder goes through a batch file, which passes it exactly as typed."""
        if quoted:
            with open(self.wine.unix(SCRATCH + "\\install.bat"), "w", newline="") as batch:
                batch.write('@"%s" /S /D="%s"\r\n@exit /b %%errorlevel%%\r\n' % (
                    "Z:" + self.installer.replace("/", "\\"), folder))
            return self.wine.run(["cmd", "/c", SCRATCH + "\\install.bat"]).returncode
        # Each word an argument of its own: Wine joins them with a space and no quotes.
        words = [] if folder is None else ("/D=" + folder).split(" ")
        return self.wine.run([self.installer, "/S"] + words).returncode

    def uninstall(self, folder=HOST, in_place=False):
        """Runs the uninstaller silently; in place (_?=) it returns its own status."""
        if in_place:
            return self.wine.run([folder + "\\" + UNINSTALLER, "/S", "_?=" + folder]).returncode
        return self.wine.run([folder + "\\" + UNINSTALLER, "/S"], wait_for_every_program=True).returncode

    def state(self):
        return self.wine.files(), self.wine.registrations()

    def assert_installed_in(self, folder):
        expected = self.folders.installed(folder, digest(self.dll))
        self.assertEqual(self.folders.matches(expected), expected, "one copy, in %s" % folder)
        registrations = self.wine.registrations()
        self.assertEqual(list(registrations), ["Vantrel"], "one registration")
        values = registrations["Vantrel"]
        uninstaller = folder + "\\" + UNINSTALLER
        size = os.path.getsize(self.dll) + os.path.getsize(self.wine.unix(uninstaller))
        self.assertEqual(values, dict(values, DisplayName="Vantrel", DisplayVersion=self.version,
                                      Publisher="Vantrel Labs", InstallLocation=folder,
                                      UninstallString='"%s"' % uninstaller,
                                      QuietUninstallString='"%s" /S' % uninstaller,
                                      DisplayIcon=uninstaller + ",0", EstimatedSize=(size + 1023) // 1024))
        self.assertTrue(values["HelpLink"].startswith("https://"), values)

    def assert_uninstalls(self, folder):
        self.assertEqual(self.uninstall(folder), 0)
        self.assertEqual(self.wine.files(), self.folders.before, "the uninstaller left or took files")
        self.assertEqual(self.wine.registrations(), {}, "the uninstaller is still registered")

    def test_silent_install_then_uninstall(self):
        self.assertEqual(self.install(), 0)
        self.assert_installed_in(HOST)
        self.assert_uninstalls(HOST)

    def test_install_over_an_earlier_install(self):
        self.assertEqual(self.install(), 0)
        # An earlier version's DLL in its place.
        with open(os.path.join(self.plugins, DLL), "wb") as file:
            file.write(b"MZ an earlier vantrel.dll")
        self.assertEqual(self.install(), 0)
        self.assert_installed_in(HOST)
        self.assert_uninstalls(HOST)

    def test_install_cases(self):
        """Each case from no install or an earlier one; a run that cannot
        finish changes nothing, and once the DLL is free a second run does."""
        for case in INSTALL_CASES:
            with self.subTest(case.name):
                self.setUp()
                if case.earlier is not None:
                    self.assertEqual(self.install(case.earlier), 0)
                    # An earlier version that still loads: the same DLL with bytes after its end.
                    with open(self.wine.unix(case.earlier + "\\" + DLL), "ab") as file:
                        file.write(b"an earlier version")
                before = self.state()
                holder = Holder(self.wine, case.earlier + "\\" + DLL) if case.held else None
                try:
                    status = self.install(case.target, case.quoted)
                    self.assertEqual(status, case.status)
                    if status != 0:
                        self.assertEqual(self.state(), before, "a run that did not finish changed something")
                finally:
                    if holder is not None:
                        holder.release()
                outcome = "status %d" % status + (", nothing changed" if status else "")
                if case.held:
                    self.assertEqual(self.install(case.target, case.quoted), 0, "once the DLL is free")
                    outcome += "; once the DLL is free, status 0"
                where = case.target or case.earlier
                if status == 0 or case.held:
                    self.assert_installed_in(where)
                    self.assert_uninstalls(where)
                    outcome += "; one DLL and one registration, in %s; uninstalled" % where
                print("installer, %s: %s" % (case.name, outcome), file=sys.stderr)

    def test_uninstall_while_the_dll_is_in_use(self):
        self.assertEqual(self.install(), 0)
        before = self.state()
        holder = Holder(self.wine, HOST + "\\" + DLL)
        try:
            self.assertEqual(self.uninstall(HOST, in_place=True), 2)
            self.assertEqual(self.state(), before, "an uninstall that did not finish changed something")
        finally:
            holder.release()
        self.assert_uninstalls(HOST)

    def test_a_stale_copys_uninstaller_leaves_the_registration_alone(self):
        self.assertEqual(self.install(), 0)
        stale = self.wine.unix(OTHER_HOST)
        for name in (DLL, UNINSTALLER):
            shutil.copy(os.path.join(self.plugins, name), stale)
        self.assertEqual(self.uninstall(OTHER_HOST), 0)
        self.assert_installed_in(HOST)

    def test_the_dll_installer_and_uninstaller_carry_the_version(self):
        self.assertEqual(self.install(), 0)
        with open(os.path.join(SOURCE, "LICENSE")) as licence:
            copyright_line = next(line.strip() for line in licence if line.startswith("Copyright "))
        for name, path in (("vantrel.dll", "Z:" + self.dll.replace("/", "\\")),
                           ("the installer", "Z:" + self.installer.replace("/", "\\")),
                           ("the uninstaller", HOST + "\\" + UNINSTALLER)):
            with self.subTest(name):
                info = self.wine.version_info(path)
                self.assertEqual(info, dict(info, FILEVERSION=self.version + ".0", PRODUCTVERSION=self.version + ".0",
                                            FileVersion=self.version, ProductVersion=self.version,
                                            ProductName="Vantrel", CompanyName="Vantrel Labs",
                                            LegalCopyright=copyright_line))
                self.assertIn("FileDescription", info)
                print("%s: %s" % (name, info), file=sys.stderr)


class DebianPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.package = script_tests.the_package(LINUX_BUILD, "vantrel_*.deb")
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
