// The drawing's own entities, expanded within limits; references that hold no
// markup are noted, so that they can be written back as they were.
#include <gtest/gtest.h>

#include "minihost/core/error.h"
#include "minihost/svg/read/entities.h"

namespace vantrel_test {
namespace {

using minihost::svg::ExpandEntities;

// The body follows a literal "<svg>", which the checks below use to cut the result.
std::string Doc(const std::string& subset, const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [" + subset + "]>\n<svg>" + body + "</svg>";
}

TEST(EntitiesTest, ExpandedWhereTheDrawingUsesThem) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> body;  // the expanded text after <svg>; nullopt when nothing is expanded
  };
  const Case cases[] = {
      {"no document type", "<svg>&a;</svg>", std::nullopt},
      {"no internal subset", "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\"><svg>&a;</svg>",
       std::nullopt},
      {"declared, never used", Doc("<!ENTITY a \"x\">", "b"), std::nullopt},
      {"in content", Doc("<!ENTITY a \"<rect/>\">", "&a;&a;"), "<rect/><rect/></svg>"},
      {"in an attribute", Doc("<!ENTITY c \"red\">", "<g fill=\"&c;\"/>"), "<g fill=\"red\"/></svg>"},
      {"entities inside entities", Doc("<!ENTITY a \"[&b;]\"><!ENTITY b \"b\">", "&a;"), "[b]</svg>"},
      {"character references decoded first", Doc("<!ENTITY lt2 \"&#60;g/&#x3E;\">", "&lt2;"), "<g/></svg>"},
      {"predefined and undeclared stay", Doc("<!ENTITY a \"x\">", "&lt;&amp;&nbsp;&#65;&a;"),
       "&lt;&amp;&nbsp;&#65;x</svg>"},
      {"not in comments, CDATA or instructions", Doc("<!ENTITY a \"x\">", "<!--&a;--><![CDATA[&a;]]><?p &a;?>&a;"),
       "<!--&a;--><![CDATA[&a;]]><?p &a;?>x</svg>"},
      {"the first declaration counts", Doc("<!ENTITY a \"1\"><!ENTITY a \"2\">", "&a;"), "1</svg>"},
      {"parameter entities are not general ones", Doc("<!ENTITY % a \"1\"><!ENTITY b \"2\">%a;", "&a;&b;"),
       "&a;2</svg>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives nullopt when nothing is expanded: no document type, no internal subset, or entities
    // declared but never used.
    std::optional<minihost::svg::ExpandedText> expanded = ExpandEntities(c.text);
    ASSERT_EQ(expanded.has_value(), c.body.has_value());
    if (!expanded) continue;
    // The +5 skips "<svg>" itself; the expected body runs through the closing tag.
    EXPECT_EQ(expanded->text.substr(expanded->text.find("<svg>") + 5), *c.body);
    // The prolog is kept as it was.
    EXPECT_EQ(expanded->text.substr(0, expanded->text.find("<svg>")), c.text.substr(0, c.text.find("<svg>")));
  }
}

TEST(EntitiesTest, EachReferenceInTheFileIsNoted) {
  // b expands to "AA-" through a; the body refers to b once and to a once.
  std::string text = Doc("<!ENTITY a \"AA\"><!ENTITY b \"&a;-\">", "x&b;y&a;");
  std::optional<minihost::svg::ExpandedText> expanded = ExpandEntities(text);
  ASSERT_TRUE(expanded);
  const std::vector<minihost::svg::EntityUse>& notes = expanded->uses;
  // Only the two references in the file are noted, not the &a; inside b's declaration.
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].reference, "&b;");
  // Each note's begin and end mark the span in the expanded text that replaced the reference.
  EXPECT_EQ(expanded->text.substr(notes[0].begin, notes[0].end - notes[0].begin), "AA-");
  EXPECT_EQ(notes[1].reference, "&a;");
  EXPECT_EQ(expanded->text.substr(notes[1].begin, notes[1].end - notes[1].begin), "AA");
}

TEST(EntitiesTest, PastTheLimitsIsRefused) {
  // e0 holds "x" and each eN refers to eN-1, so &e7; reaches eight entities down to e0 and &e8;
  // reaches nine.
  std::string deep = "<!ENTITY e0 \"x\">";
  for (int i = 1; i <= 9; ++i) deep += "<!ENTITY e" + std::to_string(i) + " \"&e" + std::to_string(i - 1) + ";\">";
  // w0 holds 1000 bytes and each wN refers to wN-1 twenty times, so &w3; would give 1000 × 20³ =
  // 8,000,000 bytes, past 4 MiB (4,194,304).
  std::string wide = "<!ENTITY w0 \"" + std::string(1000, 'w') + "\">";
  for (int i = 1; i <= 3; ++i) {
    wide += "<!ENTITY w" + std::to_string(i) + " \"";
    for (int k = 0; k < 20; ++k) wide += "&w" + std::to_string(i - 1) + ";";
    wide += "\">";
  }
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"eight deep is expanded", Doc(deep, "&e7;"), ""},
      {"nine deep is not", Doc(deep, "&e8;"), "its entities nest more than 8 deep (at '&e0;')"},
      {"a loop", Doc("<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">", "&a;"), "the entity '&a;' refers to itself"},
      {"eight megabytes", Doc(wide, "&w3;"), "its entities expand to more than 4 MiB"},
      {"an external entity", Doc("<!ENTITY x SYSTEM \"file:///etc/passwd\">", "&x;"),
       "the drawing uses the external entity '&x;', which minihost does not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty message means expansion must succeed.
    if (c.message.empty()) {
      EXPECT_NO_THROW(ExpandEntities(c.text));
      continue;
    }
    try {
      ExpandEntities(c.text);
      // Reached only if nothing was thrown, which fails the case.
      ADD_FAILURE() << "expanded";
    } catch (const minihost::Error& error) {
      // Only a fragment of the message is checked, so wording around it may vary.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace vantrel_test
