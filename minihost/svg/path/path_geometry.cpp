/*
 * Turns SVG path data into subpaths of cubic nodes. ParsePathData hands the text to
 * ParsePathDataInto, and its calls land on GeometrySink, which builds one Subpath in current_ and
 * pushes it to the output on each move, close or flush. Lines and arc chords become nodes whose
 * handles sit on their anchors, quadratics are raised to cubics, and arcs are split by AppendArc
 * into pieces of at most a quarter turn. A coordinate, radius or angle that is not finite throws
 * DrawingError at the element; after a close, pendingStart_ holds the closed subpath's start for
 * drawing that goes on without a move.
 */
#include "minihost/svg/path/path_geometry.h"

#include <2geom/elliptical-arc.h>

#include <cmath>
#include <optional>

#include "minihost/svg/drawing_error.h"
#include "minihost/svg/path/path_data_parser.h"

namespace minihost::svg {

namespace {

bool Finite(Geom::Point p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }

// Collects what the path data parser reads into subpaths of cubic nodes.
class GeometrySink : public Geom::PathSink {
 public:
  GeometrySink(PathGeometry& out, size_t elementOffset)
      : out_(out), elementOffset_(elementOffset) {}

  void moveTo(Geom::Point const& p) override {
    Check(p);
    // A new move drops any start left by a close, so "z M 5 5" begins at 5 5.
    pendingStart_.reset();
    lastWasCurve_ = false;
    // The subpath built so far goes out before the new one starts with the moved-to point.
    Finish();
    current_.nodes.push_back({p, p, p});
  }
  void lineTo(Geom::Point const& p) override {
    Check(p);
    // Seeds a start node when a close has just emptied current_.
    Continue();
    current_.nodes.push_back({p, p, p});
    lastWasCurve_ = false;
  }
  void curveTo(Geom::Point const& c1, Geom::Point const& c2, Geom::Point const& p) override {
    Check(c1);
    Check(c2);
    Check(p);
    Continue();
    // The previous node's outgoing handle takes the first control point, and the new node's
    // incoming handle takes the second.
    current_.nodes.back().out = c1;
    current_.nodes.push_back({c2, p, p});
    lastWasCurve_ = true;
  }
  void quadTo(Geom::Point const& c, Geom::Point const& p) override {
    Check(c);
    Check(p);
    Continue();
    // The cubic that draws the same curve: handles two thirds of the way to the control point.
    Geom::Point from = current_.nodes.back().anchor;
    // From (0,0) with control (3,0) to (6,0), the handles land at (2,0) and (4,0).
    current_.nodes.back().out = from + (c - from) * (2.0 / 3.0);
    current_.nodes.push_back({p + (c - p) * (2.0 / 3.0), p, p});
    lastWasCurve_ = true;
  }
  void arcTo(double rx, double ry, double angle, bool largeArc, bool sweep,
             Geom::Point const& p) override {
    Check(p);
    Continue();
    if (!std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(angle)) OutOfRange();
    size_t before = current_.nodes.size();
    AppendArc(current_, rx, ry, angle, largeArc, sweep, p);
    // A chord node has its incoming handle on its anchor, so it counts as a line; when nothing was
    // appended, the flag keeps its value.
    if (current_.nodes.size() != before)
      lastWasCurve_ = current_.nodes.back().in != current_.nodes.back().anchor;
  }
  void closePath() override {
    if (current_.nodes.empty()) return;
    current_.closed = true;
    // A curve drawn back to the start closes the subpath itself: its end is the
    // first anchor, whose incoming handle it gives. A line back stays a segment.
    std::vector<CubicNode>& nodes = current_.nodes;
    // For "M 0 0 C 5 5 5 -5 0 0 z" the final node repeats the first anchor and is dropped, while
    // the first node takes its incoming handle; a straight line back keeps both nodes.
    if (nodes.size() > 1 && lastWasCurve_ && nodes.back().anchor == nodes.front().anchor) {
      nodes.front().in = nodes.back().in;
      nodes.pop_back();
    }
    Geom::Point start = nodes.front().anchor;
    // The subpath goes out marked closed, and current_ is left empty.
    Finish();
    // Drawing may go on from the closed subpath's start without a move.
    pendingStart_ = start;
  }
  void flush() override { Finish(); }

 private:
  [[noreturn]] void OutOfRange() const {
    throw DrawingError::AtElement(elementOffset_, "a number in the path data is out of range");
  }
  void Check(Geom::Point p) const {
    if (!Finite(p)) OutOfRange();
  }
  // Drawing after "z" without a move starts a new subpath at the closed one's start.
  void Continue() {
    if (current_.nodes.empty()) {
      Geom::Point start = pendingStart_.value_or(Geom::Point(0, 0));
      current_.nodes.push_back({start, start, start});
    }
    pendingStart_.reset();
  }
  void Finish() {
    if (!current_.nodes.empty()) out_.push_back(std::move(current_));
    current_ = Subpath{};
  }

  PathGeometry& out_;
  size_t elementOffset_;
  Subpath current_;
  bool lastWasCurve_ = false;
  std::optional<Geom::Point> pendingStart_;
};

}  // namespace

void AppendArc(Subpath& subpath, double rx, double ry, double angle, bool largeArc, bool sweep,
               Geom::Point to) {
  Geom::Point from = subpath.nodes.back().anchor;
  // The subpath must already hold a node, whose anchor is the arc's start.
  if (from == to) return;  // an arc to its own start draws nothing
  Geom::EllipticalArc arc(from, std::fabs(rx), std::fabs(ry), angle, largeArc, sweep, to);
  // A zero radius or an arc that reduces to a chord becomes a straight node.
  if (rx == 0 || ry == 0 || arc.isChord()) {
    subpath.nodes.push_back({to, to, to});
    return;
  }
  Geom::Point center = arc.center();
  double radiusX = arc.ray(Geom::X);
  double radiusY = arc.ray(Geom::Y);
  double rotation = arc.rotationAngle().radians();
  double start = arc.initialAngle().radians();
  double extent = arc.sweep() ? arc.angularExtent() : -arc.angularExtent();
  // For an extent of 3π/2 this gives 3 pieces; the small epsilon keeps an exact quarter turn from
  // rounding up to two.
  int pieces = static_cast<int>(std::ceil(std::fabs(extent) / (M_PI / 2) - 1e-9));
  if (pieces < 1) pieces = 1;
  double step = extent / pieces;
  // For a quarter turn this is about 0.5523 of the radius; a negative step gives a negative factor
  // and so points the handles backwards.
  double handle = 4.0 / 3.0 * std::tan(step / 4);
  double cosR = std::cos(rotation);
  double sinR = std::sin(rotation);
  auto point = [&](double t) {
    double x = radiusX * std::cos(t);
    double y = radiusY * std::sin(t);
    return center + Geom::Point(x * cosR - y * sinR, x * sinR + y * cosR);
  };
  auto derivative = [&](double t) {
    double x = -radiusX * std::sin(t);
    double y = radiusY * std::cos(t);
    return Geom::Point(x * cosR - y * sinR, x * sinR + y * cosR);
  };
  for (int i = 0; i < pieces; ++i) {
    double t0 = start + step * i;
    double t1 = start + step * (i + 1);
    // The last piece ends exactly on `to` rather than on a recomputed point.
    Geom::Point end = i + 1 == pieces ? to : point(t1);
    subpath.nodes.back().out = subpath.nodes.back().anchor + derivative(t0) * handle;
    subpath.nodes.push_back({end - derivative(t1) * handle, end, end});
  }
}

PathGeometry ParsePathData(std::string_view data, size_t elementOffset) {
  PathGeometry geometry;
  GeometrySink sink(geometry, elementOffset);
  ParsePathDataInto(data, sink, elementOffset);
  return geometry;
}

}  // namespace minihost::svg
