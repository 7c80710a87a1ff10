// Hostile and broken input for the rotate command: each is refused with one
// line that names the file (and the element), or handled soundly; nothing is
// left behind, not even a temporary file, and the input never changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "minihost/core/document/document.h"
#include "minihost/svg/read/svg_reader.h"
#include "tests/tool/tool_runner.h"

namespace vantrel_test {
namespace {

namespace fs = std::filesystem;

// The opening tag every builder starts from; its 10 by 10 viewBox is why the "coordinates at the
// range" case maps page y to 10 - y.
const std::string kHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">";

std::string Drawing(const std::string& inside) { return kHead + inside + "</svg>"; }
// Gives the path the id "p", so refusals about it read "path 'p': ...".
std::string PathWith(const std::string& data) {
  return Drawing("<path id=\"p\" d=\"" + data + "\"/>");
}

// Wraps one path in `levels` groups; the cases built with 256 and 257 levels straddle the limit
// named in the refusal.
std::string Nested(int levels) {
  std::string text = kHead;
  for (int i = 0; i < levels; ++i) text += "<g>";
  text += "<path d=\"M 0 0 L 1 1\"/>";
  for (int i = 0; i < levels; ++i) text += "</g>";
  return text + "</svg>";
}

// Puts `levels` nested desc elements inside a single rect, so the depth lies below a basic shape
// rather than above it.
std::string DeepInsideRect(int levels) {
  std::string inside;
  for (int i = 0; i < levels; ++i) inside += "<desc>";
  for (int i = 0; i < levels; ++i) inside += "</desc>";
  return Drawing("<rect width=\"5\" height=\"3\">" + inside + "</rect>");
}

// A path of `segments` segments: a move and then lines.
std::string LongPath(int segments) {
  // One move, then segments - 1 lines alternating between (5,5) for odd i and (1,1) for even i;
  // LongPath(32768) gives a move and 32767 lines.
  std::string data = "M 0 0";
  for (int i = 1; i < segments; ++i) data += i % 2 ? " L 5 5" : " L 1 1";
  return PathWith(data);
}

// Ten entities of ten references each, nine deep: a billion "lol"s if expanded.
std::string Laughs(const std::string& use) {
  // lol0 holds "lol" and each lolN holds ten references to lolN-1, so &lol9; would expand to 10^9
  // copies and &lol6; to 10^6.
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY lol0 \"lol\">\n";
  for (int level = 1; level <= 9; ++level) {
    text += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) text += "&lol" + std::to_string(level - 1) + ";";
    text += "\">\n";
  }
  return text + "]>\n" + kHead + use + "</svg>\n";
}

// The path after `use` gives the drawing a shape to turn once expansion succeeds.
std::string Entities(const std::string& declarations, const std::string& use) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [" + declarations + "]>\n" + kHead + use +
         "<path d=\"M 0 0 L 5 5\"/></svg>\n";
}

// Declares xxe as a SYSTEM entity naming a local file; every case using it expects a refusal
// naming the entity.
std::string ExternalEntity(const std::string& use) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>\n" +
         kHead + use + "</svg>\n";
}

// Every entry below the directory, recursively, as a path relative to it; comparing listings from
// before and after a run shows any file made or removed, temporaries included.
std::set<std::string> Listing(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    names.insert(fs::relative(entry.path(), directory).string());
  }
  return names;
}

// One input with the exit status and stderr fragment it should give.
struct Case {
  const char* name;
  std::string contents;
  int status;
  std::string message;  // in the one line of the refusal; empty for a success
  // Relative to the scratch directory; cases that name another path test where the output may go.
  std::string output = "out.svg";
  // Runs after in.svg is written and before the first listing, so what it makes counts as already
  // there.
  std::function<void(const ScratchDirectory&)> setUp = nullptr;
};

TEST(BadInputTest, RefusedWithOneLineOrHandledSoundlyAndNothingLeftBehind) {
  // The literal is split because a hex escape followed by a digit would take that digit into the
  // escape.
  const std::string kOutside =
      " is outside the page range \xC2\xB1"
      "32767.99998";
  // Status 0 expects success, 1 a refusal of the drawing or of the output, and 2 a refusal to
  // write over the input.
  const Case cases[] = {
      {"empty file", "", 1, "in.svg: not an SVG document (the file is empty)"},
      {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), 1, "in.svg: not an SVG document (binary data)"},
      {"binary without zero bytes", "\x89PNG\r\n\x1A\n\xFF\xFE\x80", 1, "in.svg: malformed XML at line 3"},
      {"UTF-16 text", std::string("\xFF\xFE<\0s\0v\0g\0", 10), 1, "in.svg: UTF-16 text is not supported"},
      {"UTF-16 text, big-endian", std::string("\xFE\xFF\0<\0s\0v\0g", 10), 1, "in.svg: UTF-16 text is not supported"},
      {"truncated inside a tag", kHead + "\n<path id=\"p\" d=\"M 0 0 L 1 1\"", 1, "in.svg: malformed XML at line 2: Error parsing element attribute"},
      {"truncated before the end tags", kHead + "<g><path d=\"M 0 0 L 1 1\"/>", 1, "in.svg: malformed XML at line 1: Start-end tags mismatch"},
      {"nesting at the limit", Nested(256), 0, ""},
      {"nesting one level past the limit", Nested(257), 1, "in.svg: g at line 1: elements are nested more than 256 levels deep"},
      {"nesting a hundred thousand deep", Nested(100000), 1, "elements are nested more than 256 levels deep"},
      // The walk stops at shapes; the writer meets what is inside one as it turns it into a path.
      {"a basic shape holding elements two hundred thousand deep", DeepInsideRect(200000), 0, ""},
      // Entities are expanded within limits, and those from other files never read.
      {"billion laughs in path data", Laughs("<path id=\"p\" d=\"&lol9;\"/>"), 1,
       "in.svg: its entities nest more than 8 deep"},
      {"billion laughs in a title", Laughs("<title>&lol9;</title><path d=\"M 0 0 L 5 5\"/>"), 1,
       "in.svg: its entities nest more than 8 deep"},
      {"a million laughs, eight deep", Laughs("<title>&lol6;</title><path d=\"M 0 0 L 5 5\"/>"), 1,
       "in.svg: it uses its entities more than 100000 times"},
      {"an entity that refers to itself",
       Entities("<!ENTITY a \"x&b;\"><!ENTITY b \"&a;\">", "<title>&a;</title>"), 1,
       "in.svg: the entity '&a;' refers to itself"},
      {"external entity in path data", ExternalEntity("<path id=\"p\" d=\"&xxe;\"/>"), 1,
       "in.svg: the drawing uses the external entity '&xxe;', which minihost does not read"},
      {"external entity in a title",
       ExternalEntity("<title>&xxe;</title><path d=\"M 0 0 L 5 5\"/>"), 1,
       "in.svg: the drawing uses the external entity '&xxe;'"},
      {"an entity that is not declared", PathWith("M 0 0 L 5 5") + "<!-- &nbsp; -->", 0, ""},
      {"huge number", PathWith("M 0 0 L 1e30 1"), 1,
       "in.svg: path 'p': coordinate 1e+30" + kOutside},
      {"fifty digits", PathWith("M 0 0 L 99999999999999999999999999999999999999999999999999 1"), 1,
       "in.svg: path 'p': coordinate 1e+50" + kOutside},
      {"number beyond double", PathWith("M 0 0 L 1e400 1"), 1,
       "in.svg: path 'p': a number in the path data is out of range"},
      {"huge size of a basic shape", Drawing("<rect id=\"r\" width=\"1e300\" height=\"5\"/>"), 1,
       "in.svg: rect 'r': coordinate 1e+300" + kOutside},
      {"NaN", PathWith("M 0 0 L NaN 1"), 1, "in.svg: path 'p': invalid path data"},
      {"infinity", PathWith("M 0 0 L Infinity 1"), 1, "in.svg: path 'p': invalid path data"},
      {"NaN in a transform",
       Drawing("<g id=\"g\" transform=\"rotate(NaN)\"><path d=\"M 0 0 L 5 5\"/></g>"), 1,
       "in.svg: g 'g': malformed transform"},
      {"number beyond double in a transform",
       Drawing("<path id=\"p\" transform=\"scale(1e400)\" d=\"M 0 0 L 5 5\"/>"), 1,
       "in.svg: path 'p': malformed transform"},
      {"exponents", PathWith("M 1e0 5E-1 L 2.5e+0 1e1 l -1e-1 -2E+0 L 1e-400 3"), 0, ""},
      {"32767 segments", LongPath(32767), 0, ""},
      {"32768 segments", LongPath(32768), 1,
       "in.svg: path 'p': one of its paths has 32768 segments, more than the host's limit of 32767 "
       "(NESS)"},
      // Page y is 10 - y: these reach both ends of the range exactly.
      {"coordinates at the range", PathWith("M 32767.99998 10 L -32768 -32757.99998"), 1,
       "in.svg: the host's arithmetic overflowed turning it (a product went past \xC2\xB1"
       "32767.99998); nothing "
       "was written (--keep-size turns it at the drawing's own size)"},
      {"just past the range", PathWith("M 0 0 L 32768 1"), 1,
       "in.svg: path 'p': coordinate 32768" + kOutside},
      {"just past the range, below", PathWith("M 0 0 L -32768.00001 1"), 1,
       "in.svg: path 'p': coordinate -32768.00001" + kOutside},
      {"no viewBox",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><path d=\"M 0 0 L 5 "
       "5\"/></svg>",
       0, ""},
      {"no viewBox and no size",
       "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M 0 0 L 5 5\"/></svg>", 0, ""},
      // A shape that its transform collapses draws nothing: it stays as it is, and the rest turns.
      {"transform that scales to nothing",
       Drawing("<path id=\"p\" transform=\"scale(0)\" d=\"M 0 0 L 5 5\"/>"), 1,
       "in.svg: The selection is not valid for this filter. (code !sel)"},
      {"singular matrix on a group",
       Drawing("<g transform=\"matrix(1 2 2 4 0 0)\"><circle id=\"c\" r=\"2\"/></g><path d=\"M 0 0 "
               "L 5 5\"/>"),
       0, ""},
      {"output in a missing directory", PathWith("M 0 0 L 5 5"), 1,
       "missing/out.svg: cannot write the output: No such file or directory", "missing/out.svg"},
      {"output under a file", PathWith("M 0 0 L 5 5"), 1,
       "in.svg/out.svg: cannot write the output: Not a directory", "in.svg/out.svg"},
      {"output is a directory", PathWith("M 0 0 L 5 5"), 1,
       "taken: cannot write the output: Is a directory", "taken",
       [](const ScratchDirectory& dir) { fs::create_directory(dir.Path("taken")); }},
      {"the input as output", PathWith("M 0 0 L 5 5"), 2,
       "the output would replace the input; give --in-place to allow it", "in.svg"},
      {"the input as output by another name", PathWith("M 0 0 L 5 5"), 2,
       "the output would replace the input", "sub/../in.svg",
       [](const ScratchDirectory& dir) { fs::create_directory(dir.Path("sub")); }},
      {"the input as output through a link", PathWith("M 0 0 L 5 5"), 2,
       "the output would replace the input", "link.svg",
       [](const ScratchDirectory& dir) { fs::create_symlink("in.svg", dir.Path("link.svg")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh directory per case, so nothing carries over between cases.
    ScratchDirectory dir;
    std::string in = dir.Write("in.svg", c.contents);
    if (c.setUp) c.setUp(dir);
    // Outputs such as "sub/../in.svg" and "link.svg" resolve inside the scratch directory, where
    // they reach in.svg.
    std::string out = dir.Path(c.output);
    std::set<std::string> before = Listing(dir.Path(""));
    // Every case runs with the same angles; with -q a success must leave stderr empty, as checked
    // below.
    ToolRun run = RunTool({"rotate", in, "-o", out, "--x", "30", "--y", "-20", "--z", "10", "-q"},
                          std::chrono::seconds(30));
    // An ASSERT, so a hang ends the whole test rather than running the other checks on a killed
    // process.
    ASSERT_FALSE(run.timedOut);
    // A nonzero signal would mean the tool crashed instead of exiting.
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, c.status) << run.err;
    // The input must be byte for byte unchanged, however the run ended.
    EXPECT_EQ(ReadFile(in), c.contents);
    std::set<std::string> after = Listing(dir.Path(""));
    if (c.status == 0) {
      EXPECT_TRUE(run.err.empty()) << run.err;
      // Listing names entries relative to the directory, so the output's relative name is what
      // gets removed.
      after.erase(c.output);
      // What was written reads back.
      minihost::Document document;
      // The output must parse again without throwing.
      EXPECT_NO_THROW(minihost::svg::ReadSvgText(ReadFile(out), "out.svg", document));
    } else {
      // rfind from position 0 is a prefix test.
      EXPECT_EQ(run.err.rfind("minihost: ", 0), 0u) << run.err;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      // Exactly one newline means the refusal is a single line.
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // After a success only the output may be new; after a refusal nothing may appear or vanish,
    // the output included.
    EXPECT_EQ(after, before) << "files left behind or gone";
  }
}

// Shapes that come from entities turn; every other reference to an entity is
// written back as the file has it.
TEST(BadInputTest, OnlyEntitiesHoldingATurnedShapeAreWrittenExpanded) {
  ScratchDirectory dir;
  // brand's &#38; becomes '&', leaving "&amp;" in its text; square holds a rect that itself refers
  // to &blue;.
  std::string text = Entities(
      "<!ENTITY brand \"Vantrel &#38;amp; friends\"><!ENTITY blue \"#0000ff\">"
      "<!ENTITY square \"<rect id='sq' width='4' height='4' fill='&blue;'/>\">",
      "<title>&brand;</title><g id=\"g\">&square;</g><circle r=\"1\" fill=\"&blue;\"/>");
  std::string in = dir.Write("in.svg", text);
  ToolRun run = RunTool({"rotate", in, "-o", dir.Path("out.svg"), "--x", "30", "-q"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string out = ReadFile(dir.Path("out.svg"));
  // The title is not a shape, so its reference is written back as the file has it.
  EXPECT_NE(out.find("<title>&brand;</title>"), std::string::npos) << out;
  // The rect from &square; comes out turned into a path, expanded, with &blue; resolved and its
  // single quotes kept.
  EXPECT_NE(out.find("<path id='sq' fill='#0000ff' d=\"M "), std::string::npos) << out;
  // The circle turns into a path too, yet its own fill still reads &blue;.
  EXPECT_NE(out.find("fill=\"&blue;\" d=\"M "), std::string::npos) << out;
  // No trace of the square's reference is left once its shape is written expanded.
  EXPECT_EQ(out.find("&square;"), std::string::npos) << out;
}

}  // namespace
}  // namespace vantrel_test
