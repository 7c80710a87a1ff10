#!/usr/bin/env python3
"""Plants single-line faults, one at a time, in a scratch copy of this tree,
and says which of them the fast test programs miss: in the plug-in and
minihost's Fixed arithmetic (conformance_tests, plugin_unit_tests,
minihost_unit_tests run against them), and in the command-line tool's SVG
side and files, minihost/svg/ and minihost/io/ (tool_tests, with the minihost
program it runs).

Each fault is a plausible slip: a wrong constant, a bound off by one, a
missing call, a swapped argument. The tables are in faults/: plugin.py and
tool.py. The copy is built with AddressSanitizer and UndefinedBehaviorSanitizer,
as the test command builds the native tests once more, so that a fault that
only writes a byte too far is caught too. Each fault builds only what its
tests need. A fault is killed when a test program fails (or hangs) with it; a
fault that does not compile is not counted. Not part of the test command: it
takes a while.

Usage: scripts/mutate.py [--scratch DIR] [--only TEXT]... [--jobs N] [--all-tool-tests]
  e.g. scripts/mutate.py --only minihost/svg --only minihost/io

Keep the tables current as the code moves: a fault whose text is no longer in
its file is reported as stale. The Windows platform layer is left out: only
the native tree is built here, and the Windows tests under Wine cover it.
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
from faults import plugin, tool  # noqa: E402

# The tool's tests whose time goes to a 20 MB drawing and to the shared corpus
# (which the scratch copy does not have): under the sanitizers the first takes
# three quarters of a run, and none kills a fault that the other tests miss;
# --all-tool-tests runs them too.
SLOW_TOOL_TESTS = ["CorpusTest.*", "PathDataParserTest.AgreesWithLib2geomOnEveryPathOfTheCorpusAndSamples",
                   "FilesTest.ALargeDrawingReadsTheSameFromAFileAndFromAPipe"]


class Suite:
    """What a fault's file is built into, and the test programs run against it."""

    def __init__(self, targets, runs):
        self.targets = targets
        self.runs = runs  # each a program and its arguments


NATIVE = Suite(["vantrel", "conformance_tests", "plugin_unit_tests", "minihost_unit_tests"],
               [["conformance_tests"], ["plugin_unit_tests"], ["minihost_unit_tests"]])
TOOL = Suite(["vantrel", "minihost", "tool_tests"], [["tool_tests", "--gtest_filter=-" + ":".join(SLOW_TOOL_TESTS)]])
TOOL_ALL = Suite(TOOL.targets, [["tool_tests"]])


def suite_of(name, all_tool_tests):
    if name.startswith(("minihost/svg/", "minihost/io/")):
        return TOOL_ALL if all_tool_tests else TOOL
    return NATIVE


FAULTS = plugin.FAULTS + tool.FAULTS
EQUIVALENT = dict(plugin.EQUIVALENT, **tool.EQUIVALENT)


def copy_tree(scratch):
    """Makes the scratch copy hold this tree's files, touching only those that
    differ, so that its build from an earlier run stays current."""
    listed = set(filter(None, subprocess.run(["git", "ls-files", "-co", "--exclude-standard"], cwd=ROOT, check=True,
                                             capture_output=True, text=True).stdout.split("\n")))
    for directory, folders, files in os.walk(scratch):
        if directory == scratch and "build" in folders:
            folders.remove("build")
        for name in files:
            path = os.path.join(directory, name)
            if os.path.relpath(path, scratch) not in listed:
                os.remove(path)
    for name in listed:
        source, target = os.path.join(ROOT, name), os.path.join(scratch, name)
        if os.path.isfile(target) and filecmp.cmp(source, target, shallow=False):
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy(source, target)


def build(scratch, jobs, targets):
    result = subprocess.run(["cmake", "--build", os.path.join(scratch, "build"), "-j", str(jobs), "--target"]
                            + targets, capture_output=True, text=True)
    return result.returncode == 0


def tests_pass(scratch, runs):
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1",
               LSAN_OPTIONS="suppressions=" + os.path.join(scratch, "tests", "leak_suppressions.txt"),
               UBSAN_OPTIONS="halt_on_error=1")
    for program, *arguments in runs:
        try:
            result = subprocess.run([os.path.join(scratch, "build", program), "--gtest_brief=1"] + arguments, env=env,
                                    capture_output=True, timeout=300)
        except subprocess.TimeoutExpired:
            return False
        if result.returncode != 0:
            return False
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scratch", default="/tmp/vantrel-mutants")
    parser.add_argument("--only", action="append", default=[],
                        help="only the faults whose file or description holds this text (may be repeated)")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--all-tool-tests", action="store_true", help="run the slow tool tests too")
    args = parser.parse_args()
    began = time.time()
    scratch = args.scratch
    os.makedirs(scratch, exist_ok=True)
    copy_tree(scratch)
    subprocess.run(["cmake", "-S", scratch, "-B", os.path.join(scratch, "build"), "-DVANTREL_WARNINGS_AS_ERRORS=ON",
                    "-DVANTREL_SANITIZE=ON", "-DCMAKE_BUILD_TYPE=Debug"], check=True, capture_output=True)
    chosen = [f for f in FAULTS if not args.only or any(text in f[0] or text in f[3] for text in args.only)]
    suites = []
    for fault in chosen:
        suite = suite_of(fault[0], args.all_tool_tests)
        if suite not in suites:
            suites.append(suite)
    for suite in suites:
        if not build(scratch, args.jobs, suite.targets) or not tests_pass(scratch, suite.runs):
            sys.exit("mutate: the tree as it is does not build or pass its tests")

    killed, survived, invalid, stale, equivalent = [], [], [], [], []
    for number, (name, text, faulty, what) in enumerate(chosen, 1):
        suite = suite_of(name, args.all_tool_tests)
        path = os.path.join(scratch, name)
        with open(path) as source:
            original = source.read()
        label = "%s: %s" % (name, what)
        if original.count(text) != 1:
            stale.append(label)
            print("[%d/%d] stale: %s" % (number, len(chosen), label), flush=True)
            continue
        start = time.time()
        with open(path, "w") as source:
            source.write(original.replace(text, faulty))
        try:
            if not build(scratch, args.jobs, suite.targets):
                outcome, bucket = "does not compile", invalid
            elif tests_pass(scratch, suite.runs):
                if what in EQUIVALENT:
                    outcome, bucket = "equivalent", equivalent
                else:
                    outcome, bucket = "SURVIVED", survived
            else:
                outcome, bucket = "killed", killed
        finally:
            with open(path, "w") as source:
                source.write(original)
        bucket.append(label)
        print("[%d/%d] %s (%.0f s): %s" % (number, len(chosen), outcome, time.time() - start, label), flush=True)

    valid = len(killed) + len(survived)
    print("\nkilled %d of %d valid faults (%.1f %%); %d equivalent, %d do not compile, %d stale; %.0f minutes"
          % (len(killed), valid, 100.0 * len(killed) / max(valid, 1), len(equivalent), len(invalid), len(stale),
             (time.time() - began) / 60))
    for label in survived:
        print("survived: " + label)
    for label in equivalent:
        print("equivalent: %s (%s)" % (label, EQUIVALENT[label.split(": ", 1)[1]]))
    for label in stale:
        print("stale: " + label)
    sys.exit(1 if survived or stale else 0)


if __name__ == "__main__":
    main()
