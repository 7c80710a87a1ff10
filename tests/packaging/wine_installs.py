"""What the installer's tests share: a Wine prefix of their own with drawing
programs' folders in it, the installer and its uninstaller run there, what is
on the disk and in the registry read back, and the small Windows programs of
the tests (tests/packaging/windows_helpers/, built in the Windows build)."""

import hashlib
import os
import re
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RUN_UNDER_WINE = os.path.join(os.path.dirname(HERE), "run_under_wine.sh")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
UNINSTALLER = "Uninstall Vantrel.exe"
DLL = "vantrel.dll"
TIMEOUT = 120
# Where the tests' own files go on C:, among Wine's, out of what files() sees.
SCRATCH = "C:\\windows\\temp"


def digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def parse_reg(text):
    """A .reg export as {key: {name: value}}: strings as str, DWORDs as int."""
    keys = {}
    current = None
    unescape = lambda s: re.sub(r"\\(.)", r"\1", s)  # noqa: E731
    for line in text.splitlines():
        if line.startswith("[") and line.endswith("]"):
            current = keys.setdefault(line[1:-1], {})
            continue
        value = re.match(r'"((?:[^"\\]|\\.)*)"=(.*)', line)
        if current is None or value is None:
            continue
        name, data = unescape(value.group(1)), value.group(2)
        if data.startswith('"'):
            current[name] = unescape(data[1:-1])
        elif data.startswith("dword:"):
            current[name] = int(data[len("dword:"):], 16)
        else:
            current[name] = data
    return keys


class Prefix:
    """A Wine prefix of a test's own, headless (through run_under_wine.sh) or
    on an X display. Paths given to Windows programs are Windows paths on C:."""

    def __init__(self, folder, windows_build, display=None):
        self.folder = folder
        self.windows_build = windows_build
        self.display = display
        self.env = dict(os.environ, WINEPREFIX=folder, WINEARCH="win32", WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", LANG="C.UTF-8")
        self.env.pop("WAYLAND_DISPLAY", None)
        if display is None:
            self.env.pop("DISPLAY", None)
            self.run(["cmd", "/c", "exit"])
        else:
            self.env["DISPLAY"] = display
            subprocess.run(["wineboot", "--init"], env=self.env, capture_output=True, timeout=300, check=True)
            self.wait_for_every_program()

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, check=False)

    def command(self, arguments):
        if self.display is None:
            return [RUN_UNDER_WINE, self.folder] + arguments
        return ["wine"] + arguments

    def run(self, arguments, wait_for_every_program=False):
        """Runs a Windows program; with wait_for_every_program, waits for every
        Windows program to end (an NSIS uninstaller goes on in a copy of
        itself), which cannot be while a Holder holds a DLL."""
        # Files, not pipes: a Wine service that the program starts inherits
        # its output and would hold a pipe open long after the program ended.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            status = subprocess.run(self.command(arguments), env=self.env, stdout=out, stderr=err,
                                    timeout=TIMEOUT).returncode
            out.seek(0)
            err.seek(0)
            result = subprocess.CompletedProcess(arguments, status, out.read().decode("utf-8", "replace"),
                                                 err.read().decode("utf-8", "replace"))
        if wait_for_every_program:
            self.wait_for_every_program()
        return result

    def start(self, arguments, **options):
        return subprocess.Popen(self.command(arguments), env=self.env, **options)

    def wait_for_every_program(self):
        subprocess.run(["wineserver", "-w"], env=self.env, check=True, timeout=TIMEOUT)

    def helper(self, name):
        return os.path.join(self.windows_build, name + ".exe")

    def unix(self, windows_path):
        """C:\\A\\B as a path on this machine."""
        assert windows_path[:3].upper() == "C:\\", windows_path
        return os.path.join(self.folder, "drive_c", *windows_path[3:].split("\\"))

    def files(self):
        """{path under C:: digest, or None for a folder} of everything on C:
        but Wine's own folders (and the temporary files in them)."""
        drive = os.path.join(self.folder, "drive_c")
        found = {}
        for folder, folders, names in os.walk(drive):
            if folder == drive:
                folders[:] = [name for name in folders if name not in ("windows", "users")]
            for name in folders:
                found[os.path.relpath(os.path.join(folder, name), drive)] = None
            for name in names:
                found[os.path.relpath(os.path.join(folder, name), drive)] = digest(os.path.join(folder, name))
        return found

    def registrations(self):
        """Every uninstall registration of Vantrel: {key name: values}."""
        exported = self.unix(SCRATCH + "\\registrations.reg")
        if os.path.exists(exported):
            os.remove(exported)
        result = self.run(["reg", "export", UNINSTALL_KEY, SCRATCH + "\\registrations.reg", "/y"])
        assert result.returncode == 0, result.stderr
        with open(exported, encoding="utf-16") as file:
            keys = parse_reg(file.read())
        return {key.rsplit("\\", 1)[1]: values for key, values in keys.items()
                if str(values.get("DisplayName", "")).startswith("Vantrel")}

    def forget_registration(self):
        self.run(["reg", "delete", UNINSTALL_KEY + "\\Vantrel", "/f"])

    def version_info(self, windows_path):
        """The file's version resource as Windows reads it: {name: value}."""
        result = self.run([self.helper("file_version"), windows_path])
        assert result.returncode == 0, result.stderr
        return dict(line.split("=", 1) for line in result.stdout.splitlines())


class Holder:
    """A program that holds a DLL loaded, as the drawing program holds the
    plug-in, until released."""

    def __init__(self, prefix, windows_path):
        self.process = prefix.start([prefix.helper("hold_library"), windows_path], stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline().strip()
        if line != "held":
            self.release()
            raise AssertionError("hold_library did not load %s: %s %s" % (windows_path, line,
                                                                           self.process.stderr.read()))

    def release(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            self.process.wait(timeout=TIMEOUT)
        self.process.stdout.close()
        self.process.stderr.close()


class Folders:
    """Drawing programs' folders on C:, each a Plug-ins folder with another
    maker's plug-in in it, and what C: holds with them."""

    def __init__(self, prefix, plug_ins_folders):
        self.prefix = prefix
        for folder in plug_ins_folders:
            shutil.rmtree(os.path.dirname(prefix.unix(folder)), ignore_errors=True)
        for folder in plug_ins_folders:
            other = os.path.join(prefix.unix(folder), "Other")
            os.makedirs(other)
            with open(os.path.join(other, "other.aip"), "wb") as file:
                file.write(b"another maker's plug-in")
        self.before = prefix.files()

    def installed(self, folder, dll_digest):
        """What C: holds with Vantrel in FOLDER alone; the uninstaller's digest is not known in advance."""
        files = dict(self.before)
        where = os.path.relpath(self.prefix.unix(folder), os.path.join(self.prefix.folder, "drive_c"))
        files[os.path.join(where, DLL)] = dll_digest
        files[os.path.join(where, UNINSTALLER)] = "any"
        return files

    def matches(self, expected):
        """What C: holds now, with "any" where expected says so."""
        return {path: ("any" if expected.get(path) == "any" else value)
                for path, value in self.prefix.files().items()}
