// Every basic shape's outline on the page, and a path's arcs, quadratic
// curves and closing, against outlines worked out here from SVG's own
// definitions: which anchors and handles, in which order, and whether the
// path is closed.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "minihost/core/document/document.h"
#include "minihost/svg/read/svg_reader.h"

namespace vantrel_test {
namespace {

using minihost::Document;
using minihost::svg::ReadSvgText;
using minihost::svg::SvgDocument;

// A quarter circle of radius 1 as one cubic piece has handles this long.
const double K = 4.0 / 3.0 * (std::sqrt(2.0) - 1.0);

// Points in the drawing's user space, y down, as the shapes' attributes give them.
struct P {
  double x, y;
};
struct Node {
  P in, anchor, out;
};

// A straight-edged outline through these corners.
std::vector<Node> Corners(std::initializer_list<P> points) {
  std::vector<Node> nodes;
  for (P p : points) nodes.push_back({p, p, p});
  return nodes;
}

// A closed outline as SVG draws a rounded rect or an ellipse: from each
// anchor to the next, straight, or a quarter ellipse bent into `corner`,
// whose handles lie on the lines to the corner, K of the way there.
struct Piece {
  P from;
  std::optional<P> corner;  // bent into this corner on the way to the next piece
};
std::vector<Node> Bent(const std::vector<Piece>& pieces) {
  auto towards = [](P from, P corner) {
    return P{from.x + K * (corner.x - from.x), from.y + K * (corner.y - from.y)};
  };
  std::vector<Node> nodes;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& before = pieces[(i + pieces.size() - 1) % pieces.size()];
    P at = pieces[i].from;
    nodes.push_back({before.corner ? towards(at, *before.corner) : at, at,
                     pieces[i].corner ? towards(at, *pieces[i].corner) : at});
  }
  return nodes;
}

// SVG's rounded rect: from the top edge's start (x + rx, y), clockwise on the
// screen, a quarter ellipse into each corner.
std::vector<Node> RoundedRect(double x, double y, double w, double h, double rx, double ry) {
  double r = x + w, b = y + h;
  return Bent({{{x + rx, y}, {}},
               {{r - rx, y}, P{r, y}},
               {{r, y + ry}, {}},
               {{r, b - ry}, P{r, b}},
               {{r - rx, b}, {}},
               {{x + rx, b}, P{x, b}},
               {{x, b - ry}, {}},
               {{x, y + ry}, P{x, y}}});
}

// SVG's ellipse: from its right (cx + rx, cy), clockwise on the screen, through its bottom, left
// and top.
std::vector<Node> Ellipse(double cx, double cy, double rx, double ry) {
  return Bent({{{cx + rx, cy}, P{cx + rx, cy + ry}},
               {{cx, cy + ry}, P{cx - rx, cy + ry}},
               {{cx - rx, cy}, P{cx - rx, cy - ry}},
               {{cx, cy - ry}, P{cx + rx, cy - ry}}});
}

struct Outline {
  std::vector<Node> nodes;  // empty: the shape draws nothing
  bool closed = true;
};

// Reads `shape` in a drawing whose view box is `width` by `height` at the
// origin and checks its one path on the page, y up from the view box's bottom.
void ExpectOutline(const std::string& shape, const Outline& expected, double width = 100,
                   double height = 100) {
  std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                     std::to_string(width) + " " + std::to_string(height) + "\">" + shape +
                     "</svg>";
  Document document;
  std::unique_ptr<SvgDocument> svg = ReadSvgText(text, "shape.svg", document);
  if (expected.nodes.empty()) {
    EXPECT_TRUE(svg->shapes().empty());
    EXPECT_TRUE(document.Paths().empty());
    return;
  }
  ASSERT_EQ(svg->shapes().size(), 1u);
  ASSERT_EQ(svg->shapes()[0].paths.size(), 1u);
  const minihost::Art& path = *svg->shapes()[0].paths[0];
  EXPECT_EQ(path.closed(), expected.closed);
  ASSERT_EQ(path.segments().size(), expected.nodes.size());
  // Within one unit of the last place of the host's 16.16 words.
  auto expectAt = [&](const FixedPoint& got, P want, const char* which, size_t s) {
    double h = want.x * 65536, v = (height - want.y) * 65536;
    EXPECT_LE(std::fabs(got.h - h), 1.0)
        << which << " of segment " << s << ": h " << got.h / 65536.0 << ", not " << want.x;
    EXPECT_LE(std::fabs(got.v - v), 1.0)
        << which << " of segment " << s << ": v " << got.v / 65536.0 << ", not " << height - want.y;
  };
  for (size_t s = 0; s < expected.nodes.size(); ++s) {
    const PathSegment& segment = path.segments()[s];
    expectAt(segment.anchor, expected.nodes[s].anchor, "anchor", s);
    expectAt(segment.inTangent, expected.nodes[s].in, "in", s);
    expectAt(segment.outTangent, expected.nodes[s].out, "out", s);
  }
}

struct Case {
  const char* name;
  std::string shape;
  Outline outline;
  double width = 100, height = 100;  // the view box
};

TEST(ShapeOutlineTest, RectsWithAndWithoutCorners) {
  const Outline nothing{};
  const Case cases[] = {
      {"square corners",
       "<rect x='10' y='20' width='60' height='40'/>",
       {Corners({{10, 20}, {70, 20}, {70, 60}, {10, 60}})}},
      {"at the origin by default",
       "<rect width='6' height='4'/>",
       {Corners({{0, 0}, {6, 0}, {6, 4}, {0, 4}})}},
      // (x, y, w, h) = (10, 20, 60, 40), rx 10, ry 5, with every number written out.
      {"both radii",
       "<rect x='10' y='20' width='60' height='40' rx='10' ry='5'/>",
       {{{{14.477152502, 20}, {20, 20}, {20, 20}},
         {{60, 20}, {60, 20}, {65.522847498, 20}},
         {{70, 22.238576251}, {70, 25}, {70, 25}},
         {{70, 55}, {70, 55}, {70, 57.761423749}},
         {{65.522847498, 60}, {60, 60}, {60, 60}},
         {{20, 60}, {20, 60}, {14.477152502, 60}},
         {{10, 57.761423749}, {10, 55}, {10, 55}},
         {{10, 25}, {10, 25}, {10, 22.238576251}}}}},
      {"rx alone stands for both",
       "<rect x='10' y='20' width='60' height='40' rx='8'/>",
       {RoundedRect(10, 20, 60, 40, 8, 8)}},
      {"ry alone stands for both",
       "<rect x='10' y='20' width='60' height='40' ry='6'/>",
       {RoundedRect(10, 20, 60, 40, 6, 6)}},
      {"rx clamped to half the width",
       "<rect x='10' y='20' width='60' height='40' rx='50' ry='4'/>",
       {RoundedRect(10, 20, 60, 40, 30, 4)}},
      {"ry clamped to half the height",
       "<rect x='10' y='20' width='60' height='40' rx='4' ry='30'/>",
       {RoundedRect(10, 20, 60, 40, 4, 20)}},
      {"rx alone, its copy clamped to half the height",
       "<rect x='10' y='20' width='60' height='40' rx='25'/>",
       {RoundedRect(10, 20, 60, 40, 25, 20)}},
      {"a negative rx is ignored",
       "<rect x='10' y='20' width='60' height='40' rx='-5' ry='7'/>",
       {RoundedRect(10, 20, 60, 40, 7, 7)}},
      {"a negative ry is ignored",
       "<rect x='10' y='20' width='60' height='40' rx='9' ry='-1'/>",
       {RoundedRect(10, 20, 60, 40, 9, 9)}},
      {"a negative rx alone is no rounding",
       "<rect x='10' y='20' width='60' height='40' rx='-5'/>",
       {Corners({{10, 20}, {70, 20}, {70, 60}, {10, 60}})}},
      {"a zero ry squares the corners",
       "<rect x='10' y='20' width='60' height='40' rx='5' ry='0'/>",
       {Corners({{10, 20}, {70, 20}, {70, 60}, {10, 60}})}},
      {"an unreadable rx is as if not given",
       "<rect x='10' y='20' width='60' height='40' rx='auto' ry='3'/>",
       {RoundedRect(10, 20, 60, 40, 3, 3)}},
      // In a view box 200 wide and 100 high: x and widths of its width, y and heights of its
      // height.
      {"percentages",
       "<rect x='10%' y='10%' width='50%' height='50%' rx='5%' ry='10%'/>",
       {RoundedRect(20, 10, 100, 50, 10, 10)},
       200,
       100},
      {"zero width", "<rect x='10' y='20' width='0' height='40'/>", nothing},
      {"zero height", "<rect x='10' y='20' width='60' height='0'/>", nothing},
      {"negative width", "<rect x='10' y='20' width='-60' height='40'/>", nothing},
      {"negative height", "<rect x='10' y='20' width='60' height='-40'/>", nothing},
      {"no width", "<rect x='10' y='20' height='40'/>", nothing},
      {"no height", "<rect x='10' y='20' width='60'/>", nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectOutline(c.shape, c.outline, c.width, c.height);
  }
}

TEST(ShapeOutlineTest, CirclesAndEllipses) {
  const Outline nothing{};
  const double r = 10 * K;
  const Case cases[] = {
      // Centre (50, 40), radius 10, with every number written out.
      {"circle",
       "<circle cx='50' cy='40' r='10'/>",
       {{{{60, 40 - r}, {60, 40}, {60, 40 + r}},
         {{50 + r, 50}, {50, 50}, {50 - r, 50}},
         {{40, 40 + r}, {40, 40}, {40, 40 - r}},
         {{50 - r, 30}, {50, 30}, {50 + r, 30}}}}},
      {"circle at the origin by default", "<circle r='3'/>", {Ellipse(0, 0, 3, 3)}},
      // Of the view box's normalized diagonal, sqrt((300² + 400²) / 2).
      {"circle of a percentage",
       "<circle cx='100' cy='200' r='10%'/>",
       {Ellipse(100, 200, 35.35533905932738, 35.35533905932738)},
       300,
       400},
      {"circle of radius zero", "<circle cx='50' cy='40' r='0'/>", nothing},
      {"circle of a negative radius", "<circle cx='50' cy='40' r='-5'/>", nothing},
      {"circle without a radius", "<circle cx='50' cy='40'/>", nothing},
      {"ellipse", "<ellipse cx='50' cy='40' rx='20' ry='10'/>", {Ellipse(50, 40, 20, 10)}},
      {"ellipse without ry", "<ellipse cx='50' cy='40' rx='20'/>", {Ellipse(50, 40, 20, 20)}},
      {"ellipse without rx", "<ellipse cx='50' cy='40' ry='10'/>", {Ellipse(50, 40, 10, 10)}},
      {"ellipse of percentages",
       "<ellipse cx='50%' cy='50%' rx='10%' ry='10%'/>",
       {Ellipse(100, 50, 20, 10)},
       200,
       100},
      {"ellipse without radii", "<ellipse cx='50' cy='40'/>", nothing},
      {"ellipse of zero rx", "<ellipse cx='50' cy='40' rx='0' ry='10'/>", nothing},
      {"ellipse of negative ry", "<ellipse cx='50' cy='40' rx='20' ry='-10'/>", nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectOutline(c.shape, c.outline, c.width, c.height);
  }
}

TEST(ShapeOutlineTest, LinesPolylinesAndPolygons) {
  const Outline nothing{};
  const Case cases[] = {
      {"line", "<line x1='10' y1='20' x2='70' y2='45'/>", {Corners({{10, 20}, {70, 45}}), false}},
      {"line from the origin by default",
       "<line x2='70' y2='45'/>",
       {Corners({{0, 0}, {70, 45}}), false}},
      {"line of percentages",
       "<line x1='10%' y1='10%' x2='50%' y2='100%'/>",
       {Corners({{20, 10}, {100, 100}}), false},
       200,
       100},
      // 96 user units to the inch; an em is 16, an ex 8.
      {"line in units",
       "<line x1='1in' y1='72pt' x2='2.54cm' y2='6pc'/>",
       {Corners({{96, 96}, {96, 96}}), false}},
      {"line in more units",
       "<line x1='10mm' y1='2em' x2='3ex' y2='7px'/>",
       {Corners({{37.795275591, 32}, {24, 7}}), false}},
      {"polyline",
       "<polyline points='10,20 30,40 50 25'/>",
       {Corners({{10, 20}, {30, 40}, {50, 25}}), false}},
      {"polygon",
       "<polygon points='10,20 30,40 50 25'/>",
       {Corners({{10, 20}, {30, 40}, {50, 25}}), true}},
      {"numbers as SVG writes them",
       "<polyline points=' 1e1,-2.5 +3.5-4 .5.25'/>",
       {Corners({{10, -2.5}, {3.5, -4}, {0.5, 0.25}}), false}},
      {"an odd number: the last one goes",
       "<polygon points='10,20 30,40 50'/>",
       {Corners({{10, 20}, {30, 40}}), true}},
      {"read as far as the numbers go",
       "<polyline points='10,20 30,40 x 50,60'/>",
       {Corners({{10, 20}, {30, 40}}), false}},
      {"one point", "<polyline points='10,20'/>", {Corners({{10, 20}}), false}},
      {"one number", "<polygon points='10'/>", nothing},
      {"no numbers", "<polyline points=''/>", nothing},
      {"no points", "<polygon/>", nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectOutline(c.shape, c.outline, c.width, c.height);
  }
}

// The transforms of the shape and the groups around it, each of the forms a
// transform list has; the outcome worked out by hand.
TEST(ShapeOutlineTest, TransformsPlaceTheOutline) {
  const Case cases[] = {
      {"translate",
       "<line transform='translate(10 20)' x1='1' y1='2' x2='3' y2='4'/>",
       {Corners({{11, 22}, {13, 24}}), false}},
      {"translate along x alone",
       "<line transform='translate(10)' x1='1' y1='2' x2='3' y2='4'/>",
       {Corners({{11, 2}, {13, 4}}), false}},
      {"scale",
       "<line transform='scale(2)' x1='1' y1='2' x2='3' y2='4'/>",
       {Corners({{2, 4}, {6, 8}}), false}},
      {"scale each way",
       "<line transform='scale(2, 3)' x1='1' y1='2' x2='3' y2='4'/>",
       {Corners({{2, 6}, {6, 12}}), false}},
      {"rotate",
       "<line transform='rotate(90)' x1='1' y1='2' x2='3' y2='4'/>",
       {Corners({{-2, 1}, {-4, 3}}), false}},
      {"rotate about a point",
       "<line transform='rotate(90 10 20)' x1='11' y1='22' x2='13' y2='20'/>",
       {Corners({{8, 21}, {10, 23}}), false}},
      {"skewX",
       "<line transform='skewX(45)' x1='1' y1='2' x2='3' y2='4'/>",
       {Corners({{3, 2}, {7, 4}}), false}},
      {"skewY",
       "<line transform='skewY(45)' x1='1' y1='2' x2='3' y2='4'/>",
       {Corners({{1, 3}, {3, 7}}), false}},
      {"matrix",
       "<line transform='matrix(1 2 3 4 5 6)' x1='1' y1='2' x2='3' y2='4'/>",
       {Corners({{12, 16}, {20, 28}}), false}},
      // The rightmost applies first.
      {"a list",
       "<line transform='translate(10,0) scale(2)' x1='1' y1='2' x2='3' y2='4'/>",
       {Corners({{12, 4}, {16, 8}}), false}},
      {"groups around it",
       "<g transform='translate(10 0)'><g transform='scale(2)'><line x1='1' y1='2' x2='3' "
       "y2='4'/></g></g>",
       {Corners({{12, 4}, {16, 8}}), false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectOutline(c.shape, c.outline, c.width, c.height);
  }
}

// A path's arcs become cubic pieces of at most a quarter turn each, its
// quadratic curves the cubics that draw them, and a curve back to the start
// closes it where a line back stays a segment of its own.
TEST(ShapeOutlineTest, ArcsQuadraticCurvesAndClosingInPaths) {
  const double r = 10 * K;
  const Case cases[] = {
      {"a circle in two half arcs",
       "<path d='M 60 40 A 10 10 0 0 1 40 40 A 10 10 0 0 1 60 40 Z'/>",
       {Ellipse(50, 40, 10, 10)}},
      {"a quarter of an ellipse",
       "<path d='M 70 40 A 20 10 0 0 1 50 50'/>",
       {{{{70, 40}, {70, 40}, {70, 40 + r}}, {{50 + 2 * r, 50}, {50, 50}, {50, 50}}}, false}},
      {"three quarters the other way",
       "<path d='M 60 40 A 10 10 0 1 0 50 50'/>",
       {{{{60, 40}, {60, 40}, {60, 40 - r}},
         {{50 + r, 30}, {50, 30}, {50 - r, 30}},
         {{40, 40 - r}, {40, 40}, {40, 40 + r}},
         {{50 - r, 50}, {50, 50}, {50, 50}}},
        false}},
      {"radii too small for the chord grow to half of it",
       "<path d='M 60 40 A 1 1 0 0 1 40 40'/>",
       {{{{60, 40}, {60, 40}, {60, 40 + r}},
         {{50 + r, 50}, {50, 50}, {50 - r, 50}},
         {{40, 40 + r}, {40, 40}, {40, 40}}},
        false}},
      {"an arc of radius zero is a line",
       "<path d='M 10 10 A 0 5 0 0 1 50 10'/>",
       {Corners({{10, 10}, {50, 10}}), false}},
      {"a quadratic curve",
       "<path d='M 0 0 Q 30 60 60 0'/>",
       {{{{0, 0}, {0, 0}, {20, 40}}, {{40, 40}, {60, 0}, {60, 0}}}, false}},
      {"a line back to the start stays a segment",
       "<path d='M 10 10 L 50 10 L 50 50 L 10 10 Z'/>",
       {Corners({{10, 10}, {50, 10}, {50, 50}, {10, 10}})}},
      {"a curve back to the start closes it",
       "<path d='M 10 10 L 50 10 C 50 30 30 50 10 10 Z'/>",
       {{{{30, 50}, {10, 10}, {10, 10}}, {{50, 10}, {50, 10}, {50, 30}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectOutline(c.shape, c.outline, c.width, c.height);
  }
}

}  // namespace
}  // namespace vantrel_test
