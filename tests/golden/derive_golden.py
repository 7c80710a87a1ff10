#!/usr/bin/env python3
"""Independent reference for the rotation filter's Go run.

Recomputes, from the written arithmetic rules alone, what a Go run must leave
behind for a handful of small documents: the cached centre and bounds words,
every transformed segment and the sequence of progress reports. The results
are written as a C++ table fragment, golden_runs.inc, next to this script.

Integers model the 32-bit words exactly; doubles appear only where the host
itself works in double precision (sine and cosine, and the extrema of cubic
pieces when it measures art bounds).

Run: python3 derive_golden.py
"""

import math
import os
from fractions import Fraction

INT32_MIN = -(1 << 31)
INT32_MAX = (1 << 31) - 1
ONE = 0x10000
FRACT_ONE = 1 << 30


def wrap32(v):
    """Signed value of the low 32 bits of v."""
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v


def saturate32(v):
    return max(INT32_MIN, min(INT32_MAX, v))


def word(v):
    """Unsigned 32-bit view of a signed value, for output."""
    return v & 0xFFFFFFFF


def to_fixed(points):
    """Exact Fixed value of a decimal number of points."""
    scaled = Fraction(str(points)) * ONE
    assert scaled.denominator == 1, points
    value = int(scaled)
    assert INT32_MIN <= value <= INT32_MAX, points
    return value


# ---- the host's Fixed Math operations ---------------------------------------

def fx_add(a, b):
    return wrap32(a + b)


def fx_neg(a):
    # plain two's-complement negation: the most negative word stays as it is
    return wrap32(-a)


def fx_mul(a, b):
    # halves go towards +infinity: floor(x + 1/2)
    return saturate32((a * b + 0x8000) >> 16)


def round_half_away(num, den):
    """num / den rounded to the nearest integer, halves away from zero."""
    assert den != 0
    negative = (num < 0) != (den < 0)
    n, d = abs(num), abs(den)
    q = (2 * n + d) // (2 * d)
    return -q if negative else q


def fx_div(a, b):
    if b == 0:
        return INT32_MAX if a >= 0 else INT32_MIN
    return saturate32(round_half_away(a * ONE, b))


def nearest_fract(value):
    """Nearest Fract to a double already scaled by 2^30, halves away from zero."""
    exact = Fraction(value)  # the double's exact value
    r = round_half_away(exact.numerator, exact.denominator)
    return max(-FRACT_ONE, min(FRACT_ONE, r))


def fx_sine(x):
    return nearest_fract(math.sin(x / 65536.0) * float(FRACT_ONE))


def fx_cosine(x):
    return nearest_fract(math.cos(x / 65536.0) * float(FRACT_ONE))


def rect_union(a, b):
    """Rectangles are (left, top, right, bottom) with y growing upwards."""
    return (min(a[0], b[0]), max(a[1], b[1]), max(a[2], b[2]), min(a[3], b[3]))


# ---- rotation and projection -------------------------------------------------

TWO = 0x20000
PI = 0x3243F


def _turns_to_fixed(t, trig):
    u = fx_mul(t, TWO)
    u = fx_mul(u, PI)
    f = trig(u)
    return (f + 0x2000) >> 14  # Python's >> keeps the sign, like an arithmetic shift


def cos_turns(t):
    return _turns_to_fixed(t, fx_cosine)


def sin_turns(t):
    return _turns_to_fixed(t, fx_sine)


def rotate_point(x, y, z, ax, ay, az):
    """Returns the new (x, y, z); every operation in the host's order."""
    y1 = fx_add(fx_mul(cos_turns(ax), y), fx_neg(fx_mul(sin_turns(ax), z)))
    z1 = fx_add(fx_mul(sin_turns(ax), y), fx_mul(cos_turns(ax), z))
    x1 = fx_add(fx_mul(cos_turns(ay), x), fx_mul(sin_turns(ay), z1))
    z2 = fx_add(fx_mul(cos_turns(ay), z1), fx_neg(fx_mul(sin_turns(ay), x)))
    x2 = fx_add(fx_mul(cos_turns(az), x1), fx_neg(fx_mul(sin_turns(az), y1)))
    y2 = fx_add(fx_mul(sin_turns(az), x1), fx_mul(cos_turns(az), y1))
    return x2, y2, z2


def project_point(x, y, z, depth_shift, focal, origin_x, origin_y):
    z = fx_add(z, depth_shift)
    if z == 0:
        return origin_x, origin_y, 0
    x = fx_add(origin_x, fx_div(fx_mul(x, focal), z))
    y = fx_add(origin_y, fx_div(fx_mul(y, focal), z))
    return x, y, z


# ---- art bounds as the host measures them ------------------------------------

def _cubic_extrema(p0, p1, p2, p3):
    """Values of one coordinate of a cubic at the interior zeros of its derivative."""
    # derivative / 3 = a t^2 + b t + c
    a = -p0 + 3.0 * p1 - 3.0 * p2 + p3
    b = 2.0 * (p0 - 2.0 * p1 + p2)
    c = p1 - p0
    roots = []
    if a == 0.0:
        if b != 0.0:
            roots.append(-c / b)
    else:
        disc = b * b - 4.0 * a * c
        if disc >= 0.0:
            s = math.sqrt(disc)
            roots.append((-b + s) / (2.0 * a))
            roots.append((-b - s) / (2.0 * a))
    values = []
    for t in roots:
        if 0.0 < t < 1.0:
            mt = 1.0 - t
            values.append(mt * mt * mt * p0 + 3.0 * mt * mt * t * p1
                          + 3.0 * mt * t * t * p2 + t * t * t * p3)
    return values


def art_bounds(segments, closed):
    """(left, top, right, bottom) in Fixed, top >= bottom."""
    if not segments:
        return (0, 0, 0, 0)
    pts = [tuple(v / 65536.0 for v in seg[:6]) for seg in segments]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    pieces = list(zip(range(len(pts) - 1), range(1, len(pts))))
    if closed and len(pts) > 1:
        pieces.append((len(pts) - 1, 0))
    for i, j in pieces:
        # anchor i, out i, in j, anchor j
        xs += _cubic_extrema(pts[i][0], pts[i][4], pts[j][2], pts[j][0])
        ys += _cubic_extrema(pts[i][1], pts[i][5], pts[j][3], pts[j][1])
    left = math.floor(min(xs) * 65536.0)
    bottom = math.floor(min(ys) * 65536.0)
    right = math.ceil(max(xs) * 65536.0)
    top = math.ceil(max(ys) * 65536.0)
    return (left, top, right, bottom)


# ---- the Go run ---------------------------------------------------------------

def selection_cache(paths):
    """centerX, centerY, left, top, right, bottom for the selected paths in order."""
    acc = None
    for segments, closed in paths:
        r = art_bounds(segments, closed)
        acc = r if acc is None else rect_union(acc, r)
    left, top, right, bottom = acc
    center_x = fx_div(wrap32(left + right), TWO)
    center_y = fx_div(wrap32(top + bottom), TWO)
    return (center_x, center_y, left, top, right, bottom)


def perspective_factor(perspective):
    return fx_add(fx_mul(perspective, 0x1999), 0x8000)


def transform_point(px, py, cache, angles, perspective):
    center_x, center_y, left, top, right, bottom = cache
    angle_x, angle_y, angle_z = angles
    w = fx_add(right, fx_neg(left))
    h = fx_add(bottom, fx_neg(top))
    half_w = fx_div(w, TWO)
    half_h = fx_div(h, TWO)
    k = perspective_factor(perspective)
    focal = fx_mul(fx_mul(half_h, 0x26666), k)

    x = fx_add(px, fx_neg(center_x))
    y = fx_add(py, fx_neg(center_y))
    extent = w if w > h else h
    x = fx_div(x, fx_div(extent, TWO))
    y = fx_div(y, fx_div(extent, TWO))
    z = 0
    x, y, z = rotate_point(x, y, z,
                           fx_div(angle_x, 0x1680000),
                           fx_div(angle_y, wrap32(0xFE980000)),
                           fx_div(angle_z, wrap32(0xFE980000)))
    depth_shift = fx_mul(wrap32(0xFFFC0000), perspective_factor(perspective))
    x, y, z = project_point(x, y, z, depth_shift, focal, half_w, half_h)
    return fx_add(x, left), fx_add(y, top)


NO_SELECTION = 0x2173656C  # '!sel'


def go_run(paths, angles, perspective):
    """Returns (result, cache, transformed paths, progress reports)."""
    cache = selection_cache(paths)
    _, _, left, top, right, bottom = cache
    # Bounds without width or height leave nothing to turn by: refused before
    # any point moves.
    if left == right or top == bottom:
        return NO_SELECTION, cache, [list(segments) for segments, _ in paths], []
    total = sum(len(segments) for segments, _ in paths)
    done = 0
    out_paths = []
    progress = []
    for segments, _closed in paths:
        out = []
        for s, seg in enumerate(segments):
            moved = []
            for i in range(3):  # anchor, in, out
                moved += transform_point(seg[2 * i], seg[2 * i + 1], cache, angles, perspective)
            out.append(tuple(moved) + (seg[6],))
            progress.append((done + s, total))
        done += len(segments)
        progress.append((done, total))
        out_paths.append(out)
    return 0, cache, out_paths, progress


# ---- the documents ------------------------------------------------------------

def straight(x, y):
    return ((x, y), (x, y), (x, y))


def build_paths(layout):
    """layout: list of (closed, [(anchor, in, out) in points]); adds host data words."""
    paths = []
    index = 0
    for closed, segs in layout:
        segments = []
        for anchor, tin, tout in segs:
            words = [to_fixed(v) for pt in (anchor, tin, tout) for v in pt]
            segments.append(tuple(words) + (0x5EED0000 + index,))
            index += 1
        paths.append((segments, closed))
    return paths


DOCUMENTS = [
    ("square",
     [(True, [straight(0, 0), straight(100, 0), straight(100, 100), straight(0, 100)])],
     [((0, 0, 0), 5), ((30, 20, 10), 5)]),
    ("closed curve",
     [(True, [((250, 300), (250, 272.5), (250, 327.5)),
              ((200, 350), (227.5, 350), (172.5, 350)),
              ((150, 300), (150, 327.5), (150, 272.5)),
              ((200, 250), (172.5, 250), (227.5, 250))])],
     [((45, -30, 60), 12.5), ((0, 0, 0), 5)]),
    ("several paths",
     [(False, [straight(10, 10), straight(60, 40), straight(110, 10), straight(160, 40)]),
      (True, [straight(20, 100), straight(80, 180), straight(140, 100)]),
      (False, [((0, 200), (0, 200), (30, 260)),
               ((90, 200), (60, 140), (90, 200))])],
     [((-90, 15.5, 200), 0), ((10, 80, -45), 100)]),
    ("horizontal line",
     [(False, [straight(10, 50), straight(90, 50)])],
     [((30, 40, 50), 5)]),
    ("point",
     [(False, [straight(5, 5)])],
     [((0, 0, 0), 5)]),
]


# ---- output -------------------------------------------------------------------

def hex_list(values):
    return "{" + ", ".join("0x%08X" % word(v) for v in values) + "}"


def segment_table(paths, indent):
    lines = []
    for segments in paths:
        rows = (",\n" + indent + "  ").join(hex_list(seg) for seg in segments)
        lines.append("{\n" + indent + "  " + rows + "}")
    return "{" + (",\n" + indent).join(lines) + "}"


def number_text(v):
    return ("%g" % v) if isinstance(v, float) else str(v)


def render_run(name, paths, angles_pts, perspective_pts):
    angles = tuple(to_fixed(a) for a in angles_pts)
    perspective = to_fixed(perspective_pts)
    result, cache, out_paths, progress = go_run(paths, angles, perspective)
    label = ",".join(number_text(a) for a in angles_pts) + " p" + number_text(perspective_pts)
    ind = "   "
    closed = ", ".join("true" if c else "false" for _, c in paths)
    return "".join([
        '{"%s", "%s", /*angles*/ %s, /*perspective*/ 0x%08X, /*result*/ 0x%08X,\n' % (
            name, label, hex_list(angles), word(perspective), result),
        ind + "/*cache: centerX, centerY, left, top, right, bottom*/ %s,\n" % hex_list(cache),
        ind + "/*closed per path*/ {%s},\n" % closed,
        ind + "/*input segments: per path, per segment: anchor h, v, in h, v, out h, v, hostData*/\n",
        ind + segment_table([segs for segs, _ in paths], ind) + ",\n",
        ind + "/*segments: per path, per segment: anchor h, v, in h, v, out h, v, hostData*/\n",
        ind + segment_table(out_paths, ind) + ",\n",
        ind + "/*progress (current,total) pairs*/ {"
        + ", ".join("{%d,%d}" % p for p in progress) + "}},\n",
    ])


def main():
    parts = [
        "// Generated by derive_golden.py; do not edit by hand. Regenerate with:\n"
        "//   python3 derive_golden.py\n"
        "// One entry per Go run: name, run label, angles, perspective, the result, the cached\n"
        "// centre and bounds, each path's closed flag, the input segments, the\n"
        "// segments after the run and the progress reports in order.\n"
    ]
    for name, layout, runs in DOCUMENTS:
        paths = build_paths(layout)
        for angles, perspective in runs:
            parts.append(render_run(name, paths, angles, perspective))
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden_runs.inc")
    with open(target, "w", encoding="ascii", newline="\n") as f:
        f.write("".join(parts))


if __name__ == "__main__":
    main()
