"""A minimal Debian root to run programs in as on a bare system: the minbase
variant and python3, nothing else. mmdebstrap makes it once per suite; it is
kept as a tarball in ~/.cache/vantrel/roots/ ($VANTREL_CACHE/roots/ when that
is set), outside the build folders that a clean run wipes, and unpacked into a
scratch folder for each use. Programs run in it under chroot, in a mount
namespace of their own that has /proc (gone when they end). Needs root."""

import os
import shutil
import subprocess
import tempfile
import time

# Nobody reads them in a test root; leaving them out makes it a third smaller.
EXCLUDED = ("/usr/share/doc/*", "/usr/share/man/*", "/usr/share/info/*", "/usr/share/locale/*")


def cache_folder():
    base = os.environ.get("VANTREL_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "vantrel")
    return os.path.join(base, "roots")


def missing_programs():
    return [program for program in ("mmdebstrap", "zstd", "unshare", "chroot") if shutil.which(program) is None]


def tarball(suite):
    """The cached root of the suite, made first when missing; returns its path
    and the seconds its making took (None when it was there)."""
    path = os.path.join(cache_folder(), "%s-minbase-python3.tar.zst" % suite)
    if os.path.exists(path):
        return path, None
    os.makedirs(os.path.dirname(path), exist_ok=True)
    partial = path[:-len(".tar.zst")] + ".partial.tar.zst"
    start = time.monotonic()
    command = ["mmdebstrap", "--quiet", "--variant=minbase", "--include=python3"] + \
        ["--dpkgopt=path-exclude=" + pattern for pattern in EXCLUDED] + [suite, partial]
    made = subprocess.run(command, capture_output=True, text=True, timeout=1800)
    if made.returncode != 0:
        if os.path.exists(partial):
            os.remove(partial)
        raise RuntimeError("mmdebstrap could not make a %s root:\n%s" % (suite, made.stderr))
    os.replace(partial, path)
    return path, time.monotonic() - start


class Root:
    """The suite's root, unpacked into a scratch folder until close()."""

    def __init__(self, suite):
        self.suite = suite
        archive, self.made_in = tarball(suite)
        self.path = tempfile.mkdtemp(prefix="vantrel-root-%s-" % suite)
        try:
            subprocess.run(["tar", "--zstd", "-xf", archive, "-C", self.path], check=True, timeout=300)
        except BaseException:
            self.close()
            raise

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)

    def inside(self, path):
        """Where a path of the root (absolute, as programs in it see it) is."""
        return os.path.join(self.path, path.lstrip("/"))

    def run(self, command, environment, timeout=120):
        """Runs the command in the root with exactly the environment given;
        returns the CompletedProcess, with bytes."""
        settings = ["%s=%s" % item for item in environment.items()]
        enter = 'mount -t proc proc "$0/proc" && exec chroot "$0" /usr/bin/env -i "$@"'
        return subprocess.run(["unshare", "--mount", "--fork", "sh", "-c", enter, self.path] + settings + command,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
