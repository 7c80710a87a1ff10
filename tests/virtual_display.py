"""A virtual X display of a test's own: Xvfb on a display number it picks."""

import os
import select
import subprocess
import time


def start_xvfb(log_path, size="1024x768x24"):
    """Starts Xvfb; returns the process and its display name (":N").
    Raises RuntimeError when it does not start within 30 s."""
    reader, writer = os.pipe()
    with open(log_path, "w") as log:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(writer), "-screen", "0", size, "-nolisten", "tcp"],
                                pass_fds=(writer,), stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    os.close(writer)
    number = b""
    deadline = time.monotonic() + 30
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([reader], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(reader, 16) if ready else b""
        if not chunk:
            os.close(reader)
            xvfb.kill()
            xvfb.wait()
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(reader)
    return xvfb, ":" + number.decode().strip()


def stop_xvfb(xvfb):
    if xvfb.poll() is None:
        xvfb.terminate()
        try:
            xvfb.wait(timeout=10)
        except subprocess.TimeoutExpired:
            xvfb.kill()
            xvfb.wait()
