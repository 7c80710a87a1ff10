/*
 * Turns the attributes of SVG's basic shapes into cubic subpaths in the shape's own user space.
 * BasicShapeOutline picks a builder by kind, and each builder reads its numbers through Length,
 * which resolves percentages against the viewport's width, its height or, for a circle's radius,
 * its normalized diagonal. Rounded corners and ellipses are cubic arcs whose handles reach kKappa
 * times the radius. Polylines, polygons, lines and sharp rect corners are nodes whose handles sit
 * on their anchor. A shape with no positive size or too few points gives empty geometry, and so
 * does a path, whose outline is not built here.
 */
#include "minihost/svg/read/shapes/shape_geometry.h"

#include <algorithm>
#include <cmath>

#include "minihost/svg/read/xml_names.h"
#include "minihost/svg/svg_values.h"

namespace minihost::svg {

namespace {

// The handle length of a quarter ellipse drawn as one cubic piece.
constexpr double kKappa = 0.5522847498307936;

// A missing attribute, or text that ParseLength cannot read, gives `fallback`, which is zero
// unless a caller passes another value.
double Length(const pugi::xml_node& element, const char* name, double percentOf,
              double fallback = 0) {
  std::optional<std::string_view> text = Attribute(element, name);
  if (!text) return fallback;
  return ParseLength(*text, percentOf).value_or(fallback);
}

// The normalized diagonal: a 300 by 400 viewport gives sqrt((90000 + 160000) / 2), about 353.55,
// so r="10%" comes to about 35.36.
double Diagonal(const Viewport& v) {
  return std::sqrt((v.width * v.width + v.height * v.height) / 2);
}

// An ellipse of radii (rx, ry) about (cx, cy) as four cubic pieces, starting at its right.
PathGeometry EllipseOutline(double cx, double cy, double rx, double ry) {
  Subpath subpath;
  subpath.closed = true;
  double kx = rx * kKappa;
  double ky = ry * kKappa;
  // The middle point of each node lies on the outline and the outer two are its handles; with rx
  // 10 the handles stand 5.52 from the anchor. The nodes run through the right, larger y, left and
  // smaller y points in turn.
  subpath.nodes = {
      {{cx + rx, cy - ky}, {cx + rx, cy}, {cx + rx, cy + ky}},
      {{cx + kx, cy + ry}, {cx, cy + ry}, {cx - kx, cy + ry}},
      {{cx - rx, cy + ky}, {cx - rx, cy}, {cx - rx, cy - ky}},
      {{cx - kx, cy - ry}, {cx, cy - ry}, {cx + kx, cy - ry}},
  };
  return {subpath};
}

CubicNode Corner(Geom::Point p) { return {p, p, p}; }

PathGeometry PolyGeometry(const pugi::xml_node& poly, bool closed) {
  // A missing points attribute parses as empty text and so gives no geometry; a trailing odd
  // number is dropped, so "0 0 10 0 10" gives two corners.
  std::vector<double> numbers = ParseNumberList(Attribute(poly, "points").value_or(""));
  if (numbers.size() < 2) return {};
  Subpath subpath;
  subpath.closed = closed;
  for (size_t i = 0; i + 1 < numbers.size(); i += 2)
    subpath.nodes.push_back(Corner({numbers[i], numbers[i + 1]}));
  return {subpath};
}

PathGeometry RectGeometry(const pugi::xml_node& rect, const Viewport& viewport) {
  double x = Length(rect, "x", viewport.width);
  double y = Length(rect, "y", viewport.height);
  double width = Length(rect, "width", viewport.width);
  double height = Length(rect, "height", viewport.height);
  // Written negated so that NaN is rejected along with zero and negative sizes.
  if (!(width > 0) || !(height > 0)) return {};
  std::optional<double> rxGiven, ryGiven;
  if (auto text = Attribute(rect, "rx")) rxGiven = ParseLength(*text, viewport.width);
  if (auto text = Attribute(rect, "ry")) ryGiven = ParseLength(*text, viewport.height);
  // A negative radius counts as not given, so the other radius may stand in for it.
  if (rxGiven && *rxGiven < 0) rxGiven.reset();
  if (ryGiven && *ryGiven < 0) ryGiven.reset();
  double rx = rxGiven ? *rxGiven : ryGiven.value_or(0);
  double ry = ryGiven ? *ryGiven : rxGiven.value_or(0);
  // Each radius is clamped to half its side: width 20 with rx 15 gives rx 10.
  rx = std::min(rx, width / 2);
  ry = std::min(ry, height / 2);
  Subpath subpath;
  subpath.closed = true;
  // Either radius at zero gives four sharp corners, starting at the top-left.
  if (rx <= 0 || ry <= 0) {
    subpath.nodes = {Corner({x, y}), Corner({x + width, y}), Corner({x + width, y + height}),
                     Corner({x, y + height})};
    return {subpath};
  }
  double kx = rx * kKappa;
  double ky = ry * kKappa;
  double right = x + width;
  double bottom = y + height;
  // Eight nodes, two per corner arc, running from the end of the top-left arc clockwise on screen;
  // each straight side runs between two nodes whose handles on that side lie on their anchors.
  subpath.nodes = {
      {{x + rx - kx, y}, {x + rx, y}, {x + rx, y}},
      {{right - rx, y}, {right - rx, y}, {right - rx + kx, y}},
      {{right, y + ry - ky}, {right, y + ry}, {right, y + ry}},
      {{right, bottom - ry}, {right, bottom - ry}, {right, bottom - ry + ky}},
      {{right - rx + kx, bottom}, {right - rx, bottom}, {right - rx, bottom}},
      {{x + rx, bottom}, {x + rx, bottom}, {x + rx - kx, bottom}},
      {{x, bottom - ry + ky}, {x, bottom - ry}, {x, bottom - ry}},
      {{x, y + ry}, {x, y + ry}, {x, y + ry - ky}},
  };
  return {subpath};
}

PathGeometry CircleGeometry(const pugi::xml_node& circle, const Viewport& viewport) {
  double r = Length(circle, "r", Diagonal(viewport));
  // A missing r reads as zero, so the circle draws nothing; a NaN radius draws nothing as well.
  if (!(r > 0)) return {};
  return EllipseOutline(Length(circle, "cx", viewport.width), Length(circle, "cy", viewport.height),
                        r, r);
}

PathGeometry EllipseGeometry(const pugi::xml_node& ellipse, const Viewport& viewport) {
  std::optional<double> rx, ry;
  if (auto text = Attribute(ellipse, "rx")) rx = ParseLength(*text, viewport.width);
  if (auto text = Attribute(ellipse, "ry")) ry = ParseLength(*text, viewport.height);
  // Either radius stands for both when the other is missing.
  if (!rx) rx = ry;
  if (!ry) ry = rx;
  // Radius text that cannot be read leaves that radius unset, so the other stands in for it; if
  // both are unset or either is not positive, nothing is drawn.
  if (!rx || !ry || !(*rx > 0) || !(*ry > 0)) return {};
  return EllipseOutline(Length(ellipse, "cx", viewport.width),
                        Length(ellipse, "cy", viewport.height), *rx, *ry);
}

PathGeometry LineGeometry(const pugi::xml_node& line, const Viewport& viewport) {
  // Always two sharp nodes, even when both ends coincide.
  Subpath subpath;
  subpath.nodes = {
      Corner({Length(line, "x1", viewport.width), Length(line, "y1", viewport.height)}),
      Corner({Length(line, "x2", viewport.width), Length(line, "y2", viewport.height)})};
  return {subpath};
}

}  // namespace

PathGeometry BasicShapeOutline(ShapeKind kind, const pugi::xml_node& shape,
                               const Viewport& viewport) {
  switch (kind) {
    case ShapeKind::Path:
      return {};
    case ShapeKind::Rect:
      return RectGeometry(shape, viewport);
    case ShapeKind::Circle:
      return CircleGeometry(shape, viewport);
    case ShapeKind::Ellipse:
      return EllipseGeometry(shape, viewport);
    case ShapeKind::Line:
      return LineGeometry(shape, viewport);
    case ShapeKind::Polyline:
      return PolyGeometry(shape, false);
    case ShapeKind::Polygon:
      return PolyGeometry(shape, true);
  }
  // Reached only for a value outside the listed enumerators.
  return {};
}

}  // namespace minihost::svg
