#!/usr/bin/env python3
"""The Inkscape bundle as its users get it: vantrel-inkscape-VERSION-linux-x86_64.zip
(cpack in the Linux build) unpacked with Python's zipfile, which drops the
executable bit as Inkscape's Extension Manager does.

- What it holds: the extension, minihost, the plug-in, and every library
  they need but those every Linux that runs Inkscape has (no links, which
  unpacking tools may not make), and the C library it needs, which the
  launcher names when minihost cannot start.
- In a minimal Debian root (minimal_root.py), into a user's extensions folder
  whose path holds spaces and letters beyond ASCII, its launcher run as
  Inkscape runs it turns a drawing exactly as the build's `minihost rotate`
  does: with a plain environment, and with an AppImage's, whose
  LD_LIBRARY_PATH holds a broken libstdc++.so.6 and libpugixml.so.1.
- scripts/install-inkscape-extension.sh installs it for every Inkscape it
  finds, or into the folder named.

    inkscape_bundle_test.py --linux-build=build [unittest args]

Exits 77 when a program it needs is missing; the minimal root's tests are
skipped when not run as root."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import script_tests  # noqa: E402
import minimal_root  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
FIXTURE = os.path.join(SOURCE, "tests", "inkscape", "fixtures", "drawing.svg")
INSTALLER = os.path.join(SOURCE, "scripts", "install-inkscape-extension.sh")
# The oldest Debian whose C library the bundle's libraries accept.
SUITE = "bookworm"
# The libraries the bundle leaves to the system (see minihost/inkscape/assemble_bundle.cmake).
SYSTEM = re.compile(r"^(ld-linux.*|lib(c|m|dl|pthread|rt|resolv|util)\.so\.\d+|libstdc\+\+\.so\.6|libgcc_s\.so\.1|"
                    r"libexpat\.so\.1)$")
# The C++ runtime's versions by the GCC that first has them.
GCC_OF_GLIBCXX = {"3.4.28": 10, "3.4.29": 11, "3.4.30": 12, "3.4.31": 13, "3.4.32": 13, "3.4.33": 14}
EXTENSIONS = "/home/Zoë Müller/.config/inkscape/extensions"
SELECTION = ["path1", "group1"]
# Whole degrees are what the dialog gives; the launcher passes any value on.
# Keep size and place is on, as the dialog has it at first.
PARAMETERS = {"x": "30", "y": "-20.5", "z": "10", "perspective": "5"}
KEEP_SIZE = "true"

LINUX_BUILD = None


def the_zip():
    return script_tests.the_package(LINUX_BUILD, "vantrel-inkscape-*-linux-x86_64.zip")


def unpack(archive, folder):
    with zipfile.ZipFile(archive) as bundle:
        bundle.extractall(folder)
    return os.path.join(folder, "vantrel")


def objdump(path):
    return subprocess.run(["objdump", "-p", path], capture_output=True, text=True, check=True).stdout


def expected_turn(document):
    """The drawing as the build's own minihost turns it."""
    command = [os.path.join(LINUX_BUILD, "minihost"), "rotate", document, "--output=-", "-q", "--keep-size",
               "--select=" + ",".join(SELECTION)] + ["--%s=%s" % item for item in PARAMETERS.items()]
    return subprocess.run(command, capture_output=True, check=True, timeout=60).stdout


def launcher_arguments(document):
    """As Inkscape gives them: ids, the notebook's page, the parameters, the copy."""
    return ["--id=" + id for id in SELECTION] + ["--tab=options"] + \
        ["--%s=%s" % item for item in PARAMETERS.items()] + ["--keep_size=" + KEEP_SIZE, document]


class BundleContentsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.archive = the_zip()
        cls.work = tempfile.mkdtemp(prefix="vantrel-bundle-")
        cls.bundle = unpack(cls.archive, cls.work)
        with zipfile.ZipFile(cls.archive) as bundle:
            cls.entries = bundle.infolist()
        cls.libraries = sorted(os.listdir(os.path.join(cls.bundle, "lib")))
        cls.programs = [os.path.join(cls.bundle, name) for name in ("minihost", "libvantrel.so")] + \
            [os.path.join(cls.bundle, "lib", name) for name in cls.libraries]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_holds_the_extension_minihost_the_plug_in_and_libraries(self):
        files = sorted(entry.filename for entry in self.entries if not entry.is_dir())
        licences = sorted(name for name in files if name.startswith("vantrel/licenses/"))
        self.assertEqual(files, sorted(["vantrel/LICENSE.txt", "vantrel/libvantrel.so", "vantrel/minihost",
                                        "vantrel/vantrel.inx", "vantrel/vantrel_inkscape.py"] +
                                       ["vantrel/lib/" + name for name in self.libraries] + licences))
        self.assertIn("lib2geom.so.1.2.0", self.libraries)
        self.assertTrue(licences, "no copyright files for the libraries")
        links = [entry.filename for entry in self.entries if (entry.external_attr >> 16) & 0o170000 == 0o120000]
        self.assertEqual(links, [], "links, which an unpacking tool may not make")
        with open(os.path.join(SOURCE, "minihost", "inkscape", "vantrel.inx"), "rb") as inx, \
                open(os.path.join(self.bundle, "vantrel.inx"), "rb") as packed:
            self.assertEqual(packed.read(), inx.read())
        size = sum(entry.file_size for entry in self.entries)
        print("\n%s: %.1f MB, %.1f MB unpacked; libraries: %s" % (
            os.path.basename(self.archive), os.path.getsize(self.archive) / 1e6, size / 1e6,
            " ".join(self.libraries)), file=sys.stderr)

    def test_every_library_needed_is_in_it_or_the_systems(self):
        for program in self.programs:
            for needed in re.findall(r"^\s+NEEDED\s+(\S+)$", objdump(program), re.M):
                with self.subTest(program=os.path.basename(program), needed=needed):
                    self.assertTrue(needed in self.libraries or SYSTEM.match(needed))
        self.assertEqual([name for name in self.libraries if SYSTEM.match(name)], [])

    def test_the_launcher_names_what_it_needs_of_the_system(self):
        versions = {"GLIBC": [], "GLIBCXX": []}
        for program in self.programs:
            for library, version in re.findall(r"\b(GLIBC|GLIBCXX)_(\d+(?:\.\d+)+)\b", objdump(program)):
                versions[library].append(tuple(int(part) for part in version.split(".")))
        glibc = ".".join(map(str, max(versions["GLIBC"])))
        gcc = GCC_OF_GLIBCXX[".".join(map(str, max(versions["GLIBCXX"])))]
        print("\nthe bundle needs glibc %s and the C++ runtime of GCC %d" % (glibc, gcc), file=sys.stderr)
        with open(os.path.join(self.bundle, "vantrel_inkscape.py"), encoding="utf-8") as launcher:
            text = launcher.read()
        self.assertIn('SYSTEM_NEEDED = "glibc %s or later and the C++ runtime of GCC %d or later"' % (glibc, gcc), text)
        self.assertIn('MINIHOST = "minihost"', text)

    def test_the_launcher_says_why_minihost_cannot_start(self):
        sys.path.insert(0, self.bundle)
        try:
            import vantrel_inkscape
        finally:
            sys.path.remove(self.bundle)
        missing = "lib2geom.so.1.2.0: cannot open shared object file: No such file or directory"
        older = "/lib/x86_64-linux-gnu/libm.so.6: version `GLIBC_2.35' not found"
        cases = [
            ("/x/minihost: error while loading shared libraries: %s\n" % missing, missing),
            ("/x y/minihost: %s (required by /x y/lib/lib2geom.so.1.2.0)\n/x y/minihost: more\n" % older, older),
            ("minihost: drawing.svg: not an SVG drawing\n", None),
        ]
        for loader, reason in cases:
            with self.subTest(loader=loader):
                said = vantrel_inkscape.cannot_start(loader)
                if reason is None:
                    self.assertIsNone(said)
                else:
                    self.assertEqual(said, "Vantrel: minihost cannot start on this system (it needs %s): %s\n" % (
                        vantrel_inkscape.SYSTEM_NEEDED, reason))

    def test_minihost_has_no_pictures(self):
        minihost = os.path.join(self.bundle, "minihost")
        os.chmod(minihost, 0o755)
        result = subprocess.run([minihost, "rotate", FIXTURE, "-o", "-", "--png", os.path.join(self.work, "x.png")],
                                capture_output=True, text=True, timeout=60)
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (2, "", "minihost: --png: pictures are not in this build\n"))


@unittest.skipUnless(os.geteuid() == 0, "a root of its own needs chroot, so root")
class MinimalRootTest(unittest.TestCase):
    """One root for the class; each test unpacks the zip afresh into it."""

    @classmethod
    def setUpClass(cls):
        start = time.monotonic()
        cls.root = minimal_root.Root(SUITE)
        print("\nminimal %s root: %s, unpacked in %.1f s" % (
            SUITE, "made in %.0f s" % cls.root.made_in if cls.root.made_in else "from the cache",
            time.monotonic() - start), file=sys.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.root.close()

    def setUp(self):
        folder = self.root.inside(EXTENSIONS)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        self.launcher = os.path.join(EXTENSIONS, "vantrel", "vantrel_inkscape.py")
        self.minihost = os.path.join(EXTENSIONS, "vantrel", "minihost")
        unpack(the_zip(), folder)
        self.assertFalse(os.access(self.root.inside(self.minihost), os.X_OK), "zipfile kept the executable bit")
        # Inkscape's copy of the document, in a folder whose name has a space and an accent.
        self.document = "/tmp/ink ext é/drawing.svg"
        os.makedirs(os.path.dirname(self.root.inside(self.document)), exist_ok=True)
        shutil.copyfile(FIXTURE, self.root.inside(self.document))

    def environment(self, **more):
        return dict({"PATH": "/usr/bin:/bin", "HOME": "/home/Zoë Müller", "LANG": "C.UTF-8"}, **more)

    def launch(self, environment):
        start = time.monotonic()
        result = self.root.run(["/usr/bin/python3", self.launcher] + launcher_arguments(self.document), environment)
        print("\nthe launcher in the root: %.2f s" % (time.monotonic() - start), file=sys.stderr)
        return result

    def assertTurned(self, result):
        self.assertEqual((result.returncode, result.stderr.decode("utf-8", "replace")), (0, ""))
        self.assertEqual(result.stdout, expected_turn(FIXTURE), "not the drawing as minihost rotate turns it")

    def test_turns_as_minihost_does(self):
        self.assertTurned(self.launch(self.environment()))

    def test_turns_with_an_appimages_environment(self):
        appdir = "/tmp/.mount_Inkscape/usr"
        broken = self.root.inside(appdir + "/lib")
        os.makedirs(broken, exist_ok=True)
        for name in ("libstdc++.so.6", "libpugixml.so.1"):
            with open(os.path.join(broken, name), "wb") as library:
                library.write(b"\x7fELF, but not a library")
        appimage = self.environment(
            APPDIR="/tmp/.mount_Inkscape", LD_LIBRARY_PATH=appdir + "/lib:" + appdir + "/lib/x86_64-linux-gnu",
            PYTHONPATH=appdir + "/lib/python3/dist-packages", GI_TYPELIB_PATH=appdir + "/lib/girepository-1.0",
            GDK_PIXBUF_MODULE_FILE=appdir + "/lib/gdk-pixbuf-2.0/loaders.cache", PATH=appdir + "/bin:/usr/bin:/bin")
        # The broken library is in the way of minihost started by itself.
        os.chmod(self.root.inside(self.minihost), 0o755)
        direct = self.root.run([self.minihost, "--version"], appimage)
        self.assertEqual(direct.returncode, 127, direct.stderr)
        self.assertIn(b"libstdc++.so.6", direct.stderr)
        self.assertTurned(self.launch(appimage))


class InstallerTest(unittest.TestCase):
    """A home with Flatpak's and Snap's Inkscape folders, and a PATH with an
    Inkscape, the tools the installer uses, and no flatpak or snap to ask."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vantrel-installer-")
        self.home = os.path.join(self.work, "home of Zoë")
        self.bin = os.path.join(self.work, "bin")
        self.bundle = os.path.join(LINUX_BUILD, "inkscape-bundle", "vantrel")
        self.tools = os.path.join(self.work, "tools")
        os.makedirs(self.bin)
        os.makedirs(self.tools)
        for tool in ("cp", "dirname", "head", "mkdir", "mktemp", "mv", "rm"):
            os.symlink(shutil.which(tool), os.path.join(self.tools, tool))
        inkscape = os.path.join(self.bin, "inkscape")
        with open(inkscape, "w", encoding="utf-8") as program:
            program.write('#!/bin/sh\n[ "$1" = --user-data-directory ] && echo "$HOME/profile"\n')
        os.chmod(inkscape, 0o755)
        self.places = {
            "Inkscape (%s)" % inkscape: os.path.join(self.home, "profile", "extensions"),
            "Flatpak's Inkscape": os.path.join(self.home, ".var/app/org.inkscape.Inkscape/config/inkscape/extensions"),
            "Snap's Inkscape": os.path.join(self.home, "snap/inkscape/common/extensions"),
        }
        os.makedirs(os.path.join(self.home, ".var/app/org.inkscape.Inkscape"))
        os.makedirs(os.path.join(self.home, "snap/inkscape"))

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def install(self, *arguments, inkscape=True):
        environment = dict(os.environ, HOME=self.home, BUNDLE=self.bundle,
                           PATH=(self.bin + ":" if inkscape else "") + self.tools)
        environment.pop("XDG_CONFIG_HOME", None)
        return subprocess.run([INSTALLER] + list(arguments), env=environment, capture_output=True, text=True,
                              timeout=120)

    def assertInstalled(self, folder):
        self.assertEqual(sorted(os.listdir(os.path.join(folder, "vantrel"))), sorted(os.listdir(self.bundle)))
        self.assertTrue(os.access(os.path.join(folder, "vantrel", "minihost"), os.X_OK))

    def test_installs_for_every_inkscape_it_finds_and_says_where(self):
        earlier = self.places["Snap's Inkscape"]
        os.makedirs(earlier)
        for name in ("vantrel.inx", "vantrel_inkscape.py"):
            open(os.path.join(earlier, name), "w").close()
        result = self.install()
        self.assertEqual(result.returncode, 0, result.stderr)
        for inkscape, folder in self.places.items():
            with self.subTest(inkscape=inkscape):
                self.assertInstalled(folder)
                self.assertIn("Installed into %s/vantrel, for %s." % (folder, inkscape), result.stdout)
        self.assertEqual(sorted(os.listdir(earlier)), ["vantrel"], "the earlier install's files are still there")

    def test_a_folder_named_wins(self):
        folder = os.path.join(self.work, "my extensions")
        result = self.install(folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertInstalled(folder)
        self.assertEqual([line for line in result.stdout.splitlines() if line.startswith("Installed")],
                         ["Installed into %s/vantrel, for the folder named." % folder])
        for place in self.places.values():
            self.assertFalse(os.path.exists(place), place)

    def test_no_inkscape_found(self):
        shutil.rmtree(self.home)
        os.makedirs(self.home)
        result = self.install(inkscape=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn("found no Inkscape", result.stderr)


def configure(options):
    global LINUX_BUILD
    LINUX_BUILD = options.linux_build
    missing = minimal_root.missing_programs()
    if missing:
        MinimalRootTest.__unittest_skip__ = True
        MinimalRootTest.__unittest_skip_why__ = "not installed: " + ", ".join(missing)


if __name__ == "__main__":
    script_tests.run("inkscape_bundle_test", ["--linux-build"], ["objdump"], configure)
