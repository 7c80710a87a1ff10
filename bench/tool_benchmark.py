#!/usr/bin/env python3
"""The minihost tool on generated drawings, next to svgpath in Node.js.

Generates drawings of cubic paths (fixed seed), runs `minihost rotate` and an
svgpath transform of the same path data alternately, and prints the medians,
their ratio, the tool's peak memory over the input's size, and how time grows
from 1x to 10x the work for few long paths and for many short ones.

Usage: bench/tool_benchmark.py [--build build] [--runs 5] [--quick]
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def generate(path, paths, segments, seed=20261212):
    rng = random.Random(seed)
    with open(path, "w") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 2000 2000">\n')
        for p in range(paths):
            parts = ["M %.3f %.3f" % (rng.uniform(0, 2000), rng.uniform(0, 2000))]
            for _ in range(segments):
                parts.append("C %.3f %.3f %.3f %.3f %.3f %.3f" % tuple(rng.uniform(0, 2000) for _ in range(6)))
            out.write('<path id="p%d" d="%s"/>\n' % (p, " ".join(parts)))
        out.write("</svg>\n")


def timed(command):
    """Wall time and peak resident memory (bytes) of one run."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(command), process.stderr.read().decode()))
    return elapsed, usage.ru_maxrss * 1024


def ensure_svgpath():
    modules = os.path.join(HERE, "node_modules", "svgpath")
    if not os.path.isdir(modules):
        subprocess.run(["npm", "install", "--silent", "--no-audit", "--no-fund", "--prefix", HERE, "svgpath"],
                       check=True)


def median_runs(commands, runs):
    """Runs each command `runs` times, alternating; returns the median time and the peak memory of each."""
    times = [[] for _ in commands]
    peaks = [0 for _ in commands]
    for _ in range(runs):
        for i, command in enumerate(commands):
            elapsed, peak = timed(command)
            times[i].append(elapsed)
            peaks[i] = max(peaks[i], peak)
    return [statistics.median(t) for t in times], peaks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--quick", action="store_true", help="smaller drawings, for a smoke test")
    args = parser.parse_args()
    minihost = os.path.join(args.build, "minihost")
    ensure_svgpath()
    work = tempfile.mkdtemp(prefix="vantrel-bench-")
    try:
        scale = 10 if args.quick else 1
        paths, segments = 10000 // scale, 100
        drawing = os.path.join(work, "drawing.svg")
        generate(drawing, paths, segments)
        size = os.path.getsize(drawing)
        total = paths * segments
        ours = [minihost, "rotate", drawing, "-o", os.path.join(work, "ours.svg"), "--x", "30", "--y", "20",
                "--z", "10", "-q"]
        theirs = ["node", os.path.join(HERE, "svgpath_transform.js"), drawing, os.path.join(work, "theirs.svg")]
        (our_time, their_time), (our_peak, _) = median_runs([ours, theirs], args.runs)
        print("drawing: %d paths of %d cubic segments, %d segments, %.1f MB" % (paths, segments, total, size / 1e6))
        print("minihost rotate: %.3f s median, %.2f M segments/s, peak memory %.2f x the input"
              % (our_time, total / our_time / 1e6, our_peak / size))
        print("svgpath (Node.js): %.3f s median" % their_time)
        print("ratio minihost / svgpath: %.3f" % (our_time / their_time))

        print("growth, 1x -> 10x the work:")
        for label, shape in (("few long paths", lambda k: (10 * k, 1000)), ("many short paths", lambda k: (1000 * k, 10))):
            results = []
            for k in (1, 10):
                p, s = shape(k // scale if k >= scale else 1)
                name = os.path.join(work, "growth-%d.svg" % k)
                generate(name, p, s)
                command = [minihost, "rotate", name, "-o", name + ".out.svg", "-q", "--x", "30"]
                (t,), (peak,) = median_runs([command], args.runs)
                results.append((p * s, t, peak))
            (n1, t1, m1), (n10, t10, m10) = results
            print("  %s: %d segments %.3f s, %d segments %.3f s: time x%.2f, memory x%.2f"
                  % (label, n1, t1, n10, t10, t10 / t1, m10 / m1))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
