// Writing a drawing while the filter runs gives the same text as writing it
// afterwards, whatever order the filter changes its paths in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minihost/core/document/document.h"
#include "minihost/core/error.h"
#include "minihost/concurrency/concurrent_writer.h"
#include "minihost/svg/read/svg_reader.h"
#include "minihost/svg/write/svg_writer.h"

namespace vantrel_test {
namespace {

using minihost::Art;
using minihost::Document;
using minihost::concurrency::ConcurrentWriter;
using minihost::svg::ChangeWriter;
using minihost::svg::ReadSvgText;
using minihost::svg::SvgDocument;
using minihost::svg::TextWithChanges;

constexpr int kShapes = 300;

// Shapes 50 to 149 are in a group with a path effect, and 80 to 99 in one
// inside it: such a group's start tag goes out only once its shapes are final.
std::string Drawing() {
  std::string text =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
      "viewBox=\"0 0 100 100\">\n";
  for (int i = 0; i < kShapes; ++i) {
    if (i == 50 || i == 80) text += "<g inkscape:path-effect=\"#effect\">\n";
    if (i == 100 || i == 150) text += "</g>\n";
    if (i % 5 == 4) {
      text += "  <rect x=\"" + std::to_string(i % 50) + "\" y=\"2\" width=\"10\" height=\"5\"/>\n";
    } else {
      text += "  <path id=\"p" + std::to_string(i) + "\" d=\"M 1 2 C 3 4 5 6 7 8 L 9 " + std::to_string(i % 90) +
              " Z M 40 40 L 50 50\"/>\n";
    }
  }
  return text + "</svg>\n";
}

// What the Path suite does when a filter writes a segment.
void Change(Document& document, Art& path, int32_t seed) {
  document.BeforeChanging(path);
  path.MarkWritten();
  for (PathSegment& segment : path.segments()) {
    segment.anchor.h += seed * 65536;
    segment.outTangent.v -= seed * 3000;
  }
}

struct Order {
  const char* name;
  std::vector<int> shapes;  // in the order the filter changes them
  bool streamed;            // false: the filter went back, so everything is written again
  int effectsLeft;          // groups that keep their path effect
};

std::vector<int> Range(int from, int to, int step = 1) {
  std::vector<int> shapes;
  for (int i = from; i < to; i += step) shapes.push_back(i);
  return shapes;
}

std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<int> Reversed(const std::vector<int>& shapes) { return std::vector<int>(shapes.rbegin(), shapes.rend()); }

TEST(ConcurrentWriterTest, SameTextAsWritingAfterwards) {
  const Order orders[] = {
      {"every shape in order", Range(0, kShapes), true, 0},
      {"every third shape", Range(1, kShapes, 3), true, 0},
      {"only the last shape", {kShapes - 1}, true, 2},
      {"nothing", {}, true, 2},
      {"the last shape in the outer group alone", {149}, true, 1},
      {"the last shape in the inner group alone", {99}, true, 0},
      {"back to the start half-way", Joined(Range(0, 200), Range(0, 20)), false, 0},
      {"one shape again after another", {5, 6, 5}, false, 2},
      {"in reverse", Reversed(Range(0, kShapes)), false, 0},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    Document document;
    std::unique_ptr<SvgDocument> drawing = ReadSvgText(Drawing(), "drawing.svg", document);
    ASSERT_EQ(drawing->shapes().size(), static_cast<size_t>(kShapes));
    std::string streamed;
    bool complete;
    {
      ChangeWriter changes(*drawing, [&](std::string_view piece) { streamed.append(piece); });
      ConcurrentWriter writer(changes, document);
      int32_t seed = 1;
      for (int shape : order.shapes) {
        for (Art* path : drawing->shapes()[static_cast<size_t>(shape)].paths) Change(document, *path, seed++);
      }
      complete = writer.Finish();
    }
    EXPECT_EQ(complete, order.streamed);
    std::string written = TextWithChanges(*drawing);
    if (complete) {
      EXPECT_EQ(streamed, written);
    }
    size_t effects = 0;
    for (size_t at = written.find("path-effect"); at != std::string::npos; at = written.find("path-effect", at + 1)) {
      ++effects;
    }
    EXPECT_EQ(effects, static_cast<size_t>(order.effectsLeft));
  }
}

TEST(ConcurrentWriterTest, AFailingSinkFailsTheWrite) {
  Document document;
  std::unique_ptr<SvgDocument> drawing = ReadSvgText(Drawing(), "drawing.svg", document);
  size_t written = 0;
  ChangeWriter changes(*drawing, [&](std::string_view piece) {
    written += piece.size();
    if (written > 5000) throw minihost::Error("out.svg: cannot write the output: No space left on device");
  });
  ConcurrentWriter writer(changes, document);
  for (minihost::svg::SvgShape& shape : drawing->shapes()) {
    for (Art* path : shape.paths) Change(document, *path, 1);
  }
  EXPECT_THROW(writer.Finish(), minihost::Error);
}

TEST(ConcurrentWriterTest, GivingUpWithoutFinishingStopsTheThread) {
  Document document;
  std::unique_ptr<SvgDocument> drawing = ReadSvgText(Drawing(), "drawing.svg", document);
  std::string streamed;
  {
    ChangeWriter changes(*drawing, [&](std::string_view piece) { streamed.append(piece); });
    ConcurrentWriter writer(changes, document);
    for (int i = 0; i < 100; ++i) {
      for (Art* path : drawing->shapes()[static_cast<size_t>(i)].paths) Change(document, *path, 1);
    }
  }
  // Changes after the writer is gone go unnoticed by it.
  Change(document, *drawing->shapes()[200].paths[0], 1);
  EXPECT_LE(streamed.size(), TextWithChanges(*drawing).size());
}

}  // namespace
}  // namespace vantrel_test
