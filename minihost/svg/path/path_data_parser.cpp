#include "minihost/svg/path/path_data_parser.h"

#include <2geom/elliptical-arc.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "minihost/svg/drawing_error.h"
#include "minihost/svg/svg_values.h"

namespace minihost::svg {

namespace {

// What the parser says of anything that is not path data, at the element
// whose data it is; where it went wrong is noted beside each call.
[[noreturn]] void Invalid(size_t elementOffset) {
  throw DrawingError::AtElement(elementOffset, "invalid path data");
}

// Characters, numbers and flags of path data, one at a time.
class Reader {
 public:
  Reader(std::string_view text, size_t elementOffset)
      : at_(text.data()), end_(text.data() + text.size()), elementOffset_(elementOffset) {}

  void SkipSpaces() {
    while (at_ < end_ && IsSpace(*at_)) ++at_;
  }
  // Spaces, at most one comma, spaces. A comma must be followed by a number.
  void SkipSeparator() {
    SkipSpaces();
    comma_ = at_ < end_ && *at_ == ',';
    if (comma_) {
      ++at_;
      SkipSpaces();
    }
  }
  bool AfterComma() const { return comma_; }
  bool AtEnd() const { return at_ >= end_; }
  char Peek() const { return *at_; }
  char Take() { return *at_++; }
  bool AtNumber() const {
    return at_ < end_ &&
           ((*at_ >= '0' && *at_ <= '9') || *at_ == '-' || *at_ == '+' || *at_ == '.');
  }

  double Number() {
    const char* start = at_;
    const char* p = at_;
    bool negative = false;
    if (p < end_ && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // Digits are gathered while they are scanned: plain decimals of up to
    // fifteen digits are the quotient of two exact doubles, which is the
    // correctly rounded value, as a general reader gives it.
    uint64_t digits = 0;
    int count = 0;
    const char* digitsStart = p;
    while (p < end_ && static_cast<unsigned>(*p - '0') < 10)
      digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
    bool wholeDigits = p > digitsStart;
    count = static_cast<int>(p - digitsStart);
    int fraction = 0;
    if (p < end_ && *p == '.') {
      ++p;
      const char* fractionStart = p;
      while (p < end_ && static_cast<unsigned>(*p - '0') < 10)
        digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
      fraction = static_cast<int>(p - fractionStart);
      count += fraction;
    }
    if (!wholeDigits && fraction == 0) Invalid(elementOffset_);  // a number was expected
    bool exponent = false;
    if (p < end_ && (*p == 'e' || *p == 'E')) {
      const char* e = p + 1;
      if (e < end_ && (*e == '+' || *e == '-')) ++e;
      if (e < end_ && *e >= '0' && *e <= '9') {
        while (e < end_ && *e >= '0' && *e <= '9') ++e;
        p = e;
        exponent = true;
      }
    }
    if (!exponent && count <= 15) {
      static const double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
      double value = static_cast<double>(digits) / kPowers[fraction];
      at_ = p;
      return negative ? -value : value;
    }
    const char* from = *start == '+' ? start + 1 : start;
    double value = 0;
    auto result = std::from_chars(from, p, value);
    if (result.ptr != p) Invalid(elementOffset_);  // a number was expected
    // Out of range reads as infinity, as a general reader gives it; the caller refuses it.
    if (result.ec == std::errc::result_out_of_range)
      value = std::strtod(std::string(from, p).c_str(), nullptr);
    at_ = p;
    return value;
  }

  bool Flag() {
    if (at_ >= end_ || (*at_ != '0' && *at_ != '1'))
      Invalid(elementOffset_);  // a flag was expected
    return *at_++ == '1';
  }

 private:
  const char* at_;
  const char* end_;
  size_t elementOffset_;
  bool comma_ = false;
};

// The commands of path data, each handed to the sink as lib2geom's parser
// hands it: the same calls, in the same order, with the same numbers.
class Commands {
 public:
  Commands(std::string_view data, Geom::PathSink& sink, size_t elementOffset)
      : in_(data, elementOffset), sink_(sink), elementOffset_(elementOffset) {}

  void Run() {
    while (true) {
      in_.SkipSpaces();
      if (in_.AfterComma() && !in_.AtNumber())
        Invalid(elementOffset_);  // a number was expected after a comma
      if (in_.AtEnd()) break;
      if (!in_.AtNumber()) {
        command_ = in_.Take();
      } else if (command_ == 0 || command_ == 'Z' || command_ == 'z') {
        Invalid(elementOffset_);  // a command was expected
      }
      relative_ = command_ >= 'a' && command_ <= 'z';
      char upper = relative_ ? static_cast<char>(command_ - 'a' + 'A') : command_;
      if (!started_ && upper != 'M') Invalid(elementOffset_);  // path data must begin with a move
      if (upper == 'M') {
        Move();
        continue;
      }
      Draw(upper);
      previous_ = upper;
      if (upper == 'Z') {
        in_.SkipSpaces();
        if (!in_.AtEnd() && in_.AtNumber()) Invalid(elementOffset_);  // a command was expected
      }
    }
    sink_.flush();
  }

 private:
  void Draw(char upper) {
    switch (upper) {
      case 'Z':
        Close();
        break;
      case 'L':
        Line();
        break;
      case 'H':
        Horizontal();
        break;
      case 'V':
        Vertical();
        break;
      case 'C':
        Cubic(false);
        break;
      case 'S':
        Cubic(true);
        break;
      case 'Q':
        Quadratic(false);
        break;
      case 'T':
        Quadratic(true);
        break;
      case 'A':
        Arc();
        break;
      default:
        Invalid(elementOffset_);  // an unknown command
    }
  }

  // A coordinate pair, taken from the current point when the command is relative.
  Geom::Point Point() {
    double x = in_.Number();
    in_.SkipSeparator();
    double y = in_.Number();
    in_.SkipSeparator();
    return relative_ ? current_ + Geom::Point(x, y) : Geom::Point(x, y);
  }

  double Number() {
    double value = in_.Number();
    in_.SkipSeparator();
    return value;
  }

  bool Flag() {
    bool value = in_.Flag();
    in_.SkipSeparator();
    return value;
  }

  void Move() {
    in_.SkipSpaces();
    Geom::Point p = Point();
    sink_.moveTo(p);
    current_ = start_ = p;
    started_ = true;
    // Pairs that follow are lines, relative when the move was.
    command_ = relative_ ? 'l' : 'L';
    previous_ = 'M';
    cubicHandle_ = quadHandle_ = current_;
  }

  void Close() {
    sink_.closePath();
    current_ = start_;
  }

  void LineTo(Geom::Point p) {
    sink_.lineTo(p);
    current_ = p;
  }

  void Line() {
    in_.SkipSpaces();
    LineTo(Point());
  }

  void Horizontal() {
    in_.SkipSpaces();
    double x = Number();
    LineTo(Geom::Point(relative_ ? current_[Geom::X] + x : x, current_[Geom::Y]));
  }

  void Vertical() {
    in_.SkipSpaces();
    double y = Number();
    LineTo(Geom::Point(current_[Geom::X], relative_ ? current_[Geom::Y] + y : y));
  }

  // A smooth curve's first control point mirrors the last one of a curve before it.
  void Cubic(bool smooth) {
    in_.SkipSpaces();
    Geom::Point c1;
    if (!smooth) {
      c1 = Point();
    } else {
      c1 = (previous_ == 'C' || previous_ == 'S') ? current_ + (current_ - cubicHandle_) : current_;
    }
    Geom::Point c2 = Point();
    Geom::Point p = Point();
    sink_.curveTo(c1, c2, p);
    cubicHandle_ = c2;
    current_ = p;
  }

  void Quadratic(bool smooth) {
    in_.SkipSpaces();
    Geom::Point c =
        !smooth ? Point()
                : ((previous_ == 'Q' || previous_ == 'T') ? current_ + (current_ - quadHandle_)
                                                          : current_);
    Geom::Point p = Point();
    sink_.quadTo(c, p);
    quadHandle_ = c;
    current_ = p;
  }

  void Arc() {
    in_.SkipSpaces();
    double rx = Number();
    double ry = Number();
    double angle = Number();
    bool large = Flag();
    bool sweep = Flag();
    Geom::Point p = Point();
    // Handed on as the arc it makes, radii corrected, as lib2geom hands arcs on.
    if (p != current_) {
      Geom::EllipticalArc arc(current_, rx, ry, angle * M_PI / 180.0, large, sweep, p);
      sink_.arcTo(arc.ray(Geom::X), arc.ray(Geom::Y), arc.rotationAngle(), arc.largeArc(),
                  arc.sweep(), arc.finalPoint());
    }
    current_ = p;
  }

  Reader in_;
  Geom::PathSink& sink_;
  size_t elementOffset_;
  Geom::Point current_{0, 0}, start_{0, 0};
  Geom::Point cubicHandle_, quadHandle_;  // the previous command's last control points
  char previous_ = 0;
  char command_ = 0;
  bool relative_ = false;
  bool started_ = false;
};

}  // namespace

void ParsePathDataInto(std::string_view data, Geom::PathSink& sink, size_t elementOffset) {
  Commands(data, sink, elementOffset).Run();
}

}  // namespace minihost::svg
