// Drawings as Inkscape writes them, and the tool as Inkscape's extensions run
// it: the result on standard output or nothing, the selection by ids, only
// what the user must know on standard error, and no shape that Inkscape would
// draw again from its own attributes when it opens the result.
#include <gtest/gtest.h>

#include <map>
#include <pugixml.hpp>

#include "tests/tool/tool_runner.h"

namespace vantrel_test {
namespace {

const std::string kFixture = std::string(VANTREL_FIXTURES_DIR) + "/inkscape.svg";
const std::vector<std::string> kAngles = {"--x=30", "--y=20", "--z=10"};

using Attributes = std::map<std::string, std::string>;

// Every element's attributes, by its id.
std::map<std::string, Attributes> ElementsById(const std::string& text) {
  pugi::xml_document xml;
  EXPECT_TRUE(xml.load_string(text.c_str()));
  std::map<std::string, Attributes> elements;
  for (pugi::xpath_node found : xml.select_nodes("//*[@id]")) {
    Attributes& attributes = elements[found.node().attribute("id").value()];
    for (pugi::xml_attribute a : found.node().attributes()) attributes[a.name()] = a.value();
  }
  return elements;
}

ToolRun Rotate(const std::string& output, const std::vector<std::string>& more) {
  std::vector<std::string> args = {"rotate", kFixture, "--output=" + output};
  args.insert(args.end(), kAngles.begin(), kAngles.end());
  args.insert(args.end(), more.begin(), more.end());
  return RunTool(args);
}

TEST(InkscapeDocumentsTest, TurnedShapesGiveUpTheAttributesInkscapeWouldDrawThemAgainFrom) {
  ToolRun run = Rotate("-", {});
  ASSERT_EQ(run.status, 0) << run.err;
  std::map<std::string, Attributes> before = ElementsById(ReadFile(kFixture));
  std::map<std::string, Attributes> after = ElementsById(run.out);
  struct Case {
    const char* id;
    std::vector<std::string> gone;  // besides these and d, every attribute stays as it was
  };
  const Case cases[] = {
      {"plain", {}},
      {"arc",
       {"sodipodi:type", "sodipodi:cx", "sodipodi:cy", "sodipodi:rx", "sodipodi:ry",
        "sodipodi:start", "sodipodi:end", "sodipodi:arc-type"}},
      {"star",
       {"sodipodi:type", "inkscape:flatsided", "sodipodi:sides", "sodipodi:cx", "sodipodi:cy",
        "sodipodi:r1", "sodipodi:r2", "sodipodi:arg1", "sodipodi:arg2", "inkscape:rounded",
        "inkscape:randomized"}},
      {"spiral",
       {"sodipodi:type", "sodipodi:cx", "sodipodi:cy", "sodipodi:expansion", "sodipodi:revolution",
        "sodipodi:radius", "sodipodi:argument", "sodipodi:t0"}},
      {"effect", {"inkscape:path-effect", "inkscape:original-d"}},
      // What the prefix stands for counts, not how it is spelt.
      {"other-prefix", {"sp:type", "sp:cx", "sp:cy", "sp:rx", "sp:ry"}},
      {"foreign-namespace", {}},
      // In a group whose path effect draws them from their original data.
      {"bent-one", {"inkscape:original-d"}},
      {"bent-two", {"inkscape:original-d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Attributes expected = before.at(c.id);
    for (const std::string& name : c.gone) EXPECT_EQ(expected.erase(name), 1u) << name;
    Attributes turned = after.at(c.id);
    EXPECT_NE(turned.at("d"), expected.at("d"));
    turned.erase("d");
    expected.erase("d");
    EXPECT_EQ(turned, expected);
  }
  // The group gives up its effect; everything that does not turn stays as it
  // was, the effects' definitions too.
  Attributes bent = before.at("bent");
  bent.erase("inkscape:path-effect");
  EXPECT_EQ(after.at("bent"), bent);
  for (const char* id : {"svg1", "namedview1", "path-effect1", "path-effect2", "layer1", "layer2",
                         "title", "clone", "picture"}) {
    EXPECT_EQ(after.at(id), before.at(id)) << id;
  }
}

TEST(InkscapeDocumentsTest, ShapesThatDoNotTurnKeepTheirAttributes) {
  ToolRun run = Rotate("-", {"--select=plain,bent-one"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::map<std::string, Attributes> before = ElementsById(ReadFile(kFixture));
  std::map<std::string, Attributes> after = ElementsById(run.out);
  for (const char* id : {"arc", "star", "spiral", "effect", "other-prefix", "bent-two"}) {
    EXPECT_EQ(after.at(id), before.at(id)) << id;
  }
  EXPECT_NE(after.at("plain").at("d"), before.at("plain").at("d"));
  EXPECT_EQ(after.at("bent-one").count("inkscape:original-d"), 0u);
  EXPECT_EQ(after.at("bent").count("inkscape:path-effect"), 0u);
  // A group whose paths do not turn keeps its effect.
  ToolRun other = Rotate("-", {"--select=plain"});
  EXPECT_EQ(ElementsById(other.out).at("bent"), before.at("bent"));
}

// Standard output gets the whole result or nothing; standard error says only
// what the user must know, and a refusal in one line.
TEST(InkscapeDocumentsTest, StandardOutputTakesTheResultAndStandardErrorOnlyWhatMatters) {
  ScratchDirectory dir;
  ToolRun toFile = Rotate(dir.Path("out.svg"), {});
  ASSERT_EQ(toFile.status, 0) << toFile.err;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;  // all of standard error
    bool sameAsFile = false;
  };
  const std::string leftAlone = "minihost: " + kFixture + ": left alone, not being paths: ";
  const Case cases[] = {
      {"everything", {}, 0, leftAlone + "text 'title', image 'picture', clone 'clone'\n", true},
      {"the word all",
       {"--select=all"},
       0,
       leftAlone + "text 'title', image 'picture', clone 'clone'\n",
       true},
      {"paths alone", {"--select=plain,arc"}, 0, ""},
      {"a layer", {"--select=layer2"}, 0, leftAlone + "text 'title', clone 'clone'\n"},
      {"a line of text and a path", {"--select=title-line,plain"}, 0, leftAlone + "text 'title'\n"},
      {"quiet", {"--select=layer2", "-q"}, 0, ""},
      {"nothing",
       {"--select="},
       1,
       "minihost: " + kFixture +
           ": The selection is not valid for this filter. (code !sel): nothing that turns is "
           "selected\n"},
      {"text alone",
       {"--select=title"},
       1,
       "minihost: " + kFixture +
           ": The selection is not valid for this filter. (code !sel): nothing in it turns, "
           "only text 'title'\n"},
      {"an id that is not there",
       {"--select=plain,nowhere"},
       1,
       "minihost: " + kFixture + ": no element has the id 'nowhere'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolRun run = Rotate("-", c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    if (c.status != 0) {
      EXPECT_EQ(run.out, "");
    } else if (c.sameAsFile) {
      EXPECT_EQ(run.out, ReadFile(dir.Path("out.svg")));
    } else {
      EXPECT_NE(run.out.find("<svg"), std::string::npos);
    }
  }
  EXPECT_EQ(toFile.err, "minihost: " + dir.Path("out.svg") +
                            ": 9 shapes turned; left alone, not being paths: text 'title', image "
                            "'picture', clone 'clone'\n");
}

}  // namespace
}  // namespace vantrel_test
