/*
 * Reads SVG path data and drives a Geom::PathSink with one call per command. Reader scans
 * characters, numbers and flags; ParsePathDataInto keeps the current point, the subpath start, the
 * previous command and the last control points so it can resolve relative, repeated and smooth
 * commands. Malformed input throws PathDataError with a short message, and the sink is flushed
 * only when the whole text has been read.
 */
#include "minihost/svg/path_data_parser.h"

#include <2geom/elliptical-arc.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <cmath>

namespace minihost::svg {

namespace {

// comma_ records whether the last separator held a comma, so the main loop can refuse a comma with
// no number after it.
class Reader {
 public:
  explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  void SkipSpaces() {
    while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r' || *at_ == '\f')) ++at_;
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
  // A sign or a point starts a number, so "1-2" reads as 1 and -2.
  bool AtNumber() const {
    return at_ < end_ && ((*at_ >= '0' && *at_ <= '9') || *at_ == '-' || *at_ == '+' || *at_ == '.');
  }

  // For "12.5" the digits gather to 125 with one fraction digit, giving 125 / 10 = 12.5; an
  // exponent or more than fifteen digits goes to from_chars instead.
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
    while (p < end_ && static_cast<unsigned>(*p - '0') < 10) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
    bool wholeDigits = p > digitsStart;
    count = static_cast<int>(p - digitsStart);
    int fraction = 0;
    if (p < end_ && *p == '.') {
      ++p;
      const char* fractionStart = p;
      while (p < end_ && static_cast<unsigned>(*p - '0') < 10) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
      fraction = static_cast<int>(p - fractionStart);
      count += fraction;
    }
    // A lone sign or a lone "." is not a number.
    if (!wholeDigits && fraction == 0) throw PathDataError("a number was expected");
    bool exponent = false;
    // An 'e' without digits after it is left unread, and the command reader then sees it.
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
      static const double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
      double value = static_cast<double>(digits) / kPowers[fraction];
      at_ = p;
      return negative ? -value : value;
    }
    // std::from_chars does not accept a leading '+', so that sign is skipped, while a '-' stays in
    // the text.
    const char* from = *start == '+' ? start + 1 : start;
    double value = 0;
    auto result = std::from_chars(from, p, value);
    if (result.ptr != p) throw PathDataError("a number was expected");
    // Out of range reads as infinity, as a general reader gives it; the caller refuses it.
    if (result.ec == std::errc::result_out_of_range) value = std::strtod(std::string(from, p).c_str(), nullptr);
    at_ = p;
    return value;
  }


  // A flag is one character, so "11" gives two flags.
  bool Flag() {
    if (at_ >= end_ || (*at_ != '0' && *at_ != '1')) throw PathDataError("a flag was expected");
    return *at_++ == '1';
  }

 private:
  const char* at_;
  const char* end_;
  bool comma_ = false;
};

}  // namespace

void ParsePathDataInto(std::string_view data, Geom::PathSink& sink) {
  Reader in(data);
  Geom::Point current(0, 0), start(0, 0);
  Geom::Point cubicHandle, quadHandle;  // the previous command's last control points
  char previous = 0;
  bool started = false;
  char command = 0;
  while (true) {
    in.SkipSpaces();
    if (in.AfterComma() && !in.AtNumber()) throw PathDataError("a number was expected after a comma");
    if (in.AtEnd()) break;
    // A number with no letter before it repeats the current command; at the start of the data or
    // after a close, that is an error.
    if (!in.AtNumber()) {
      command = in.Take();
    } else if (command == 0 || command == 'Z' || command == 'z') {
      throw PathDataError("a command was expected");
    }
    bool relative = command >= 'a' && command <= 'z';
    char upper = relative ? static_cast<char>(command - 'a' + 'A') : command;
    if (!started && upper != 'M') throw PathDataError("path data must begin with a move");
    // Every point of a command is taken relative to the same current point, because current
    // changes only after the command's points are read.
    auto point = [&]() {
      double x = in.Number();
      in.SkipSeparator();
      double y = in.Number();
      in.SkipSeparator();
      return relative ? current + Geom::Point(x, y) : Geom::Point(x, y);
    };
    switch (upper) {
      case 'M': {
        in.SkipSpaces();
        Geom::Point p = point();
        sink.moveTo(p);
        current = start = p;
        started = true;
        // Pairs that follow are lines, relative when the move was.
        command = relative ? 'l' : 'L';
        previous = 'M';
        cubicHandle = quadHandle = current;
        // The loop continues here so that previous stays 'M' and the lines that follow are not
        // treated as repeated moves.
        continue;
      }
      case 'Z':
        sink.closePath();
        current = start;
        break;
      case 'L': {
        in.SkipSpaces();
        Geom::Point p = point();
        sink.lineTo(p);
        current = p;
        break;
      }
      case 'H': {
        in.SkipSpaces();
        double x = in.Number();
        in.SkipSeparator();
        Geom::Point p(relative ? current[Geom::X] + x : x, current[Geom::Y]);
        sink.lineTo(p);
        current = p;
        break;
      }
      case 'V': {
        in.SkipSpaces();
        double y = in.Number();
        in.SkipSeparator();
        Geom::Point p(current[Geom::X], relative ? current[Geom::Y] + y : y);
        sink.lineTo(p);
        current = p;
        break;
      }
      case 'C':
      case 'S': {
        in.SkipSpaces();
        Geom::Point c1;
        if (upper == 'C') {
          c1 = point();
        } else {
          // With current (10,0) and the last handle at (8,2), the reflected control point is
          // (12,-2); after any other command it is the current point.
          c1 = (previous == 'C' || previous == 'S') ? current + (current - cubicHandle) : current;
        }
        Geom::Point c2 = point();
        Geom::Point p = point();
        sink.curveTo(c1, c2, p);
        cubicHandle = c2;
        current = p;
        break;
      }
      case 'Q':
      case 'T': {
        in.SkipSpaces();
        Geom::Point c = upper == 'Q' ? point()
                                     : ((previous == 'Q' || previous == 'T') ? current + (current - quadHandle) : current);
        Geom::Point p = point();
        sink.quadTo(c, p);
        quadHandle = c;
        current = p;
        break;
      }
      case 'A': {
        in.SkipSpaces();
        double rx = in.Number();
        in.SkipSeparator();
        double ry = in.Number();
        in.SkipSeparator();
        double angle = in.Number();
        in.SkipSeparator();
        bool large = in.Flag();
        in.SkipSeparator();
        bool sweep = in.Flag();
        in.SkipSeparator();
        Geom::Point p = point();
        // Handed on as the arc it makes, radii corrected, as lib2geom hands arcs on.
        if (p != current) {
          // The angle is read in degrees; EllipticalArc enlarges radii that are too small to reach
          // the end point.
          Geom::EllipticalArc arc(current, rx, ry, angle * M_PI / 180.0, large, sweep, p);
          sink.arcTo(arc.ray(Geom::X), arc.ray(Geom::Y), arc.rotationAngle(), arc.largeArc(), arc.sweep(), arc.finalPoint());
        }
        current = p;
        break;
      }
      default:
        throw PathDataError("unknown command");
    }
    previous = upper;
    if (upper == 'Z') {
      in.SkipSpaces();
      // After a close, a number cannot repeat anything.
      if (!in.AtEnd() && in.AtNumber()) throw PathDataError("a command was expected");
    }
  }
  sink.flush();
}

}  // namespace minihost::svg
