// minihost rotate --keep-size: the plug-in's turn shown at the selection's
// own size and place.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tool/drawing_comparison.h"
#include "tests/tool/tool_runner.h"

namespace vantrel_test {
namespace {

std::string Drawing(const std::string& shapes, const char* viewBox = "0 0 200 200") {
  return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"") + viewBox + "\">\n" + shapes + "</svg>\n";
}

// Turns `text` with --keep-size and the given angles; returns the output.
std::string KeptSize(const std::string& text, const std::vector<std::string>& angles) {
  ScratchDirectory dir;
  std::string in = dir.Write("in.svg", text);
  std::vector<std::string> args = {"rotate", in, "-o", dir.Path("out.svg"), "--keep-size", "-q"};
  args.insert(args.end(), angles.begin(), angles.end());
  ToolRun run = RunTool(args);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.status == 0 ? ReadFile(dir.Path("out.svg")) : std::string();
}

// Within 0.001 units on the page, or for a selection wider than 131 units
// within its width / 2^17: the run holds each point's place in its frame,
// normalised by half the selection's width, to 16 fractional bits, and
// rounds it twice on the way.
double AllowedDistance(const std::string& text) { return std::max(0.001, SelectionWidth(text) / 131072); }

TEST(KeepSizeTest, AllAnglesZeroGiveBackTheDrawing) {
  struct Case {
    const char* name;
    std::string text;
  };
  std::vector<Case> cases = {
      {"a square", Drawing("<rect x=\"20\" y=\"30\" width=\"100\" height=\"100\"/>")},
      {"tall", Drawing("<rect x=\"85\" y=\"0\" width=\"30\" height=\"200\"/>")},
      {"wide", Drawing("<rect x=\"0\" y=\"95\" width=\"200\" height=\"5\"/>")},
      {"curves under a transform", Drawing("<g transform=\"translate(10 5) rotate(20) scale(1.5 0.75)\">"
                                           "<circle cx=\"50\" cy=\"50\" r=\"40\"/><path d=\"M 0 0 Q 60 -20 90 40\"/></g>")},
      {"far from the origin", Drawing("<rect x=\"30000\" y=\"-29000\" width=\"120\" height=\"80\"/>")},
      // Handles five times as far from the centre as the curve reaches, at
      // a scale that takes the curve near the working reach.
      {"handles far beyond the curve",
       Drawing("<path d=\"M 4055.4257 0 C -20276.8141 0 20275.9161 10 -4054.2711 10\"/>",
               "-10000 -300 20000 600")},
  };
  for (const char* sample : {"logo.svg", "lines.svg", "donut.svg"}) {
    cases.push_back({sample, ReadFile(std::string(VANTREL_SAMPLES_DIR) + "/" + sample)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = KeptSize(c.text, {"--perspective", "5"});
    EXPECT_NE(out, c.text);
    EXPECT_LE(WorstPointDistance(c.text, out, Units::Page), AllowedDistance(c.text));
  }
}

// About Z alone the selection turns in the page's plane about the centre of
// its bounds, at its own size: as an SVG rotate() about that centre draws it.
// The run holds a turn in 65536ths of a whole turn, so a point 85 units out
// may lie 0.004 from where the exact angle puts it.
TEST(KeepSizeTest, ATurnAboutZAloneIsAPlainTurnAboutTheCentre) {
  const std::string shapes =
      "<path d=\"M 40 60 L 160 60 L 160 140 C 120 180 80 180 40 140 Z\"/>"
      "<ellipse cx=\"100\" cy=\"100\" rx=\"30\" ry=\"15\"/>";
  for (const char* angle : {"30", "90", "-45", "180"}) {
    SCOPED_TRACE(angle);
    std::string out = KeptSize(Drawing(shapes), {"--z", angle, "--perspective", "40"});
    // The bounds' centre is (100, 115) in the drawing's units.
    std::string turned = "<g transform=\"rotate(" + std::string(angle) + " 100 115)\">" + shapes + "</g>";
    EXPECT_LE(WorstPointDistance(Drawing(turned), out), 0.005);
  }
}

// The plug-in's own scale can carry a tall selection's products past the
// host's range; at a working scale of the host's choosing they stay in it.
TEST(KeepSizeTest, ATallSelectionAtSteepAnglesTurnsWithKeepSize) {
  ScratchDirectory dir;
  std::string in = dir.Write("tall.svg", Drawing("<rect x=\"0\" y=\"0\" width=\"30\" height=\"3000\"/>", "0 0 30 3000"));
  std::vector<std::string> args = {"rotate", in, "-o", dir.Path("out.svg"), "--x", "60", "--y", "20", "-q"};
  ToolRun plain = RunTool(args);
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find("--keep-size"), std::string::npos) << plain.err;
  args.push_back("--keep-size");
  ToolRun kept = RunTool(args);
  EXPECT_EQ(kept.status, 0) << kept.err;
}

TEST(KeepSizeTest, WhatThePlugInRefusesIsRefusedAsBefore) {
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"nothing selected", Drawing("<text>hi</text>"), "The selection is not valid for this filter."},
      {"a horizontal line", Drawing("<line x1=\"10\" y1=\"50\" x2=\"90\" y2=\"50\" stroke=\"black\"/>"),
       "no height to turn it by"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    std::string in = dir.Write("in.svg", c.text);
    ToolRun run = RunTool({"rotate", in, "-o", dir.Path("out.svg"), "--keep-size", "--x", "30"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(Exists(dir.Path("out.svg")));
  }
}

}  // namespace
}  // namespace vantrel_test
