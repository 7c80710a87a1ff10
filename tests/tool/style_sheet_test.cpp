// The style-sheet matcher: which selectors it reads, which elements they
// match, and which declaration wins.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "minihost/svg/read/style/element_properties.h"
#include "minihost/svg/read/style/style_sheet.h"

namespace vantrel_test {
namespace {

using minihost::svg::StyleSheet;

// <svg><g id="layer" class="layer top"><g class="inner"><rect id="r" class="a b"/></g></g></svg>
class StyleSheetTest : public ::testing::Test {
 protected:
  // The rect's class holds two spaces between its names, so class matching has to split on any run
  // of whitespace; the second rect, id "p", is written with an svg: prefix so that type selectors
  // can be checked against the local name.
  void SetUp() override {
    ASSERT_TRUE(xml_.load_string("<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"layer\" class=\"layer top\">"
                                 "<g class=\"inner\"><rect id=\"r\" class=\"a  b\"/></g></g><svg:rect "
                                 "xmlns:svg=\"http://www.w3.org/2000/svg\" id=\"p\"/></svg>"));
  }
  // Each call searches the whole document by id, so the node it returns keeps whatever attributes
  // earlier steps left on it; find_node gives an empty node when no id matches.
  pugi::xml_node Rect() { return xml_.find_node([](pugi::xml_node n) { return std::string(n.attribute("id").value()) == "r"; }); }
  pugi::xml_node Prefixed() { return xml_.find_node([](pugi::xml_node n) { return std::string(n.attribute("id").value()) == "p"; }); }

  pugi::xml_document xml_;
};

TEST_F(StyleSheetTest, SelectorsMatchOrNot) {
  struct Case {
    const char* selector;
    bool readable;
    bool matches;
  };
  // The cases from "rect:hover" on are refused outright: pseudo-classes, attribute and sibling
  // selectors, namespace prefixes, a combinator with nothing on one side, two ids, an escape and
  // the empty string.
  const Case cases[] = {
      {"rect", true, true},          {"*", true, true},           {".a", true, true},
      {".a.b", true, true},          {".a.c", true, false},       {"#r", true, true},
      {"rect#r.b", true, true},      {"circle", true, false},     {"g rect", true, true},
      {"svg g .a", true, true},      {"g > rect", true, true},    {".layer > rect", true, false},
      {".layer > .inner > .a", true, true}, {"#layer .a", true, true}, {".top   >   .inner rect", true, true},
      {".inner .inner rect", true, false},
      {"rect:hover", false, false},  {"rect[x]", false, false},   {"g + rect", false, false},
      {"g ~ rect", false, false},    {"svg|rect", false, false},  {"> rect", false, false},
      {"rect >", false, false},      {"#r#s", false, false},      {".a\\:b", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    std::optional<StyleSheet::Selector> selector = minihost::svg::ParseSelector(c.selector);
    EXPECT_EQ(selector.has_value(), c.readable);
    if (selector) {
      EXPECT_EQ(minihost::svg::Matches(*selector, Rect()), c.matches);
    }
  }
  // A type selector is the local name, in whatever namespace.
  EXPECT_TRUE(minihost::svg::Matches(*minihost::svg::ParseSelector("rect"), Prefixed()));
}

// Descendant combinators over a deep tree could try ancestors in more ways
// than there is time for: matching gives up, as no match, after a bound.
TEST_F(StyleSheetTest, AHostileSelectorOverADeepTreeEnds) {
  // A leading "never" that no ancestor matches sits above thirty descendant g steps. Each way of
  // placing those steps among the 250 enclosing groups fails only at the last step, so an
  // exhaustive search would not finish in time.
  std::string text = "<svg>";
  for (int i = 0; i < 250; ++i) text += "<g>";
  text += "<rect id=\"deep\"/>";
  for (int i = 0; i < 250; ++i) text += "</g>";
  text += "</svg>";
  pugi::xml_document deep;
  ASSERT_TRUE(deep.load_string(text.c_str()));
  std::string css = "never";
  for (int i = 0; i < 30; ++i) css += " g";
  css += " rect";
  std::optional<StyleSheet::Selector> selector = minihost::svg::ParseSelector(css);
  ASSERT_TRUE(selector);
  pugi::xml_node rect = deep.find_node([](pugi::xml_node n) { return std::string(n.name()) == "rect"; });
  EXPECT_FALSE(minihost::svg::Matches(*selector, rect));
  // A short selector over the same deep tree still matches, so the bound does not turn ordinary
  // descendant matches into misses.
  EXPECT_TRUE(minihost::svg::Matches(*minihost::svg::ParseSelector("svg g g rect"), rect));
}

TEST_F(StyleSheetTest, TheCascadeDecides) {
  struct Case {
    const char* name;
    const char* css;
    const char* style;  // the rect's style attribute, or null
    const char* display;  // its display attribute, or null
    bool hidden;
  };
  // The cases rank the sources of a value: an id outweighs three classes, and the later of two
  // equal rules wins. The style attribute beats a normal rule, !important reverses that and may be
  // spaced and cased freely, and the presentation attribute falls below any rule.
  const Case cases[] = {
      {"a class rule", ".a { display: none }", nullptr, nullptr, true},
      {"the later of equals", ".a { display: none } .b { display: inline }", nullptr, nullptr, false},
      {"the more specific", "#r { display: none } .a.b.a { display: inline }", nullptr, nullptr, true},
      {"the style attribute over a rule", "#r { display: none }", "display:inline", nullptr, false},
      {"an important rule over the style attribute", ".a { display: none !important }", "display:inline", nullptr, true},
      {"an important style attribute over an important rule", ".a { display: none ! IMPORTANT }",
       "display:inline !important", nullptr, false},
      {"a rule over the presentation attribute", "rect { display: inline }", nullptr, "none", false},
      {"the presentation attribute alone", "", nullptr, "none", true},
      {"@media left out", "@media print { .a { display: none } } @import url(x.css);", nullptr, nullptr, false},
      {"a comment and old markers", "<!-- /* .a { display: inline } */ .a { display: none } -->", nullptr, nullptr, true},
      {"an unreadable selector in a list", "rect:first-child, .b { display: none }", nullptr, nullptr, true},
      {"an unreadable selector alone", "rect:first-child { display: none }", nullptr, nullptr, false},
      {"keywords in any case", ".a { DISPLAY: None }", nullptr, nullptr, true},
      {"a broken sheet", ".a { display: none } .b { display", nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's one rect is reused for every case, so its style and display attributes are
    // removed first; this keeps one case's attributes from reaching the next.
    pugi::xml_node rect = Rect();
    rect.remove_attribute("style");
    rect.remove_attribute("display");
    if (c.style) rect.append_attribute("style") = c.style;
    if (c.display) rect.append_attribute("display") = c.display;
    // A fresh sheet for each case keeps rules from piling up across cases.
    StyleSheet sheet;
    sheet.Add(c.css);
    EXPECT_EQ(minihost::svg::HowShown(minihost::svg::CascadedStyle(rect, sheet)).displayNone, c.hidden);
  }
}

}  // namespace
}  // namespace vantrel_test
