#include "minihost/svg/path/path_data_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "minihost/core/fixed/fixed_conversion.h"
#include "minihost/svg/drawing_error.h"

namespace minihost::svg {

namespace {

// Appends the decimal text of `value` with `decimals` fraction digits, without trailing zeros.
void AppendDouble(std::string& out, double value, int decimals) {
  char buffer[64];
  auto result =
      std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
  char* end = result.ptr;
  if (decimals > 0) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  std::string_view text(buffer, static_cast<size_t>(end - buffer));
  if (text == "-0") text = "0";
  out.append(text);
}

// "00" to "99", for writing two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The longest text WriteFiveDecimals writes: a sign, 20 digits, a point and 5 decimals.
constexpr size_t kMaxDecimalText = 27;

// Writes digits / 10^5 at `at`, without trailing zeros; returns the end.
char* WriteFiveDecimals(char* at, int64_t digits) {
  uint64_t magnitude =
      digits < 0 ? 0 - static_cast<uint64_t>(digits) : static_cast<uint64_t>(digits);
  if (digits < 0) *at++ = '-';
  uint64_t whole = magnitude / 100000;
  auto fraction = static_cast<unsigned>(magnitude % 100000);
  char wholeText[20];
  char* start = wholeText + sizeof(wholeText);
  while (whole >= 100) {
    start -= 2;
    std::memcpy(start, kDigitPairs + 2 * (whole % 100), 2);
    whole /= 100;
  }
  if (whole >= 10) {
    start -= 2;
    std::memcpy(start, kDigitPairs + 2 * whole, 2);
  } else {
    *--start = static_cast<char>('0' + whole);
  }
  size_t length = static_cast<size_t>(wholeText + sizeof(wholeText) - start);
  std::memcpy(at, start, length);
  at += length;
  if (fraction == 0) return at;
  // All five decimals go down, then the trailing zeros are taken back.
  *at++ = '.';
  *at = static_cast<char>('0' + fraction / 10000);
  unsigned rest = fraction % 10000;
  std::memcpy(at + 1, kDigitPairs + 2 * (rest / 100), 2);
  std::memcpy(at + 3, kDigitPairs + 2 * (rest % 100), 2);
  at += 5;
  while (at[-1] == '0') --at;
  return at;
}

double ReadBack(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Writes user-space points whose page positions are given: the shortest
// decimals that read back, through the element's transform, to the same Fixed pair.
class PointWriter {
 public:
  PointWriter(const Geom::Affine& toPage, size_t elementOffset)
      : toPage_(toPage), fromPage_(toPage.inverse()), elementOffset_(elementOffset) {
    // The usual case, an element with no transform of its own but whole-unit
    // moves: page = (x + e, f - y). Then the decimals are found in integers.
    double e = toPage[4] * kFixedScale, f = toPage[5] * kFixedScale;
    simple_ = toPage[0] == 1 && toPage[1] == 0 && toPage[2] == 0 && toPage[3] == -1 &&
              e == std::floor(e) && f == std::floor(f) && std::fabs(e) < 0x1p40 &&
              std::fabs(f) < 0x1p40;
    offsetH_ = static_cast<int64_t>(e);
    offsetV_ = static_cast<int64_t>(f);
  }

  void Append(std::string& out, const FixedPoint& target) const {
    if (simple_) {
      AppendSimple(out, target);
      return;
    }
    AppendSearched(out, target);
  }

 private:
  // The value rounded to five decimals: within less than half a unit of
  // units / 65536, since 10^-5 / 2 < 1 / 65536 / 2, so it reads back exactly.
  static char* WriteUnits(char* at, int64_t units) {
    int64_t scaled = units * 100000;
    int64_t digits = scaled >= 0 ? (scaled + 32768) >> 16 : -((-scaled + 32768) >> 16);
    return WriteFiveDecimals(at, digits);
  }

  // Both coordinates, written straight into the string's room.
  void AppendSimple(std::string& out, const FixedPoint& target) const {
    size_t size = out.size();
    out.resize(size + 2 * kMaxDecimalText + 1);
    char* at = WriteUnits(out.data() + size, target.h - offsetH_);
    *at++ = ' ';
    at = WriteUnits(at, offsetV_ - target.v);
    out.resize(static_cast<size_t>(at - out.data()));
  }

  void AppendSearched(std::string& out, const FixedPoint& target) const {
    Geom::Point user = Geom::Point(FixedToDouble(target.h), FixedToDouble(target.v)) * fromPage_;
    for (int decimals = 0; decimals <= 12; ++decimals) {
      std::string x, y;
      AppendDouble(x, user[0], decimals);
      AppendDouble(y, user[1], decimals);
      Geom::Point back = Geom::Point(ReadBack(x), ReadBack(y)) * toPage_;
      Fixed h, v;
      if (DoubleToFixed(back[0], &h) && DoubleToFixed(back[1], &v) && h == target.h &&
          v == target.v) {
        out += x;
        out += ' ';
        out += y;
        return;
      }
    }
    throw DrawingError::AtElement(
        elementOffset_,
        "its coordinates cannot be written so that they read back exactly under its transform");
  }

  Geom::Affine toPage_;
  Geom::Affine fromPage_;
  size_t elementOffset_;  // for errors
  bool simple_ = false;
  int64_t offsetH_ = 0;
  int64_t offsetV_ = 0;
};

bool IsStraight(const PathSegment& from, const PathSegment& to) {
  return from.outTangent.h == from.anchor.h && from.outTangent.v == from.anchor.v &&
         to.inTangent.h == to.anchor.h && to.inTangent.v == to.anchor.v;
}

bool SameAnchor(const PathSegment& a, const PathSegment& b) {
  return a.anchor.h == b.anchor.h && a.anchor.v == b.anchor.v;
}

// Returns whether the piece was written as a curve.
bool AppendPiece(std::string& out, const PathSegment& from, const PathSegment& to,
                 const PointWriter& points, bool asCurve = false) {
  bool curve = asCurve || !IsStraight(from, to);
  if (!curve) {
    out += " L ";
  } else {
    out += " C ";
    points.Append(out, from.outTangent);
    out += ' ';
    points.Append(out, to.inTangent);
    out += ' ';
  }
  points.Append(out, to.anchor);
  return curve;
}

}  // namespace

std::string PathDataText(const SvgShape& shape) {
  PointWriter points(shape.toPage, shape.tagOffset);
  std::string data;
  size_t segmentCount = 0;
  for (const Art* path : shape.paths) segmentCount += path->segments().size();
  // Room for the usual text, so that the string grows seldom.
  data.reserve(segmentCount * 120 + 64);
  for (const Art* path : shape.paths) {
    const std::vector<PathSegment>& segments = path->segments();
    if (segments.empty()) continue;
    if (!data.empty()) data += ' ';
    data += "M ";
    points.Append(data, segments[0].anchor);
    bool lastWasCurve = false;
    for (size_t i = 1; i < segments.size(); ++i) {
      lastWasCurve = AppendPiece(data, segments[i - 1], segments[i], points);
    }
    if (path->closed()) {
      // A straight way back is the closing itself. A curved one is drawn to the
      // start, and so is a straight one after a curve that ends on the start:
      // a reader takes a curve back to the start as the closing piece.
      bool curvedBack =
          !IsStraight(segments.back(), segments.front()) ||
          (segments.size() > 1 && lastWasCurve && SameAnchor(segments.back(), segments.front()));
      if (curvedBack) AppendPiece(data, segments.back(), segments.front(), points, true);
      data += " Z";
    }
  }
  return data;
}

}  // namespace minihost::svg
