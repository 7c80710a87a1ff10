#!/usr/bin/env python3
"""Plants single-line faults in the plug-in and minihost's Fixed arithmetic,
one at a time, in a scratch copy of this tree, and says which of them the
fast test programs miss.

Each fault below is a plausible slip: a wrong constant, a bound off by one, a
missing call, a swapped argument. The copy is built with AddressSanitizer and
UndefinedBehaviorSanitizer, as the test command builds the native tests once
more, so that a fault that only writes a byte too far is caught too. A fault
is killed when a test program fails (or hangs) with it; a fault that does not
compile is not counted. Not part of the test command: it takes a while.

Usage: scripts/mutate.py [--scratch DIR] [--only TEXT] [--jobs N]

Keep the table current as the code moves: a fault whose text is no longer in
its file is reported as stale. The Windows platform layer is left out: only
the native tree is built here, and the Windows tests under Wine cover it.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PROGRAMS = ["conformance_tests", "plugin_unit_tests", "minihost_unit_tests"]

# (file, text as it stands, text with the fault, what the fault is)
FAULTS = [
    # Dispatch and lifecycle.
    ("plugin/framework/plugin_main.cpp", "if (result != 0) ReportError(head, result);",
     "if (result > 0) ReportError(head, result);", "negative host codes go unreported"),
    ("plugin/framework/plugin_main.cpp", "is(selector, kSPInterfaceShutdownSelector)) {",
     "is(selector, kSPInterfaceAboutSelector)) {", "Shutdown routed as About"),
    ("plugin/framework/plugin_main.cpp", "  ReleaseSuites(basic);\n  return result;",
     "  return result;", "the suites are never given back"),
    ("plugin/framework/plugin_main.cpp", "if (message->dialog != nullptr) sADMDialog->destroy(message->dialog);",
     "sADMDialog->destroy(message->dialog);", "Close destroys a null dialog"),
    ("plugin/framework/plugin_main.cpp", "message->filter != gPluginGlobals->filterHandles[0]",
     "message->filter != gPluginGlobals->filterHandles[1]", "the dialog answers to the wrong filter"),
    ("plugin/framework/suite_table.cpp", "  if (suiteNesting == 0) {", "  if (suiteNesting <= 1) {",
     "nested messages acquire again"),
    ("plugin/framework/suite_table.cpp", "if (suiteNesting == 1) error = ReleaseRows(basic, heldRows);",
     "if (suiteNesting == 2) error = ReleaseRows(basic, heldRows);", "the outermost release gives nothing back"),
    ("plugin/framework/suite_table.cpp", "    *entry.slot = nullptr;\n    heldRows",
     "    heldRows", "a released suite's pointer stays set"),
    ("plugin/framework/lifecycle.cpp", "  suiteNesting = 0;\n  return 0;", "  return 0;",
     "Reload keeps the nesting of the library before"),
    ("plugin/framework/lifecycle.cpp", "  message->globals = nullptr;\n  return error;", "  return error;",
     "Shutdown leaves the globals word in the message"),
    ("plugin/framework/lifecycle.cpp", "    message->refCon = 0;\n", "",
     "the word after the property block is left as the host gave it"),
    ("plugin/framework/lifecycle.cpp", "return (length + 3) & ~3;", "return (length + 4) & ~3;",
     "the export property's names padded one word too far"),
    ("plugin/framework/lifecycle.cpp", "return (length + 3) & ~3;", "return length;",
     "the export property's names not padded"),
    ("plugin/framework/lifecycle.cpp", "  sBlocks->freeBlock(message->property);\n", "",
     "the property block is never freed"),
    ("plugin/framework/lifecycle.cpp", "  std::memset(block, 0, sizeof(PluginGlobals));\n", "",
     "the globals block is left as the host gave it"),
    ("plugin/framework/filter_registration.cpp", "constexpr int16_t kLastStringIndex = 20;",
     "constexpr int16_t kLastStringIndex = 22;", "an eleventh filter overflows the handles"),
    ("plugin/framework/filter_registration.cpp", "index + 1, title,", "index, title,",
     "the title read from the category's index"),
    ("plugin/framework/filter_registration.cpp", "constexpr int32_t kMenuTextMaxLength = 65;",
     "constexpr int32_t kMenuTextMaxLength = 66;", "menu texts read one character longer"),
    ("plugin/framework/plugin_globals.h", "constexpr int kMaxFilters = 10;", "constexpr int kMaxFilters = 9;",
     "room for one filter fewer"),
    ("plugin/framework/pstring.cpp", "if (length > 255) return nullptr;", "if (length > 256) return nullptr;",
     "a 256-byte text becomes a PString"),
    ("plugin/framework/pstring.cpp", "  buffer[length] = 0;\n", "", "PToCString leaves no terminator"),
    ("plugin/framework/platform_posix.cpp", "  if (MessageBeep != nullptr) MessageBeep(0);\n", "",
     "the beep is never sounded"),
    # Dialogs.
    ("plugin/dialogs/about_box.cpp", "  ShowAboutBox(message);\n  return 0;", "  return ShowAboutBox(message);",
     "About returns the dialog's result"),
    ("plugin/dialogs/about_box.cpp", "sADMItem->setNotifyProc(sADMDialog->getItem(dialog, kOKItem), OkButtonNotify);",
     "sADMItem->setNotifyProc(sADMDialog->getItem(dialog, kOKItem), nullptr);", "the About box's OK has no procedure"),
    ("plugin/dialogs/ok_button.cpp", "return sADMItem->defaultNotify(item, notifier);",
     "(void)item;\n  (void)notifier;\n  return 0;",
     "OK no longer ends the dialog"),
    ("plugin/dialogs/error_report.cpp", "constexpr int32_t kKeyMaxLength = 255;",
     "constexpr int32_t kKeyMaxLength = 256;", "a long key is read one byte past its buffer"),
    ("plugin/dialogs/error_report.cpp", "constexpr int32_t kMessageMaxLength = 255;",
     "constexpr int32_t kMessageMaxLength = 256;", "a long message is read one byte past its buffer"),
    ("plugin/dialogs/error_report.cpp", "if (upper == 0 || upper == 0xFFFF) {", "if (upper == 0) {",
     "negative numbers shown as four characters"),
    ("plugin/dialogs/error_report.cpp", "matched ? index + 1 : index - 1", "matched ? index + 1 : index + 1",
     "an unknown code shows the wrong message"),
    ("plugin/dialogs/error_report.cpp", "if (error == 0 || error == kUserCancelledError) return;",
     "if (error == 0) return;", "a cancel is reported as an error"),
    ("plugin/dialogs/error_report.cpp", "uint32_t byte = i < key[0] ? key[1 + i] : 0;", "uint32_t byte = key[1 + i];",
     "a short key is read past its text"),
    ("plugin/dialogs/error_report.cpp", "return static_cast<int16_t>(value >> 16);",
     "return static_cast<int16_t>(value >> 15);", "number keys read at twice their value"),
    ("plugin/dialogs/parameters_dialog.cpp", "SetUpNumberField(angleX, kMinAngle, kMaxAngle, params->angleX);",
     "SetUpNumberField(angleX, kMinAngle, kMaxPerspective, params->angleX);", "angle X limited to 100"),
    ("plugin/dialogs/parameters_dialog.cpp", "SetUpNumberField(angleZ, kMinAngle, kMaxAngle, params->angleZ);",
     "SetUpNumberField(angleZ, kMinPerspective, kMaxAngle, params->angleZ);", "angle Z limited below by 0"),
    ("plugin/dialogs/parameters_dialog.cpp",
     "SetUpNumberField(perspective, kMinPerspective, kMaxPerspective, params->perspective);",
     "SetUpNumberField(perspective, kMinAngle, kMaxPerspective, params->perspective);",
     "the perspective may go below 0"),
    ("plugin/filter/parameter_limits.h", "constexpr Fixed kMaxAngle = 0x01680000;",
     "constexpr Fixed kMaxAngle = 0x01670000;", "the angles' maximum one degree short"),
    ("plugin/filter/parameter_limits.h", "constexpr Fixed kDefaultPerspective = 5 * kFixedOne;",
     "constexpr Fixed kDefaultPerspective = 4 * kFixedOne;", "a new record's perspective is 4"),
    ("plugin/resources/resource_ids.h", "#define kAngleZItem 6", "#define kAngleZItem 7",
     "angle Z looked for at the next item"),
    ("plugin/resources/resource_ids.h", "#define kErrorCodeItem 3", "#define kErrorCodeItem 2",
     "the code written over the message"),
    ("plugin/dialogs/parameters_dialog.cpp", "if (item == kOKItem) return 0;", "if (item != kCancelItem) return 0;",
     "Escape counts as OK"),
    ("plugin/dialogs/parameters_dialog.cpp", "  params->hasDialogPos = 1;\n", "", "OK does not note the position"),
    ("plugin/dialogs/parameters_dialog.cpp", "  sADMItem->selectAll(angleX);\n", "",
     "angle X's text is not selected"),
    ("plugin/dialogs/parameters_dialog.cpp",
     "  std::memcpy(RotationParamsOf(message), &savedParams, sizeof(RotationParams));\n", "",
     "Cancel keeps what Preview wrote"),
    ("plugin/dialogs/parameters_dialog.cpp",
     "restores the saved record.\n  params->angleX = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleXItem));\n",
     "restores the saved record.\n", "Preview leaves angle X out of the record"),
    ("plugin/dialogs/wire_frame_preview.cpp", "  frame.left += 1;", "  frame.left += 2;",
     "the frame two units in on the left"),
    ("plugin/dialogs/wire_frame_preview.cpp", "static_cast<uint32_t>(value) + 0x8000u", "static_cast<uint32_t>(value) + 0x7FFFu",
     "half pixels rounded down"),
    ("plugin/dialogs/wire_frame_preview.cpp", "e == kPreviewEdgeCount - 1 ? kContrastColour",
     "e == kPreviewEdgeCount - 2 ? kContrastColour", "the wrong edge in the contrasting colour"),
    ("plugin/dialogs/wire_frame_preview.cpp", "{0, kNineTenths, 0}", "{0, kOne, 0}", "the arrow's tip moved"),
    # The filter.
    ("plugin/filter/fixed_constants.h", "constexpr Fixed kTenth = 0x1999;", "constexpr Fixed kTenth = 0x199A;",
     "0.1 held as the nearest value"),
    ("plugin/filter/fixed_constants.h", "constexpr Fixed kFocalFactor = 0x26666;",
     "constexpr Fixed kFocalFactor = 0x26667;", "2.4 held as the nearest value"),
    ("plugin/filter/rotation.cpp", "Fixed FractToFixed(Fract value) { return (value + 0x2000) >> 14; }",
     "Fixed FractToFixed(Fract value) { return (value + 0x1FFF) >> 14; }", "Fract halves rounded down"),
    ("plugin/filter/rotation.cpp", "return Rotation{CosTurns(ax), SinTurns(ax),", "return Rotation{SinTurns(ax), CosTurns(ax),",
     "sine and cosine of X swapped"),
    ("plugin/filter/rotation.h", "Negate(m.fixedMul(r.sinX, *z))", "m.fixedMul(r.sinX, *z)",
     "the turn about X loses a sign"),
    ("plugin/filter/rotation.h", "  if (*z == 0) {", "  if (*z == 1) {", "a zero depth is divided by"),
    ("plugin/filter/rotation_params.cpp", "  std::memset(params, 0, sizeof(RotationParams));\n", "",
     "a new record is left as the host gave it"),
    ("plugin/filter/rotation_params.cpp", "if (params == nullptr) return kNoParametersError;",
     "if (params == nullptr) return 0;", "no record reported as success"),
    ("plugin/filter/wrapping_arithmetic.h", "static_cast<int32_t>(0u - static_cast<uint32_t>(value))",
     "static_cast<int32_t>(~static_cast<uint32_t>(value))", "negation one short"),
    ("plugin/filter/selection.cpp", "if (result == 0 && *count <= 0) result = kNoSelectionError;",
     "if (result == 0 && *count < 0) result = kNoSelectionError;", "an empty selection is not refused"),
    ("plugin/filter/selection.cpp", "  if (*list != nullptr) sMdMemory->disposeHandle(*list);\n", "",
     "a refused selection's list is never disposed"),
    ("plugin/filter/selection.cpp", "total = WrappingSum(total, segments);", "total = segments;",
     "the progress maximum counts the last path only"),
    ("plugin/filter/selection.cpp", "WrappingSum(accumulator.top, accumulator.bottom)",
     "WrappingSum(accumulator.top, accumulator.top)", "the centre's height from the top alone"),
    ("plugin/filter/transform.cpp", "    if (result != 0) break;\n",
     "    if (result != 0 && sUser->cancelled() != 0) result = kUserCancelledError;\n    if (result != 0) break;\n",
     "a pending cancel turns an error into STOP"),
    ("plugin/filter/transform.cpp", "sUser->updateProgress(WrappingSum(segmentsDone, s), segmentTotal);",
     "sUser->updateProgress(WrappingSum(segmentsDone, s + 1), segmentTotal);", "progress one segment ahead"),
    ("plugin/filter/transform.cpp", "    error = sPath->setPathSegments(art, s, 1, &segment);\n    if (error != 0) return error;\n    sUser->updateProgress(",
     "    error = sPath->setPathSegments(art, s, 1, &segment);\n    sUser->updateProgress(",
     "a refused write still reports progress and goes on"),
    ("plugin/filter/transform.cpp", "Fixed extent = width > topToBottom ? width : topToBottom;",
     "Fixed extent = width < topToBottom ? width : topToBottom;", "the smaller extent"),
    ("plugin/filter/transform.cpp", "frame.depthShift = m.fixedMul(kMinusFour, k);",
     "frame.depthShift = m.fixedMul(kMinusFour, kHalf);", "the perspective no longer moves the viewer"),
    ("plugin/filter/transform.cpp", "point->v = m.fixedAdd(y, frame.top);", "point->v = m.fixedAdd(y, frame.left);",
     "points placed from the left edge vertically"),
    ("plugin/filter/transform.cpp", "  sMdMemory->disposeHandle(list);\n  return result;", "  return result;",
     "the art list is never disposed"),
    # minihost's Fixed arithmetic.
    ("minihost/core/fixed/fixed_arithmetic.h", "return (product + 0x8000) >> 16;", "return (product + 0x7FFF) >> 16;",
     "products' halves rounded down"),
    ("minihost/core/fixed/fixed_arithmetic.h", "quotient += 2 * remainder >= divisor ? 1 : 0;",
     "quotient += 2 * remainder > divisor ? 1 : 0;", "quotients' halves rounded towards zero"),
    ("minihost/core/fixed/fixed_arithmetic.h", "if (value > INT32_MAX) return INT32_MAX;",
     "if (value > INT32_MAX) return INT32_MAX - 1;", "saturation one short"),
    ("minihost/core/fixed/fixed_arithmetic.h", "if (b == 0) return a >= 0 ? INT32_MAX : INT32_MIN;",
     "if (b == 0) return a > 0 ? INT32_MAX : INT32_MIN;", "0 / 0 gives the negative extreme"),
    ("minihost/core/fixed/fixed_arithmetic.h", "result.top = a.top > b.top ? a.top : b.top;",
     "result.top = a.top < b.top ? a.top : b.top;", "the union's top is the lower"),
    ("minihost/core/fixed/fixed_arithmetic.h", "static_cast<uint32_t>(a) + static_cast<uint32_t>(b));",
     "static_cast<uint32_t>(a) - static_cast<uint32_t>(b));", "add subtracts"),
    ("minihost/core/fixed/fixed_trigonometry.cpp", "bool up = v.hi >= 0 ? rest >= 0.5 : rest > 0.5;",
     "bool up = v.hi >= 0 ? rest > 0.5 : rest > 0.5;", "positive sines' halves rounded down"),
    ("minihost/core/fixed/fixed_text.cpp", "uint64_t scaled = (magnitude * 10000 + 32768) / 65536;",
     "uint64_t scaled = (magnitude * 10000 + 32767) / 65536;", "number text rounds halves down"),
    ("minihost/core/fixed/fixed_text.cpp", "} else if (c == '.' && point < 0) {", "} else if (c == '.') {",
     "a second point is read as the first"),
]

# Faults that no test can tell from the code as it is, and why.
EQUIVALENT = {
    "nested messages acquire again":
        "a nested message's walk skips every row the outermost message holds, and it holds them all",
    "the export property's names padded one word too far":
        "the one name listed is 17 bytes with its terminator, which both round up to 20",
    "positive sines' halves rounded down":
        "the sine or cosine of a non-zero rational is transcendental, so it is never a whole number of "
        "2^-30 and a half; sin 0 and cos 0 are whole",
}


def copy_tree(scratch):
    listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard"], cwd=ROOT, check=True,
                            capture_output=True, text=True).stdout.split("\n")
    if os.path.isdir(scratch):
        for name in os.listdir(scratch):
            if name != "build":
                path = os.path.join(scratch, name)
                shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
    for name in filter(None, listed):
        target = os.path.join(scratch, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy(os.path.join(ROOT, name), target)


def build(scratch, jobs):
    result = subprocess.run(["cmake", "--build", os.path.join(scratch, "build"), "-j", str(jobs), "--target", "vantrel"]
                            + PROGRAMS, capture_output=True, text=True)
    return result.returncode == 0


def tests_pass(scratch):
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1",
               LSAN_OPTIONS="suppressions=" + os.path.join(scratch, "tests", "leak_suppressions.txt"),
               UBSAN_OPTIONS="halt_on_error=1")
    for program in PROGRAMS:
        try:
            result = subprocess.run([os.path.join(scratch, "build", program), "--gtest_brief=1"], env=env,
                                    capture_output=True, timeout=180)
        except subprocess.TimeoutExpired:
            return False
        if result.returncode != 0:
            return False
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scratch", default="/tmp/vantrel-mutants")
    parser.add_argument("--only", default="", help="only the faults whose file or description holds this text")
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    scratch = args.scratch
    os.makedirs(scratch, exist_ok=True)
    copy_tree(scratch)
    subprocess.run(["cmake", "-S", scratch, "-B", os.path.join(scratch, "build"), "-DVANTREL_WARNINGS_AS_ERRORS=ON",
                    "-DVANTREL_SANITIZE=ON", "-DCMAKE_BUILD_TYPE=Debug"], check=True, capture_output=True)
    if not build(scratch, args.jobs) or not tests_pass(scratch):
        sys.exit("mutate: the tree as it is does not build or pass its tests")

    killed, survived, invalid, stale, equivalent = [], [], [], [], []
    chosen = [f for f in FAULTS if args.only in f[0] or args.only in f[3]]
    for number, (name, text, faulty, what) in enumerate(chosen, 1):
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
            if not build(scratch, args.jobs):
                outcome, bucket = "does not compile", invalid
            elif tests_pass(scratch):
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
    print("\nkilled %d of %d valid faults; %d equivalent, %d do not compile, %d stale"
          % (len(killed), valid, len(equivalent), len(invalid), len(stale)))
    for label in survived:
        print("survived: " + label)
    for label in equivalent:
        print("equivalent: %s (%s)" % (label, EQUIVALENT[label.split(": ", 1)[1]]))
    for label in stale:
        print("stale: " + label)
    sys.exit(1 if survived or stale else 0)


if __name__ == "__main__":
    main()
