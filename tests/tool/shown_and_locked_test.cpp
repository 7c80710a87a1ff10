// What the host sees of a shape that the drawing shows, hides or locks: its
// path's hidden, locked and selected attributes, and whether it is among the
// paths the filter is handed, for every keyword of visibility, display and
// locking, wherever the drawing says it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "minihost/core/document/document.h"
#include "minihost/svg/read/svg_reader.h"

namespace vantrel_test {
namespace {

using minihost::Art;
using minihost::Document;

// Check binds the prefix sodipodi to this namespace on every root, so a Target with
// sodipodi:insensitive needs no declaration of its own.
const char kSodipodi[] = "http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd";

// One drawing and what is expected of the shape with id "t" in it. Fields left out mean shown, not
// locked, no --select, and selected.
struct Case {
  const char* name;
  std::string body;       // inside the root; the shape looked at has the id "t"
  bool hidden = false;    // its own hidden attribute
  bool locked = false;    // itself or a group around it
  std::string root = "";  // more attributes of the root
  // std::nullopt means no --select, and every shape counts as selected; an empty list selects
  // nothing.
  std::optional<std::vector<std::string>> select = std::nullopt;  // --select
  bool selected = true;
};

// Wraps c.body in a root, reads it with c.select as the selection and finds the first path of
// shape "t". It then compares its hidden bit, locked state, selected flag and whether the filter
// is handed it.
void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  // A second rect, "other", follows every body, so --select other names a real element, and "t" is
  // never the drawing's only shape.
  std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:sodipodi=\"" +
                     std::string(kSodipodi) + "\" viewBox=\"0 0 100 100\" " + c.root + ">" +
                     c.body + "<rect id=\"other\" x=\"1\" y=\"1\" width=\"2\" height=\"2\"/></svg>";
  Document document;
  minihost::svg::ReadOptions options;
  options.selectIds = c.select;
  std::unique_ptr<minihost::svg::SvgDocument> svg =
      minihost::svg::ReadSvgText(text, "shown.svg", document, options);
  const Art* path = nullptr;
  for (const minihost::svg::SvgShape& shape : svg->shapes()) {
    // If several shapes had the id "t", the last one read wins; at(0) throws rather than reading
    // past the end when a shape has no path.
    if (shape.id == "t") path = shape.paths.at(0);
  }
  // A "t" that drew nothing would be missing from shapes(), so the test fails.
  ASSERT_NE(path, nullptr);
  // Hidden is one bit in the path's attribute flags, so it is tested with the mask.
  EXPECT_EQ((path->attributes() & minihost::kHiddenAttribute) != 0, c.hidden);
  EXPECT_EQ(path->LockedInDocument(), c.locked);
  EXPECT_EQ(path->selected(), c.selected);
  // A compound path's group is hidden with its paths.
  if (path->parent()->type() == minihost::ArtType::CompoundPath) {
    EXPECT_EQ((path->parent()->attributes() & minihost::kHiddenAttribute) != 0, c.hidden);
  }
  // What the filter is handed: selected paths, none hidden or locked, nor inside what is.
  std::vector<Art*> handed = document.SelectedPaths();
  bool turns = std::find(handed.begin(), handed.end(), path) != handed.end();
  // The filter gets exactly what is selected, not hidden and not locked. "chosen, but hidden", for
  // example, expects selected yet not handed.
  EXPECT_EQ(turns, c.selected && !c.hidden && !c.locked);
}

// The starting space lets this follow the id attribute directly.
const char kRect[] = " x=\"10\" y=\"10\" width=\"20\" height=\"20\"";

// attributes is appended after the geometry, so each value passed starts with a space.
std::string Target(const std::string& attributes = "") {
  return "<rect id=\"t\"" + std::string(kRect) + attributes + "/>";
}
// A style element with no media or type attribute, so its rules always count.
std::string Sheet(const std::string& css) { return "<style>" + css + "</style>"; }

// These cases check the cascade: presentation attribute, then sheet rule, then style attribute,
// then important rule, then important style attribute, each later one winning. Visibility
// inherits, so a child saying visible is shown inside a hidden group.
TEST(ShownAndLockedTest, EveryKeywordOfVisibility) {
  // Fields are positional: name, body, hidden, locked, root attributes, --select, selected.
  const Case cases[] = {
      {"visible by default", Target()},
      {"visible", Target(" visibility=\"visible\"")},
      {"hidden", Target(" visibility=\"hidden\""), true},
      {"collapse", Target(" visibility=\"collapse\""), true},
      {"keywords in any case", Target(" visibility=\"HiDDen\""), true},
      {"an unknown keyword says nothing", Target(" visibility=\"none\"")},
      {"in the style attribute", Target(" style=\"fill:red;visibility:hidden\""), true},
      {"in the style attribute, the property in any case",
       Target(" style=\"Visibility : Collapse\""), true},
      {"the style attribute over the presentation attribute",
       Target(" visibility=\"hidden\" style=\"visibility:visible\"")},
      {"in a style sheet", Sheet("#t { visibility: hidden }") + Target(), true},
      {"a rule over the presentation attribute",
       Sheet("rect { visibility: visible }") + Target(" visibility=\"hidden\"")},
      {"the style attribute over a rule",
       Sheet("#t { visibility: hidden }") + Target(" style=\"visibility:visible\"")},
      {"an important rule over the style attribute",
       Sheet("#t { visibility: hidden !important }") + Target(" style=\"visibility:visible\""),
       true},
      {"an important style attribute over an important rule",
       Sheet("#t { visibility: hidden !important }") +
           Target(" style=\"visibility:visible !important\"")},
      {"inherited from a group", "<g visibility=\"hidden\">" + Target() + "</g>", true},
      {"inherited through groups", "<g visibility=\"collapse\"><g>" + Target() + "</g></g>", true},
      {"inherited from the root", Target(), true, false, "visibility=\"hidden\""},
      {"inherit, said", "<g visibility=\"hidden\">" + Target(" visibility=\"inherit\"") + "</g>",
       true},
      {"an unknown keyword inherits",
       "<g visibility=\"hidden\">" + Target(" visibility=\"bogus\"") + "</g>", true},
      {"shown again inside a hidden group",
       "<g visibility=\"hidden\">" + Target(" visibility=\"visible\"") + "</g>"},
      {"shown again by a group inside",
       "<g visibility=\"hidden\"><g style=\"visibility:visible\">" + Target() + "</g></g>"},
      {"shown again by a rule", Sheet(".again { visibility: visible }") +
                                    "<g visibility=\"hidden\">" + Target(" class=\"again\"") +
                                    "</g>"},
      {"hidden inside a shown group",
       "<g visibility=\"visible\">" + Target(" visibility=\"hidden\"") + "</g>", true},
      {"a compound path", "<path id=\"t\" d=\"M 0 0 L 1 1 M 2 2 L 3 3\" visibility=\"hidden\"/>",
       true},
      {"a hidden group inside a nested viewport",
       "<svg visibility=\"hidden\">" + Target() + "</svg>", true},
  };
  for (const Case& c : cases) Check(c);
}

// Unlike visibility, display none on any enclosing element hides the shape whatever the inner
// elements say. A sheet counts only for media screen or all, or type text/css, and only in SVG's
// namespace.
TEST(ShownAndLockedTest, EveryKeywordOfDisplay) {
  const Case cases[] = {
      {"none", Target(" display=\"none\""), true},
      {"none in any case", Target(" display=\"NONE\""), true},
      {"none among spaces", Target(" display=\" none \""), true},
      {"inline", Target(" display=\"inline\"")},
      {"block", Target(" display=\"block\"")},
      {"inherit", Target(" display=\"inherit\"")},
      {"in the style attribute", Target(" style=\"display: none\""), true},
      {"the style attribute over the presentation attribute",
       Target(" display=\"none\" style=\"display:inline\"")},
      {"in a style sheet", Sheet("rect.c { display: none }") + Target(" class=\"c\""), true},
      {"in a style sheet for the screen",
       "<style media=\" screen \">#t { display: none }</style>" + Target(), true},
      {"in a style sheet for all media",
       "<style media=\"all\">#t { display: none }</style>" + Target(), true},
      {"in a style sheet of CSS",
       "<style type=\"text/css\">#t { display: none }</style>" + Target(), true},
      {"in a style sheet for print, left out",
       "<style media=\"print\">#t { display: none }</style>" + Target()},
      {"in a style sheet of another type, left out",
       "<style type=\"text/xsl\">#t { display: none }</style>" + Target()},
      {"in a style element of another namespace, left out",
       "<x:style xmlns:x=\"urn:example:other\">#t { display: none }</x:style>" + Target()},
      {"an important rule over the style attribute",
       Sheet(".c { display: none !important }") + Target(" class=\"c\" style=\"display:inline\""),
       true},
      {"an important style attribute",
       Target(" style=\"display:none !important\" display=\"inline\""), true},
      {"on a group", "<g display=\"none\">" + Target() + "</g>", true},
      {"on a group, whatever is inside says",
       "<g style=\"display:none\"><g display=\"inline\">" +
           Target(" display=\"inline\" visibility=\"visible\"") + "</g></g>",
       true},
      {"on the root", Target(), true, false, "display=\"none\""},
      {"on a nested viewport", "<svg display=\"none\">" + Target() + "</svg>", true},
      {"a nested viewport of no size", "<svg width=\"0\">" + Target() + "</svg>", true},
      {"block inside a shown group",
       "<g display=\"inline\">" + Target(" display=\"block\"") + "</g>"},
  };
  // Each case is checked as its own drawing; the first failure is tagged by SCOPED_TRACE with the
  // case's name.
  for (const Case& c : cases) Check(c);
}

// Locking is sodipodi:insensitive "true" or "1" in kSodipodi's namespace, under any prefix, on the
// shape or an enclosing group. --select picks a shape by its own id or an ancestor's.
TEST(ShownAndLockedTest, LocksAndWhatIsSelected) {
  // Declares the same namespace under the prefix s, to show that the namespace matters and not the
  // prefix.
  const std::string other = "xmlns:s=\"" + std::string(kSodipodi) + "\"";
  // Third and fourth fields are hidden and locked; the sixth is --select and the seventh the
  // expected selected flag.
  const Case cases[] = {
      {"true", Target(" sodipodi:insensitive=\"true\""), false, true},
      {"1", Target(" sodipodi:insensitive=\"1\""), false, true},
      {"false", Target(" sodipodi:insensitive=\"false\"")},
      {"0", Target(" sodipodi:insensitive=\"0\"")},
      {"under another prefix, declared on the shape",
       Target(" " + other + " s:insensitive=\"true\""), false, true},
      {"under another prefix, declared on a group",
       "<g " + other + ">" + Target(" s:insensitive=\"1\"") + "</g>", false, true},
      {"the prefix bound to another namespace", "<g xmlns:sodipodi=\"urn:example:other\">" +
                                                    Target(" sodipodi:insensitive=\"true\"") +
                                                    "</g>"},
      {"without a prefix", Target(" insensitive=\"true\"")},
      // An attribute without a prefix is in no namespace, whatever the default one.
      {"without a prefix, the drawing program's the default namespace",
       "<svg:rect xmlns:svg=\"http://www.w3.org/2000/svg\" xmlns=\"" + std::string(kSodipodi) +
           "\" id=\"t\"" + kRect + " insensitive=\"true\"/>"},
      {"in Inkscape's namespace", Target(" xmlns:inkscape=\"http://www.inkscape.org/namespaces/"
                                         "inkscape\" inkscape:insensitive=\"true\"")},
      {"a locked group", "<g sodipodi:insensitive=\"true\"><g>" + Target() + "</g></g>", false,
       true},
      {"a locked nested viewport", "<svg sodipodi:insensitive=\"1\">" + Target() + "</svg>", false,
       true},
      {"a group that is not locked", "<g sodipodi:insensitive=\"false\">" + Target() + "</g>"},
      {"chosen by its id", Target(), false, false, "", std::vector<std::string>{"t"}},
      {"chosen through its group", "<g id=\"layer\"><g>" + Target() + "</g></g>", false, false, "",
       std::vector<std::string>{"layer"}},
      {"not chosen", Target(), false, false, "", std::vector<std::string>{"other"}, false},
      {"chosen, but hidden", Target(" visibility=\"hidden\""), true, false, "",
       std::vector<std::string>{"t"}},
      {"chosen, but locked", "<g id=\"layer\" sodipodi:insensitive=\"true\">" + Target() + "</g>",
       false, true, "", std::vector<std::string>{"layer"}},
      {"nothing chosen", Target(), false, false, "", std::vector<std::string>{}, false},
  };
  // Every case goes through the same Check as visibility and display.
  for (const Case& c : cases) Check(c);
}

// SVG's elements draw, under whatever prefix stands for its namespace; in a
// drawing whose root is in no namespace, so do those in none.
TEST(ShownAndLockedTest, WhatDrawsByItsNamespace) {
  // SVG's namespace URI, bound to the prefix s in the prefixed cases.
  const std::string svg = "http://www.w3.org/2000/svg";
  // Each case varies only the rect's prefix and namespace; this ending closes the element.
  const std::string rect = " id=\"t\" width=\"1\" height=\"1\"/>";
  struct Drawn {
    const char* name;
    std::string text;
    bool drawn;
  };
  // A rect draws when it is in SVG's namespace, or when both it and the root are in no namespace.
  const Drawn cases[] = {
      {"no namespace anywhere", "<svg>" + std::string("<rect") + rect + "</svg>", true},
      {"another namespace in a drawing of none",
       "<svg><x:rect xmlns:x=\"urn:example:other\"" + rect + "</svg>", false},
      {"another default namespace in a drawing of none",
       "<svg><rect xmlns=\"urn:example:other\"" + rect + "</svg>", false},
      {"a prefix for SVG", "<s:svg xmlns:s=\"" + svg + "\"><s:rect" + rect + "</s:svg>", true},
      {"no prefix in a drawing whose root has one",
       "<s:svg xmlns:s=\"" + svg + "\"><rect" + rect + "</s:svg>", false},
  };
  for (const Drawn& c : cases) {
    SCOPED_TRACE(c.name);
    Document document;
    std::unique_ptr<minihost::svg::SvgDocument> drawing =
        minihost::svg::ReadSvgText(c.text, "drawn.svg", document);
    // Only the count is checked, since the rect is the drawing's sole possible shape.
    EXPECT_EQ(drawing->shapes().size(), c.drawn ? 1u : 0u);
  }
}

}  // namespace
}  // namespace vantrel_test
