// What the SVG writer writes reads back to the very Fixed words the host held,
// under every kind of transform an element can have.
#include <gtest/gtest.h>

#include <random>

#include "minihost/core/document/document.h"
#include "minihost/core/error.h"
#include "minihost/svg/read/svg_reader.h"
#include "minihost/svg/write/svg_writer.h"

namespace vantrel_test {
namespace {

using minihost::Art;
using minihost::Document;
using minihost::svg::SvgDocument;
using minihost::svg::TextWithChanges;
using minihost::svg::ReadSvgText;

TEST(SvgRoundTripTest, WrittenCoordinatesReadBackExactly) {
  const char* transforms[] = {
      "",
      "translate(10.5 -3.25)",
      "scale(2.5)",
      "rotate(33 50 50)",
      "matrix(0.3 0.1 -0.7 1.9 11 -7)",
      "skewX(20) scale(0.01)",
  };
  const char* shapes[] = {
      "<path d=\"M 10 10 C 20 0 40 0 50 10 S 80 20 90 10 Z M 30 30 L 60 30 L 45 50 Z\"/>",
      "<rect x=\"5\" y=\"6\" width=\"70\" height=\"40\" rx=\"8\"/>",
      "<circle cx=\"50\" cy=\"50\" r=\"30\"/>",
      "<polyline points=\"0,0 10,30 20,0 30,30\"/>",
  };
  std::mt19937 random(2026);
  std::uniform_int_distribution<int32_t> coordinate(-1000 * 65536, 1000 * 65536);
  for (const char* transform : transforms) {
    for (const char* shape : shapes) {
      SCOPED_TRACE(std::string(transform) + " " + shape);
      std::string text = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><g transform=\"") +
                         transform + "\">" + shape + "</g></svg>";
      Document document;
      std::unique_ptr<SvgDocument> drawing = ReadSvgText(text, "test.svg", document);
      ASSERT_EQ(drawing->shapes().size(), 1u);
      // Anything the filter could leave: random points, straight and curved pieces,
      // and points collapsed onto one another.
      for (Art* path : drawing->shapes()[0].paths) {
        for (PathSegment& segment : path->segments()) {
          segment.anchor = {coordinate(random), coordinate(random)};
          bool straight = random() % 3 == 0;
          segment.inTangent = straight ? segment.anchor : FixedPoint{coordinate(random), coordinate(random)};
          segment.outTangent = straight ? segment.anchor : FixedPoint{coordinate(random), coordinate(random)};
        }
        if (path->segments().size() > 2) path->segments().back().anchor = path->segments().front().anchor;
        // SVG draws no handle before an open path's start or after its end; the
        // filter keeps them on their anchors, as it found them.
        if (!path->closed()) {
          path->segments().front().inTangent = path->segments().front().anchor;
          path->segments().back().outTangent = path->segments().back().anchor;
        }
        path->MarkWritten();
      }
      std::string written = TextWithChanges(*drawing);
      Document again;
      std::unique_ptr<SvgDocument> reread = ReadSvgText(written, "test.svg", again);
      ASSERT_EQ(reread->shapes().size(), 1u);
      const std::vector<Art*>& before = drawing->shapes()[0].paths;
      const std::vector<Art*>& after = reread->shapes()[0].paths;
      ASSERT_EQ(after.size(), before.size()) << written;
      for (size_t p = 0; p < before.size(); ++p) {
        ASSERT_EQ(after[p]->segments().size(), before[p]->segments().size()) << written;
        EXPECT_EQ(after[p]->closed(), before[p]->closed());
        for (size_t s = 0; s < before[p]->segments().size(); ++s) {
          const PathSegment& a = before[p]->segments()[s];
          const PathSegment& b = after[p]->segments()[s];
          EXPECT_TRUE(a.anchor.h == b.anchor.h && a.anchor.v == b.anchor.v && a.inTangent.h == b.inTangent.h &&
                      a.inTangent.v == b.inTangent.v && a.outTangent.h == b.outTangent.h &&
                      a.outTangent.v == b.outTangent.v)
              << "path " << p << " segment " << s;
        }
      }
    }
  }
}

// What the host leaves as it was is written back in the fewest digits that
// read back to it: whole numbers without a point, no trailing zeros, no
// negative zero, whatever the shape's transform.
TEST(SvgRoundTripTest, NumbersAreWrittenInTheFewestDigitsThatReadBack) {
  struct Case {
    const char* name;
    std::string shape;
    std::string data;  // written back
  };
  const std::string path = "d=\"M 0 0 L 10 20.5 C 1 -2 3.25 4 0 -10 Z\"/>";
  const std::string written = "M 0 0 L 10 20.5 C 1 -2 3.25 4 0 -10 Z";
  const Case cases[] = {
      {"no transform", "<path " + path, written},
      {"moved by whole units", "<path transform=\"translate(3 -4)\" " + path, written},
      {"scaled", "<path transform=\"scale(2)\" " + path, written},
      {"turned", "<path transform=\"rotate(45)\" " + path, written},
      {"turned about a point", "<path transform=\"rotate(33 50 50)\" " + path, written},
      {"skewed", "<path transform=\"skewX(30)\" " + path, written},
      {"a rect", "<rect x=\"1\" y=\"2.5\" width=\"3\" height=\"4\"/>", "M 1 2.5 L 4 2.5 L 4 6.5 L 1 6.5 Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document document;
    std::unique_ptr<SvgDocument> drawing = ReadSvgText(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">" + c.shape + "</svg>", "in.svg", document);
    for (Art* art : document.Paths()) art->MarkWritten();
    std::string text = TextWithChanges(*drawing);
    size_t begin = text.find(" d=\"") + 4;
    EXPECT_EQ(text.substr(begin, text.find('"', begin) - begin), c.data);
  }
}

}  // namespace
}  // namespace vantrel_test

namespace vantrel_test {
namespace {

TEST(SvgSelectionTest, IdsSelectTheirShapesAndEverythingInsideThem) {
  const std::string text =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
      "<g id=\"group\"><path id=\"a\" d=\"M 0 0 L 1 1\"/><rect id=\"empty\" width=\"0\" height=\"5\"/>"
      "<g><circle id=\"b\" r=\"3\"/></g></g>"
      "<path id=\"c\" d=\"M 5 5 L 6 6 M 7 7 L 8 8\"/><path id=\"d\" d=\"M 9 9 L 1 1\"/></svg>";
  Document document;
  minihost::svg::ReadOptions options;
  options.selectIds = std::vector<std::string>{"group", "c"};
  std::unique_ptr<SvgDocument> drawing = ReadSvgText(text, "select.svg", document, options);
  // The empty rect draws nothing and is no art; the compound path's two paths are both chosen.
  ASSERT_EQ(drawing->shapes().size(), 4u);
  const bool expected[] = {true, true, true, false};
  for (size_t i = 0; i < 4; ++i) {
    for (const Art* path : drawing->shapes()[i].paths) EXPECT_EQ(path->selected(), expected[i]) << drawing->LabelOf(drawing->shapes()[i]);
  }
  EXPECT_EQ(drawing->shapes()[2].paths.size(), 2u);
  EXPECT_EQ(drawing->shapes()[2].paths[0]->parent()->type(), minihost::ArtType::CompoundPath);
  options.selectIds = std::vector<std::string>{"c", "missing"};
  Document other;
  EXPECT_THROW(ReadSvgText(text, "select.svg", other, options), minihost::Error);
}

}  // namespace
}  // namespace vantrel_test
