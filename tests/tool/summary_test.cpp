// What the tool answers in the box Inkscape shows for its extension: plain
// sentences that say what to do, objects counted by kind and named by their
// labels, no codes and no file names.
#include <gtest/gtest.h>

#include "tests/tool/tool_runner.h"

namespace vantrel_test {
namespace {

// Declares the inkscape namespace so that the inkscape:label attributes in the bodies are read,
// since the expected messages name objects by those labels.
std::string Drawing(const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
         "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
         "viewBox=\"0 0 200 200\">\n" +
         body + "</svg>\n";
}

// Joins that many copies of element; a count of zero or less gives an empty string.
std::string Repeated(const std::string& element, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += element;
  return text;
}

// Each case runs rotate on a small drawing with messages meant for Inkscape, then compares the
// whole of standard error and the exit status.
TEST(SummaryTest, InkscapeHearsWhatToDoInPlainWords) {
  const std::string path = "<path id=\"leaf\" d=\"M 10 10 L 90 10 L 50 80 Z\"/>\n";
  const std::string texts =
      "<text id=\"t1\" inkscape:label=\"Title\">T</text><text id=\"t2\" "
      "inkscape:label=\"Axis\">A</text>"
      "<text id=\"t3\" inkscape:label=\"Legend\">L</text>\n";
  // The second clone has no id, so it is counted but never named in the expected messages.
  const std::string clones = "<use id=\"c1\" href=\"#leaf\"/><use href=\"#leaf\"/>\n";
  struct Case {
    const char* name;
    std::string body;
    std::string select;  // "*": every shape, as with no --select
    std::vector<std::string> extra;
    std::string says;  // all of standard error
    // Defaults to failure; only the cases that list 0 expect the tool to succeed, and two of those
    // still print a notice.
    int status = 1;
  };
  // In "many left alone", four texts are counted but only three are named, since the fourth has no
  // label; the 88 images carry no ids and so are only counted.
  const Case cases[] = {
      {"a plain success", path, "leaf", {}, "", 0},
      {"nothing selected",
       path,
       "",
       {},
       "minihost: Select one or more paths or shapes, then choose Vantrel again.\n"},
      {"one text",
       texts,
       "t1",
       {},
       "minihost: Nothing to turn: text 'Title' is not a path: Path > Object to Path makes it "
       "one.\n"},
      {"texts, an image and clones",
       texts + "<image id=\"i1\" width=\"5\" height=\"5\"/>" + clones + path,
       "t1,t2,t3,i1,c1",
       {},
       "minihost: Nothing to turn: 3 texts ('Title', 'Axis', 'Legend') are not paths: Path > "
       "Object to Path makes "
       "them paths; image 'i1' does not turn; clone 'c1' does not turn: Edit > Clone > Unlink "
       "Clone makes it a "
       "copy that does.\n"},
      {"many left alone beside a path",
       texts + "<text>no name</text>" + Repeated("<image width=\"5\" height=\"5\"/>", 88) + clones +
           path,
       "*",
       {},
       "minihost: Left alone: 4 texts ('Title', 'Axis', 'Legend'), 88 images, 2 clones ('c1').\n",
       0},
      {"a horizontal line",
       "<line id=\"rule\" x1=\"10\" y1=\"50\" x2=\"90\" y2=\"50\" stroke=\"black\"/>",
       "rule",
       {},
       "minihost: The selection has no height to turn it by, as a horizontal line alone has "
       "none.\n"},
      {"a mask that stays",
       "<mask id=\"m\"><rect width=\"50\" height=\"50\" fill=\"white\"/></mask>"
       "<rect id=\"masked\" x=\"20\" y=\"20\" width=\"60\" height=\"40\" mask=\"url(#m)\"/>",
       "masked",
       {"--z", "30"},
       "minihost: Masks and filters do not turn with their shapes: the mask of rect 'masked'.\n",
       0},
      {"a product past the host's range",
       "<rect id=\"tall\" x=\"0\" y=\"0\" width=\"2\" height=\"400\"/>",
       "tall",
       {"--x", "60"},
       "minihost: The host's arithmetic overflowed turning it (a product went past \xC2\xB1"
       "32767.99998); nothing "
       "was written. With Keep size and place on, it turns.\n"},
      // Turned a quarter about its centre, it would reach past the range at its own size.
      {"past the range at its own size",
       "<rect id=\"edge\" x=\"0\" y=\"32500\" width=\"1000\" height=\"100\"/>",
       "edge",
       {"--z", "90", "--keep-size"},
       "minihost: At its own size the turned drawing leaves the host's coordinate range \xC2\xB1"
       "32767.99998; nothing was written.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes its drawing into its own scratch directory. "-o -" sends the drawing to
    // standard output, so standard error holds only the messages compared below.
    ScratchDirectory dir;
    std::string in = dir.Write("in.svg", Drawing(c.body));
    std::vector<std::string> args = {"rotate", in, "-o", "-", "--messages-for=inkscape"};
    // With "*" no --select is passed at all, so the tool takes every shape; the case's extra flags
    // follow the selection.
    if (c.select != "*") args.push_back("--select=" + c.select);
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ToolRun run = RunTool(args);
    EXPECT_EQ(run.err, c.says);
    EXPECT_EQ(run.status, c.status);
  }
}

}  // namespace
}  // namespace vantrel_test
