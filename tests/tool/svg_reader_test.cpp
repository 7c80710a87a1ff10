// Drawings read, changed as the filter changes them, written back and read
// again, and path data refused: the cases that the SVG fuzzer found.
#include <gtest/gtest.h>

#include <cstring>

#include "minihost/core/document/document.h"
#include "minihost/core/error.h"
#include "minihost/svg/path/path_geometry.h"
#include "minihost/svg/read/svg_reader.h"
#include "minihost/svg/write/svg_writer.h"

namespace vantrel_test {
namespace {

using minihost::Document;
using minihost::svg::SvgDocument;
using minihost::svg::TextWithChanges;
using minihost::svg::ReadSvgText;

// Moves every point of every path by (dx, dy) page units, writes the drawing
// back and reads it again; the rewritten shapes must come back exactly.
void ExpectRoundTrip(const std::string& text, Fixed dx, Fixed dy) {
  Document document;
  std::unique_ptr<SvgDocument> svg = ReadSvgText(text, "in.svg", document);
  for (minihost::Art* path : document.Paths()) {
    for (PathSegment& segment : path->segments()) {
      for (FixedPoint* point : {&segment.anchor, &segment.inTangent, &segment.outTangent}) {
        point->h += dx;
        point->v += dy;
      }
    }
    path->MarkWritten();
  }
  std::string written = TextWithChanges(*svg);
  Document again;
  std::unique_ptr<SvgDocument> reread;
  ASSERT_NO_THROW(reread = ReadSvgText(written, "out.svg", again)) << written;
  ASSERT_EQ(reread->shapes().size(), svg->shapes().size()) << written;
  for (size_t i = 0; i < svg->shapes().size(); ++i) {
    ASSERT_EQ(reread->shapes()[i].paths.size(), svg->shapes()[i].paths.size()) << written;
    for (size_t p = 0; p < svg->shapes()[i].paths.size(); ++p) {
      const std::vector<PathSegment>& a = svg->shapes()[i].paths[p]->segments();
      const std::vector<PathSegment>& b = reread->shapes()[i].paths[p]->segments();
      ASSERT_EQ(a.size(), b.size()) << written;
      for (size_t s = 0; s < a.size(); ++s) {
        EXPECT_EQ(std::memcmp(&a[s], &b[s], offsetof(PathSegment, hostData)), 0) << "shape " << i << " segment " << s << "\n" << written;
      }
    }
  }
}

TEST(SvgReaderTest, ChangedShapesReadBackExactly) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      // A basic shape that carries a stray path data attribute: the path it
      // becomes has one `d`, the new one.
      {"line with a d attribute",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 300 200\">"
       "<line id=\"beam\" x1=\"100\" y1=\"100\" x2=\"160\" y2=\"100\" d=\"M 1 2 L 3 4\"/></svg>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRoundTrip(c.text, 0x8000, -0x8000);
  }
}

// A number out of range in any command is refused; under LeakSanitizer this
// also shows that refusing it leaks none of the parser's curves.
// Path data is read from the file's own text unless it holds character
// references: however it is spelled, the same data gives the same segments.
TEST(SvgReaderTest, PathDataReadsTheSameHoweverItIsSpelled) {
  const char* spellings[] = {
      "d=\"M 10 20 C 30 40 50 60 70 80 L 5 5 Z\"",
      "d='M 10 20 C 30 40 50 60 70 80 L 5 5 Z'",
      "d=\"M 10&#x20;20 C 30 40 50&#32;60 70 80 L&#9;5 5 Z\"",
      "d=\"M&#x31;0 20 C 30 40 50 60 70 80 L 5 5 &#x5A;\"",
      "d=\"M 10\t20\r\nC 30 40\n50 60 70 80 L 5 5\tZ\"",
      "id=\"x'y\" d=\"M 10 20 C 30 40 50 60 70 80 L 5 5 Z\" class='a\"b'",
  };
  std::vector<PathSegment> first;
  for (const char* spelling : spellings) {
    SCOPED_TRACE(spelling);
    Document document;
    std::unique_ptr<SvgDocument> svg = ReadSvgText(
        std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><path ") + spelling + "/></svg>",
        "in.svg", document);
    ASSERT_EQ(svg->shapes().size(), 1u);
    const std::vector<PathSegment>& segments = svg->shapes()[0].paths[0]->segments();
    ASSERT_EQ(segments.size(), 3u);
    if (first.empty()) first = segments;
    EXPECT_EQ(std::memcmp(segments.data(), first.data(), first.size() * sizeof(PathSegment)), 0);
  }
}

TEST(SvgReaderTest, PathDataOutOfRangeIsRefused) {
  const char* const cases[] = {
      "M 240 30 l 0 22e2220 0 -1 h 6",
      "M 0 0 C 1 1 2 2 1e999 3",
      "M 0 0 Q 1e999 1 2 2 Z",
      "M 0 0 A 1e999 5 0 0 1 10 10",
      "M 1e999 0 L 1 1",
  };
  for (const char* data : cases) {
    SCOPED_TRACE(data);
    try {
      minihost::svg::ParsePathData(data, 0);
      ADD_FAILURE() << "accepted";
    } catch (const minihost::svg::DrawingError& error) {
      const char* text = "<path id='p'/>";
      EXPECT_STREQ(error.Named("in.svg", minihost::svg::TextPlaces(text)).what(),
                   "in.svg: path 'p': a number in the path data is out of range");
    }
  }
}

}  // namespace
}  // namespace vantrel_test
