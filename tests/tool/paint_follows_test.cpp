// Paint follows a turned shape: with --keep-size, every angle 0 draws the
// drawing as it was, and a turn about Z draws what an SVG rotate() about the
// selection's centre draws, gradients, patterns and clip paths in user space
// turned along; compared pixel by pixel as librsvg draws them.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tool/drawing_comparison.h"
#include "tests/tool/tool_runner.h"

namespace vantrel_test {
namespace {

struct Case {
  const char* name;
  std::string defs;    // paint servers, clip paths, style sheets
  std::string still;   // shapes that are not selected
  std::string turned;  // the selected shapes, in a group of their own
  double cx, cy;       // the centre of their bounds, in the drawing's units
};

std::string Drawing(const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "width=\"200\" "
         "height=\"200\" viewBox=\"0 0 200 200\">\n" +
         body + "</svg>\n";
}

std::string Input(const Case& c) {
  return Drawing(c.defs + c.still + "<g id=\"turned\">" + c.turned + "</g>\n");
}

std::string TurnedBySvg(const Case& c, const std::string& angle) {
  return Drawing(c.defs + c.still + "<g transform=\"rotate(" + angle + " " + std::to_string(c.cx) +
                 " " + std::to_string(c.cy) + ")\"><g id=\"turned\">" + c.turned + "</g></g>\n");
}

std::string Rotated(const std::string& text, const std::vector<std::string>& angles) {
  ScratchDirectory dir;
  std::string in = dir.Write("in.svg", text);
  std::vector<std::string> args = {"rotate",   in,       "-o",          dir.Path("out.svg"),
                                   "--select", "turned", "--keep-size", "-q"};
  args.insert(args.end(), angles.begin(), angles.end());
  ToolRun run = RunTool(args);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.status == 0 ? ReadFile(dir.Path("out.svg")) : text;
}

// A few percent of the drawn pixels, at edges, may differ by anti-aliasing;
// inside the shapes and their paint nothing may.
void ExpectSamePicture(const std::string& expected, const std::string& actual) {
  PictureDifference difference = ComparePictures(expected, actual);
  EXPECT_GT(difference.drawn, 0u) << expected;
  EXPECT_EQ(difference.differingInside, 0u) << actual;
  EXPECT_LE(difference.differing, difference.drawn * 3 / 100) << actual;
  std::printf("  %zu of %zu drawn pixels differ, %zu inside\n", difference.differing,
              difference.drawn, difference.differingInside);
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a square with a linear gradient",
       "<linearGradient id=\"lin\" gradientUnits=\"userSpaceOnUse\" x1=\"50\" y1=\"0\" x2=\"150\" "
       "y2=\"0\">"
       "<stop offset=\"0\" stop-color=\"#0a3\"/><stop offset=\"1\" "
       "stop-color=\"#fc0\"/></linearGradient>\n"
       "<g id=\"lin-turned\"/>\n",
       "", "<rect x=\"50\" y=\"50\" width=\"100\" height=\"100\" fill=\"url(#lin)\"/>", 100, 100},
      {"a tall shape with a radial gradient",
       "<radialGradient id=\"rad\" gradientUnits=\"userSpaceOnUse\" cx=\"100\" cy=\"60\" r=\"90\">"
       "<stop offset=\"0\" stop-color=\"#fff\"/><stop offset=\"1\" "
       "stop-color=\"#36c\"/></radialGradient>\n",
       "", "<rect x=\"70\" y=\"10\" width=\"60\" height=\"180\" style=\"fill:url(#rad)\"/>", 100,
       100},
      {"a wide shape with a pattern",
       "<pattern id=\"checks\" patternUnits=\"userSpaceOnUse\" width=\"20\" height=\"20\">"
       "<rect width=\"10\" height=\"10\" fill=\"#c33\"/><rect x=\"10\" y=\"10\" width=\"10\" "
       "height=\"10\" "
       "fill=\"#c33\"/></pattern>\n",
       "",
       "<rect x=\"10\" y=\"70\" width=\"180\" height=\"60\" fill=\"url(#checks)\" "
       "stroke=\"black\"/>",
       100, 100},
      {"a gradient shared with a shape that stays",
       "<linearGradient id=\"sky\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"200\" "
       "y2=\"0\">"
       "<stop offset=\"0\" stop-color=\"#09f\"/><stop offset=\"1\" "
       "stop-color=\"#f06\"/></linearGradient>\n",
       "<rect x=\"0\" y=\"0\" width=\"200\" height=\"30\" fill=\"url(#sky)\"/>\n",
       "<circle cx=\"100\" cy=\"120\" r=\"60\" fill=\"url(#sky)\"/>", 100, 120},
      {"a clip path",
       "<clipPath id=\"window\"><rect x=\"40\" y=\"40\" width=\"80\" height=\"80\"/></clipPath>\n",
       "",
       "<rect x=\"40\" y=\"60\" width=\"120\" height=\"80\" fill=\"#393\" "
       "clip-path=\"url(#window)\"/>",
       100, 100},
      {"a stroke through a style sheet and an href chain",
       "<style>.ring { stroke: url(#ring); stroke-width: 12; fill: none }</style>\n"
       "<linearGradient id=\"stops\"><stop offset=\"0\" stop-color=\"red\"/><stop offset=\"1\" "
       "stop-color=\"blue\"/>"
       "</linearGradient>\n"
       "<linearGradient id=\"ring\" xlink:href=\"#stops\" gradientUnits=\"userSpaceOnUse\" "
       "x1=\"40\" x2=\"160\" "
       "gradientTransform=\"rotate(60 100 100)\"/>\n",
       "", "<ellipse class=\"ring\" cx=\"100\" cy=\"100\" rx=\"60\" ry=\"40\"/>", 100, 100},
      {"paint inherited from a group",
       "<linearGradient id=\"warm\" gradientUnits=\"userSpaceOnUse\" x1=\"60\" y1=\"60\" "
       "x2=\"140\" y2=\"150\">"
       "<stop offset=\"0\" stop-color=\"#f90\"/><stop offset=\"1\" "
       "stop-color=\"#603\"/></linearGradient>\n",
       "", "<g fill=\"url(#warm)\"><path d=\"M 60 60 L 140 60 L 100 150 Z\"/></g>", 100, 105},
      // Its points all on one line: the turn is fitted as a turn and a scale.
      {"a line stroked with a gradient",
       "<linearGradient id=\"edge\" gradientUnits=\"userSpaceOnUse\" x1=\"40\" y1=\"0\" x2=\"160\" y2=\"0\">"
       "<stop offset=\"0\" stop-color=\"#c00\"/><stop offset=\"1\" stop-color=\"#00c\"/></linearGradient>\n",
       "", "<line x1=\"40\" y1=\"60\" x2=\"160\" y2=\"140\" stroke=\"url(#edge)\" stroke-width=\"16\"/>", 100, 100},
  };
  return cases;
}

TEST(PaintFollowsTest, AtAllAnglesZeroTheDrawingLooksAsItDid) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::printf("%s, all angles 0:\n", c.name);
    ExpectSamePicture(Input(c), Rotated(Input(c), {}));
  }
}

TEST(PaintFollowsTest, ATurnAboutZTurnsThePaintWithTheShapes) {
  for (const Case& c : Cases()) {
    for (const char* angle : {"30", "90"}) {
      SCOPED_TRACE(std::string(c.name) + ", Z " + angle);
      std::printf("%s, Z %s:\n", c.name, angle);
      ExpectSamePicture(TurnedBySvg(c, angle), Rotated(Input(c), {"--z", angle}));
    }
  }
}

TEST(PaintFollowsTest, NewServersReferToTheOldOnesWithIdsOfTheirOwn) {
  const Case& square = Cases()[0];
  std::string out = Rotated(Input(square), {"--z", "30"});
  // "lin-turned" is taken already.
  EXPECT_NE(out.find("fill=\"url(#lin-turned-2)\""), std::string::npos) << out;
  EXPECT_NE(out.find("<linearGradient id=\"lin-turned-2\" gradientTransform=\"matrix("),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("xlink:href=\"#lin\"/>"), std::string::npos) << out;
  // The old one is still there, stops and all.
  EXPECT_NE(out.find("<linearGradient id=\"lin\" gradientUnits=\"userSpaceOnUse\""),
            std::string::npos)
      << out;
}

// Paint that a style sheet declares !important is given to the turned shape
// !important too, or the sheet's would win. (librsvg draws no url() paint
// declared !important, so this is read rather than drawn.)
TEST(PaintFollowsTest, PaintFromAnImportantDeclarationStaysImportant) {
  Case important{"a fill that a style sheet declares !important",
                 "<style>.sky { fill: url(#sky) !important }</style>\n"
                 "<linearGradient id=\"sky\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" x2=\"200\">"
                 "<stop offset=\"0\" stop-color=\"#09f\"/><stop offset=\"1\" stop-color=\"#f06\"/></linearGradient>\n",
                 "", "<rect class=\"sky\" x=\"50\" y=\"50\" width=\"100\" height=\"100\"/>", 100, 100};
  std::string out = Rotated(Input(important), {"--z", "30"});
  EXPECT_NE(out.find("style=\"fill:url(#sky-turned) !important\""), std::string::npos) << out;
}

// Paint in bounding-box units is drawn across the shape's box wherever it
// is: the shape keeps it as it is.
TEST(PaintFollowsTest, PaintInBoundingBoxUnitsStaysAsItIs) {
  Case boxed{"a gradient in bounding-box units",
             "<linearGradient id=\"box\"><stop offset=\"0\" stop-color=\"red\"/>"
             "<stop offset=\"1\" stop-color=\"blue\"/></linearGradient>\n",
             "", "<rect x=\"50\" y=\"50\" width=\"100\" height=\"100\" fill=\"url(#box)\"/>", 100, 100};
  std::string out = Rotated(Input(boxed), {"--z", "30"});
  EXPECT_NE(out.find("fill=\"url(#box)\""), std::string::npos) << out;
  EXPECT_EQ(out.find("box-turned"), std::string::npos) << out;
}

// Real icons, drawn with gradients in user space as drawing programs make
// them: at all angles 0 with keep size, the same picture.
TEST(PaintFollowsTest, IconsLookAsTheyDidAtAllAnglesZero) {
  std::vector<std::filesystem::path> icons = {std::string(VANTREL_SAMPLES_DIR) + "/storm.svg"};
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VANTREL_FIXTURES_DIR) + "/icons")) {
    icons.push_back(entry.path());
  }
  for (const std::filesystem::path& icon : icons) {
    SCOPED_TRACE(icon.filename().string());
    std::string text = ReadFile(icon.string());
    ScratchDirectory dir;
    std::string in = dir.Write("in.svg", text);
    ToolRun run = RunTool({"rotate", in, "-o", dir.Path("out.svg"), "--keep-size", "-q"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::printf("%s:\n", icon.filename().c_str());
    ExpectSamePicture(text, ReadFile(dir.Path("out.svg")));
  }
}

}  // namespace
}  // namespace vantrel_test
