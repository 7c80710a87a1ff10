"""What the test scripts that look at the built programs share: their build
folders as options, the programs they need, and unittest for the rest."""

import argparse
import glob
import os
import shutil
import sys
import unittest

SKIPPED = 77


def the_package(build, pattern):
    """The one package in BUILD/packages whose name matches `pattern`."""
    found = glob.glob(os.path.join(build, "packages", pattern))
    if len(found) != 1:
        raise AssertionError("expected one %s in %s/packages, found %s" % (pattern, build, found or "none"))
    return found[0]


def run(name, build_options, programs, configure):
    """Reads each of `build_options` (--NAME=FOLDER, required) as an absolute
    path, exits with SKIPPED when one of `programs` is missing, hands the
    options to `configure`, then runs unittest on the remaining arguments."""
    parser = argparse.ArgumentParser(prog=name, add_help=False)
    for option in build_options:
        parser.add_argument(option, required=True, type=os.path.abspath)
    options, rest = parser.parse_known_args()
    missing = [program for program in programs if shutil.which(program) is None]
    if missing:
        print("%s: skipped, missing %s" % (name, ", ".join(missing)), file=sys.stderr)
        sys.exit(SKIPPED)
    configure(options)
    unittest.main(argv=[sys.argv[0]] + rest)
