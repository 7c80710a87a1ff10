// What the drawing shows is what turns: for each fixture under fixtures/,
// which shapes the host selects and the tool rewrites, the selection's bounds
// on the page, what the output keeps byte for byte, and the status and message.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "minihost/core/document/art_bounds.h"
#include "minihost/core/fixed/fixed_arithmetic.h"
#include "minihost/svg/read/svg_reader.h"
#include "tests/tool/tool_runner.h"

namespace vantrel_test {
namespace {

using minihost::Art;
using minihost::Document;

// Page units, y up: left, top, right, bottom.
struct PageRect {
  // In page units, compared to within 0.01.
  double left, top, right, bottom;
};

std::string Fixture(const std::string& name) {
  // VANTREL_FIXTURES_DIR comes from the build as a string literal.
  return std::string(VANTREL_FIXTURES_DIR) + "/" + name;
}

// The selected, visible paths the host hands the filter, by their shapes' ids.
struct Selection {
  // A multiset, since one shape can give several paths; the test compares it as a set.
  std::multiset<std::string> ids;
  // One 16.16 fixed-point box per selected path, in the order the document returns them.
  std::vector<FixedRect> bounds;
};

Selection SelectionOf(const std::string& fixture) {
  Document document;
  std::unique_ptr<minihost::svg::SvgDocument> svg =
      minihost::svg::ReadSvgFile(Fixture(fixture), document);
  Selection selection;
  for (Art* art : document.SelectedPaths()) {
    // origin() indexes the reader's shapes to map each path back to its SVG element's id.
    selection.ids.insert(svg->shapes()[art->origin()].id);
    selection.bounds.push_back(minihost::ArtBounds(*art));
  }
  return selection;
}

void ExpectBounds(const std::vector<FixedRect>& each, const PageRect& expected) {
  ASSERT_FALSE(each.empty());
  // Starting from the first box means the first union is with itself, which leaves it unchanged.
  FixedRect all = each[0];
  for (const FixedRect& bounds : each) minihost::UnionFixedRect(all, bounds, &all);
  // Fixed values are 16.16, so dividing by 65536 gives page units: 655360 becomes 10.0.
  const double values[] = {all.left / 65536.0, all.top / 65536.0, all.right / 65536.0,
                           all.bottom / 65536.0};
  const double wanted[] = {expected.left, expected.top, expected.right, expected.bottom};
  // "word i" names which of left, top, right and bottom failed.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(values[i], wanted[i], 0.01) << "word " << i;
}

// The start tag of the first element with this id, past the document type.
std::string StartTag(const std::string& text, const std::string& id) {
  // Starting at the root element skips ids that appear in a document type or entity declaration.
  size_t root = text.find("<svg");
  size_t at = text.find("id=\"" + id + "\"", root);
  // Single-quoted id attributes are tried only when no double-quoted one is found.
  if (at == std::string::npos) at = text.find("id='" + id + "'", root);
  // An id absent from both texts gives two empty strings, which compare equal.
  if (at == std::string::npos) return {};
  // The tag runs from the nearest '<' before the id to the first '>' after it.
  size_t begin = text.rfind('<', at);
  return text.substr(begin, text.find('>', at) + 1 - begin);
}

struct Case {
  const char* fixture;
  std::set<std::string> turns;         // the shapes that turn
  std::vector<std::string> untouched;  // ids whose start tags stay as they were
  PageRect bounds;                     // the selection's bounds on the page
  int status = 0;
  std::string message;                 // in standard error
  std::vector<std::string> kept = {};  // text that the output keeps
  // A case that sets args replaces all three defaults: {"--x", "0"} passes only --x.
  std::vector<std::string> args = {"--x", "30", "--y", "20", "--z", "10"};
};

TEST(WhatTurnsTest, EachFixtureTurnsWhatItShowsAndKeepsTheRest) {
  // For cases with status 1 the loop stops after checking the output file is absent, so their
  // untouched and kept lists are never compared.
  const Case cases[] = {
      {"hidden-shapes.svg",
       {"shown", "shows-again"},
       {"display-attribute", "display-style", "visibility-hidden", "collapse", "upper-case", "important", "inherits-hidden",
        "inside-display-none", "hidden-clone", "hidden-text", "hidden-image"},
       {10, 90, 50, 50},
       0,
       "2 shapes turned"},
      {"locked-shapes.svg",
       {"free", "other-namespace"},
       {"locked-true", "locked-one", "in-locked-group"},
       {10, 90, 50, 50},
       0,
       "2 shapes turned"},
      {"style-sheet.svg",
       {"shown", "grandchild", "zz", "printed"},
       {"by-class", "by-id", "child", "descendant", "more-specific", "important", "in-a-list"},
       {10, 90, 50, 50},
       0,
       "4 shapes turned"},
      {"attributes-kept.svg",
       {"star", "dot", "box"},
       {},
       {10, 90, 90, 10},
       0,
       "3 shapes turned",
       {"<path id=\"star\" cx=\"50\" cy=\"50\" sides=\"5\" ed:kind=\"star\" fill=\"gold\" d=\"M ",
        "<path id=\"dot\" rx=\"4\" ry=\"4\" class=\"dot\" style=\"stroke:black\" d=\"M ",
        "<path id=\"box\" data-x=\"1\" transform=\"rotate(5)\" d=\"M "}},
      {"namespaces.svg",
       {"prefixed", "inside-prefixed-group"},
       {"other-namespace", "default-other"},
       {10, 90, 50, 50},
       0,
       "2 shapes turned",
       {"<svg:path id=\"prefixed\" d=\"M "}},
      {"nested-viewports.svg",
       {"mid-meet", "max-meet", "none", "min-slice", "percent"},
       {},
       {0, 150, 400, 40},
       0,
       "5 shapes turned"},
      // The page's y runs up from the root's height, here none.
      {"unsized-root.svg",
       {"in-nested", "scaled", "half-high"},
       {},
       {0, 0, 100, -75},
       0,
       "3 shapes turned"},
      {"collapsed.svg",
       {"turns"},
       {"scaled-to-nothing", "zeroed"},
       {10, 90, 50, 50},
       0,
       "1 shape turned; left as they were, drawing nothing under their transforms: path "
       "'scaled-to-nothing', "
       "circle 'zeroed'"},
      {"entities.svg",
       {"tile", "sized"},
       {},
       {10, 90, 50, 50},
       0,
       "3 shapes turned",
       {"<svg xmlns=\"&ns_svg;\"", "<title>&brand;</title>", "<path id='tile' d=\"M "}},
      {"out-of-range.svg",
       {"bars", "parked"},
       {},
       {10, 10604, 1218, 90},
       1,
       "out-of-range.svg: the host's arithmetic overflowed turning it (a product went past \xC2\xB1"
       "32767.99998); "
       "nothing was written (--keep-size turns it at the drawing's own size)",
       {},
       {"--x", "0"}},
      {"onto-the-viewer.svg",
       {"pillar"},
       {},
       {0, 100, 10, 60},
       1,
       "onto-the-viewer.svg: the turned drawing leaves the host's coordinate range \xC2\xB1"
       "32767.99998 by "
       "229363.3; nothing was written\n",
       {},
       {"--x", "90"}},
      {"zero-width.svg",
       {"upright"},
       {},
       {20, 90, 20, 10},
       1,
       "zero-width.svg: The selection is not valid for this filter. (code !sel): the selection has "
       "no width to turn "
       "it by"},
      {"zero-height.svg",
       {"left", "right"},
       {"left", "right"},
       {10, 50, 90, 50},
       1,
       "zero-height.svg: The selection is not valid for this filter. (code !sel): the selection "
       "has no height to "
       "turn it by"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    // The selection and its bounds come from reading the fixture in this process, before the tool
    // runs.
    Selection selection = SelectionOf(c.fixture);
    EXPECT_EQ(std::set<std::string>(selection.ids.begin(), selection.ids.end()), c.turns);
    ExpectBounds(selection.bounds, c.bounds);

    ScratchDirectory dir;
    std::string in = ReadFile(Fixture(c.fixture));
    // Command line: rotate, the fixture, -o and the output path, then the case's arguments.
    std::vector<std::string> args = {"rotate", Fixture(c.fixture), "-o", dir.Path("out.svg")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    size_t said = run.err.find(c.message);
    EXPECT_NE(said, std::string::npos) << run.err;
    // Standard error must hold exactly one line, in success and refusal alike.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // A summary says no more than the case does; a refusal's line goes on with figures.
    if (c.status == 0 && said != std::string::npos) {
      // On success the expected message must be the whole remainder of standard error.
      EXPECT_EQ(run.err.substr(said), c.message + "\n");
    }
    if (c.status != 0) {
      // A refused run must write no output file; the output checks are skipped.
      EXPECT_FALSE(Exists(dir.Path("out.svg")));
      continue;
    }
    std::string out = ReadFile(dir.Path("out.svg"));
    for (const std::string& id : c.turns) {
      // Each turned shape's start tag must change and must name a path element.
      EXPECT_NE(StartTag(out, id), StartTag(in, id)) << id;
      EXPECT_NE(StartTag(out, id).find("path"), std::string::npos) << id;
    }
    // Untouched shapes keep their start tags byte for byte.
    for (const std::string& id : c.untouched) EXPECT_EQ(StartTag(out, id), StartTag(in, id)) << id;
    // Kept text may appear anywhere; the whole output is printed on failure.
    for (const std::string& text : c.kept)
      EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
  }
}

// Each nested viewport puts its shape where its view box, alignment and
// scaling say, and percentages inside it are of its own size.
TEST(WhatTurnsTest, NestedViewportsPlaceTheirShapes) {
  struct Placed {
    const char* id;
    PageRect bounds;
  };
  // Page bounds for each shape in nested-viewports.svg, keyed by id.
  const Placed placed[] = {
      {"mid-meet", {25, 100, 75, 50}}, {"max-meet", {150, 100, 200, 50}},
      {"none", {200, 100, 300, 50}},   {"min-slice", {300, 150, 400, 130}},
      {"percent", {0, 50, 20, 40}},
  };
  Document document;
  std::unique_ptr<minihost::svg::SvgDocument> svg =
      minihost::svg::ReadSvgFile(Fixture("nested-viewports.svg"), document);
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.id);
    std::vector<FixedRect> bounds;
    // Every shape with the id adds all of its paths' bounds; ExpectBounds then fails if no shape
    // had it.
    for (const minihost::svg::SvgShape& shape : svg->shapes()) {
      if (shape.id != p.id) continue;
      for (const Art* path : shape.paths) bounds.push_back(minihost::PathBounds(*path));
    }
    ExpectBounds(bounds, p.bounds);
  }
}

}  // namespace
}  // namespace vantrel_test
