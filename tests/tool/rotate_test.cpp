// The rotate command run as a process: results, what stays untouched, refusals, cancel.
#include <gtest/gtest.h>

#include <filesystem>

#include "minihost/core/document/document.h"
#include "minihost/svg/read/svg_reader.h"
#include "tests/tool/tool_runner.h"

namespace vantrel_test {
namespace {

using minihost::Document;
using minihost::svg::SvgDocument;
using minihost::svg::ReadSvgText;

const char kSquare[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">\n"
    "  <path id=\"square\" d=\"M 0 0 H 100 V 100 H 0 Z\"/>\n"
    "</svg>\n";

// With all three angles at zero, the filter still scales the drawing to six tenths about the
// centre of the 100-unit page. So the square's corners at 0 and 100 land on 20 and 80, and only
// two coordinate words can appear.
TEST(RotateToolTest, AnglesZeroScaleASquareToSixTenthsAboutItsCentre) {
  ScratchDirectory dir;
  std::string in = dir.Write("square.svg", kSquare);
  // RunTool starts the tool as a process of its own and hands back its exit status and captured
  // streams; stderr is printed when the assertion fails.
  ToolRun run = RunTool({"rotate", in, "-o", dir.Path("out.svg"), "--x", "0", "--y", "0", "--z", "0"});
  ASSERT_EQ(run.status, 0) << run.err;
  Document document;
  // The output is read back into a fresh Document through the same reader that takes any input
  // drawing.
  std::unique_ptr<SvgDocument> out = ReadSvgText(ReadFile(dir.Path("out.svg")), "out.svg", document);
  ASSERT_EQ(out->shapes().size(), 1u);
  // Only the first path of the one shape is checked. M 0 0 and three H/V moves make four anchors,
  // and Z adds no segment of its own.
  const std::vector<PathSegment>& segments = out->shapes()[0].paths[0]->segments();
  ASSERT_EQ(segments.size(), 4u);
  // 50 + 0.6 · (p − 50) on the page, to the last bit of the plug-in's arithmetic.
  for (const PathSegment& segment : segments) {
    // Each anchor coordinate must be exactly one of the two words, whatever the order of the
    // corners.
    for (Fixed word : {segment.anchor.h, segment.anchor.v}) EXPECT_TRUE(word == 0x140005 || word == 0x4FFFFB) << word;
  }
  // The start M 0 0 is at page (0, 100) because SVG's y runs down and the page's runs up. Scaled
  // about (50, 50), it becomes h 20 and v 80, which also fixes that the order of corners is kept.
  EXPECT_EQ(segments[0].anchor.h, 0x140005);  // page (0, 100), the drawing's top left
  EXPECT_EQ(segments[0].anchor.v, 0x4FFFFB);
}

// Every .svg sample is turned with all three angles and a perspective. The test then checks that
// the run succeeds, leaves the sample unchanged, keeps its shape count and gives a file the tool
// accepts again.
TEST(RotateToolTest, EverySampleTurnsAndReadsBack) {
  ScratchDirectory dir;
  int samples = 0;
  // Files other than .svg in the samples directory are skipped and not counted.
  for (const auto& entry : std::filesystem::directory_iterator(VANTREL_SAMPLES_DIR)) {
    if (entry.path().extension() != ".svg") continue;
    ++samples;
    // SCOPED_TRACE tags any failure in this iteration with the sample's path.
    SCOPED_TRACE(entry.path().string());
    std::string before = ReadFile(entry.path().string());
    std::string out = dir.Path(entry.path().filename().string());
    // The output goes to the scratch directory under the sample's own file name, so the samples
    // directory is never written to.
    ToolRun run = RunTool({"rotate", entry.path().string(), "-o", out, "--x", "30", "--y", "20", "--z", "10", "--perspective", "8"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The input must be byte-for-byte what it was before the run.
    EXPECT_EQ(ReadFile(entry.path().string()), before);
    Document original, turned;
    std::unique_ptr<SvgDocument> a = ReadSvgText(before, "before", original);
    std::unique_ptr<SvgDocument> b = ReadSvgText(ReadFile(out), "after", turned);
    // Only shape counts are compared, not coordinates: every point moves, but no shape may be lost
    // or added.
    EXPECT_EQ(a->shapes().size(), b->shapes().size());
    // Running again on the result works too.
    EXPECT_EQ(RunTool({"rotate", out, "-o", out + ".again.svg", "-q"}).status, 0);
  }
  // This keeps the loop from passing without testing anything when the directory holds fewer than
  // three SVG files.
  EXPECT_GE(samples, 3);
}

// The file holds an XML declaration, an internal DTD entity, a comment, odd quoting and spacing,
// foreign-namespace attributes, CDATA and entity references. The test checks that only the
// selected element's text is rewritten and every other byte is copied as written.
TEST(RotateToolTest, OnlyTheTurnedElementsChange) {
  // head stops just inside the opening quote of the "turn" path's d attribute, so its path data
  // starts at offset head.size() in both input and output.
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE svg [ <!ENTITY brand \"Vantrel\"> ]>\n"
      "<!-- a comment that stays -->\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:x=\"urn:example\" viewBox='0 0 200 200'  x:note = 'kept' >\n"
      "  <title>&brand; &amp; friends</title>\n"
      "  <path id=\"keep\"   d=\"M10,10 l 20,20\" style=\"stroke:red\"/>\n"
      "  <path id=\"turn\" class=\"a\" d=\"";
  // Cubic and smooth-cubic commands; the turned text must differ from this.
  const std::string data = "M 50 50 C 60 40 80 40 90 50 S 120 60 130 50";
  const std::string middle = "\" x:tag=\"t\"/>\n  <rect id=\"box\" x=\"20\" y=\"120\" width=\"40\" height=\"30\" fill=\"blue\"><desc>box</desc></rect>\n";
  const std::string tail = "  <![CDATA[ raw < text ]]>\n  <text x=\"5\" y=\"195\">&brand;</text>\n</svg>\n";
  ScratchDirectory dir;
  std::string in = dir.Write("in.svg", head + data + middle + tail);

  // --select turn hands the filter only the element with that id.
  ToolRun run = RunTool({"rotate", in, "-o", dir.Path("out.svg"), "--x", "10", "--y", "50", "--z", "20", "--select", "turn"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string out = ReadFile(dir.Path("out.svg"));
  // Everything before the d value must match byte for byte, including the entity declaration,
  // single quotes and extra spaces.
  ASSERT_EQ(out.compare(0, head.size(), head), 0);
  // The first quote after head ends the rewritten d value, since path data holds no quote
  // character.
  size_t dataEnd = out.find('"', head.size());
  ASSERT_NE(dataEnd, std::string::npos);
  // The d value must have changed, which shows the path really was turned.
  EXPECT_NE(out.substr(head.size(), dataEnd - head.size()), data);
  // From the closing quote on, the rest, including the rect, CDATA and the &brand; reference, is
  // unchanged.
  EXPECT_EQ(out.substr(dataEnd), middle + tail);

  // A basic shape becomes a path with its id and presentation attributes.
  run = RunTool({"rotate", in, "-o", dir.Path("box.svg"), "--x", "10", "--select", "box"});
  ASSERT_EQ(run.status, 0) << run.err;
  out = ReadFile(dir.Path("box.svg"));
  // With box selected, "turn" is left alone, so the input matches up to the end of its original
  // data.
  EXPECT_EQ(out.compare(0, head.size() + data.size(), head + data), 0);
  // The rect is rewritten as a path that keeps id first and the presentation attribute fill, then
  // gains d. Its geometry attributes x, y, width and height are dropped.
  EXPECT_NE(out.find("<path id=\"box\" fill=\"blue\" d=\"M "), std::string::npos) << out;
  // The rect's child desc is kept, the element is closed as a path, and the untouched tail follows
  // directly.
  EXPECT_NE(out.find("<desc>box</desc></path>\n" + tail), std::string::npos) << out;
  EXPECT_EQ(out.find("<rect"), std::string::npos);
}

// A drawing whose only element is text gives the filter nothing it can take, and the plug-in's own
// message reaches stderr.
TEST(RotateToolTest, NothingSelectedShowsThePlugInsMessage) {
  ScratchDirectory dir;
  std::string in = dir.Write("empty.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><text>hi</text></svg>");
  ToolRun run = RunTool({"rotate", in, "-o", dir.Path("out.svg"), "--x", "10"});
  // Status 1, the status for a drawing the tool refuses, not 2 for a command-line mistake.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("The selection is not valid for this filter. (code !sel)"), std::string::npos) << run.err;
  // A refused run creates no output file at all.
  EXPECT_FALSE(Exists(dir.Path("out.svg")));
}

// Each case is a bad drawing or an out-of-range value. The tool must exit with the case's status,
// put the message on exactly one stderr line, create no output and leave the input as it was.
TEST(RotateToolTest, BadInputIsRefusedWithoutOutput) {
  // The M plus 32768 L commands make 32769 segments, one past the limit of 32767 named in the
  // expected message.
  std::string manySegments = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><path id=\"long\" d=\"M 0 0";
  for (int i = 0; i < 32768; ++i) manySegments += " L 1 1";
  manySegments += "\"/></svg>";
  // The status is 1 for a drawing refused after reading and 2 for a command-line value out of
  // range; message is matched as a substring of stderr.
  struct Case {
    const char* name;
    std::string contents;
    std::vector<std::string> extra;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"not SVG", "<html><body/></html>", {}, 1, "not an SVG document (the root element is <html>)"},
      {"empty file", "", {}, 1, "not an SVG document (the file is empty)"},
      {"malformed XML", "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M 0 0\"></svg>", {}, 1, "malformed XML at line 1"},
      {"invalid path data", "<svg xmlns=\"http://www.w3.org/2000/svg\"><path id=\"p\" d=\"M 0 0 L 1\"/></svg>", {}, 1,
       "path 'p': invalid path data"},
      {"coordinate outside the page",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><path id=\"far\" d=\"M 0 0 L 40000 1\"/></svg>", {}, 1,
       "path 'far': coordinate 40000 is outside the page range \xC2\xB1" "32767.99998"},
      {"too many segments", manySegments, {}, 1, "path 'long': one of its paths has 32769 segments, more than the host's limit of 32767 (NESS)"},
      {"angle beyond the dialog's limit", kSquare, {"--x", "400"}, 2, "--x 400: the angle must be between -360 and 360"},
      {"perspective beyond the limit", kSquare, {"--perspective", "-1"}, 2, "--perspective -1: the perspective must be between 0 and 100"},
      {"unknown id", kSquare, {"--select", "nothing"}, 1, "no element has the id 'nothing'"},
  };
  // Each case gets its own scratch directory, so no earlier case's output can make the Exists
  // check pass or fail.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    std::string in = dir.Write("in.svg", c.contents);
    std::vector<std::string> args = {"rotate", in, "-o", dir.Path("out.svg")};
    // The case's extra options come after -o and the output path.
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Exactly one newline: the whole refusal is a single line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(Exists(dir.Path("out.svg")));
    // Even a refused or malformed input is left byte-for-byte intact.
    EXPECT_EQ(ReadFile(in), c.contents);
  }
}

// A mistake on the command line is the user's to put right: status 2 and one
// line that says what it was, before anything is read or written.
TEST(RotateToolTest, UsageErrorsEndWithStatusTwoAndOneMinihostLine) {
  // The input is valid and out is a path that does not exist yet, so only the arguments of each
  // case can cause the error.
  ScratchDirectory dir;
  std::string in = dir.Write("in.svg", kSquare);
  std::string out = dir.Path("out.svg");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string says;
  };
  // Each case leaves out something required, gives something unknown, extra or unreadable, or
  // gives a value past its limit. says is the text expected somewhere on the first stderr line,
  // such as "subcommand" when no command or an unknown one is given.
  const Case cases[] = {
      {"no command", {}, "subcommand"},
      {"an unknown command", {"spin"}, "subcommand"},
      {"no input", {"rotate", "-o", out}, "input is required"},
      {"an input that does not exist", {"rotate", dir.Path("none.svg"), "-o", out}, "none.svg"},
      {"no output", {"rotate", in}, "--output is required"},
      {"an unknown option", {"rotate", in, "-o", out, "--bogus"}, "--bogus"},
      {"a missing value", {"rotate", in, "-o", out, "--x"}, "--x"},
      {"a second input", {"rotate", in, in, "-o", out}, "not expected"},
      {"an exponent",
       {"rotate", in, "-o", out, "--x", "1e2"},
       "--x 1e2: not a number the dialog takes"},
      {"a word", {"rotate", in, "-o", out, "--y", "ten"}, "--y ten: not a number"},
      {"an angle past its limit by less than a unit",
       {"rotate", in, "-o", out, "--z", "360.0001"},
       "between -360 and 360"},
      {"a perspective past its limit",
       {"rotate", in, "-o", out, "--perspective", "100.5"},
       "between 0 and 100"},
      {"a preview angle in words", {"preview", "--x", "ten"}, "--x ten: not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, 2);
    // rfind with position 0 returns 0 only when stderr begins with "minihost: ".
    EXPECT_EQ(run.err.rfind("minihost: ", 0), 0u) << run.err;
    // If there is no newline, find gives npos and substr keeps the whole of stderr as the first
    // line.
    std::string first = run.err.substr(0, run.err.find('\n'));
    EXPECT_NE(first.find(c.says), std::string::npos) << run.err;
    // The output path is never created, since usage errors stop the run before anything is
    // written.
    EXPECT_FALSE(Exists(out));
  }
}

// Whatever the command line takes, the dialog reads as the same number: the
// same text turns by the same angle, and what the dialog would not read is refused.
TEST(RotateToolTest, AnAngleTurnsTheSameHoweverTheDialogTakesItsText) {
  ScratchDirectory dir;
  std::string in = dir.Write("in.svg", kSquare);
  // The plain "100" run is the reference that every other spelling must reproduce exactly.
  ToolRun plain = RunTool({"rotate", in, "-o", dir.Path("plain.svg"), "--x", "100", "-q"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  // A leading plus, trailing zeros, extra fraction digits, a UTF-8 degree sign and surrounding
  // spaces each must give the same file as "100".
  for (const char* text : {"+100", "100.0", "100.00000001", "100\xC2\xB0", " 100 "}) {
    SCOPED_TRACE(text);
    ToolRun run = RunTool({"rotate", in, "-o", dir.Path("same.svg"), "--x", text, "-q"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The two outputs are compared byte for byte, not as numbers.
    EXPECT_EQ(ReadFile(dir.Path("same.svg")), ReadFile(dir.Path("plain.svg")));
  }
}

// Writing over the input is refused as a usage error unless --in-place is given.
TEST(RotateToolTest, OutputOverTheInputNeedsInPlace) {
  ScratchDirectory dir;
  std::string in = dir.Write("square.svg", kSquare);
  ToolRun run = RunTool({"rotate", in, "-o", in, "--x", "10"});
  // Without --in-place, status 2 with its message, and the input keeps its original text.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("the output would replace the input; give --in-place to allow it"), std::string::npos);
  EXPECT_EQ(ReadFile(in), kSquare);
  // -q quiets the run; the same arguments plus --in-place now rewrite the input.
  run = RunTool({"rotate", in, "-o", in, "--x", "10", "--in-place", "-q"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadFile(in), kSquare);
  // After the in-place run, the directory holds just the one file, with nothing left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path("")), std::filesystem::directory_iterator()), 1);
}

TEST(RotateToolTest, InterruptCancelsAndWritesNothing) {
  // Long enough to be interrupted while the filter runs.
  std::string big = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1000 1000\">\n";
  // 600 paths of 1000 L commands each. The modulo keeps every point inside the 1000-unit view box,
  // and p shifts x so the paths differ.
  for (int p = 0; p < 600; ++p) {
    big += "<path d=\"M 0 0";
    for (int s = 0; s < 1000; ++s) big += " L " + std::to_string((s * 7 + p) % 1000) + " " + std::to_string((s * 13) % 1000);
    big += "\"/>\n";
  }
  big += "</svg>\n";
  ScratchDirectory dir;
  std::string in = dir.Write("big.svg", big);
  // Once the drawing is read and its output opened, the tool has long been
  // listening for the interrupt, and the filter is about to run.
  auto outputOpened = [&]() {
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path(""))) {
      // The tool opens its output as a file whose name begins with ".out.svg.", and that file
      // appearing is the sign the filter is about to run.
      if (entry.path().filename().string().rfind(".out.svg.", 0) == 0) return true;
    }
    return false;
  };
  // RunTool also gets a 60-second limit, a 1-millisecond interval and the outputOpened predicate.
  ToolRun run = RunTool({"rotate", in, "-o", dir.Path("out.svg"), "--x", "10"}, std::chrono::seconds(60),
                        std::chrono::milliseconds(1), outputOpened);
  // 130 is the shell convention of 128 plus the interrupt signal's number, 2.
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_NE(run.err.find("cancelled; nothing was written"), std::string::npos) << run.err;
  // The final output name never appears after a cancelled run.
  EXPECT_FALSE(Exists(dir.Path("out.svg")));
}

TEST(RotateToolTest, EveryCommandHasHelpAndTheToolAVersion) {
  // Each command's --help exits 0 and prints a usage text on stdout.
  for (const char* command : {"rotate", "preview", "info", "about"}) {
    ToolRun run = RunTool({command, "--help"});
    EXPECT_EQ(run.status, 0) << command;
    EXPECT_NE(run.out.find("Usage"), std::string::npos) << command;
  }
  ToolRun version = RunTool({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 returning 0 means the version line starts with "minihost ".
  EXPECT_EQ(version.out.rfind("minihost ", 0), 0u);
}

TEST(RotateToolTest, InfoShowsThePlugInsProperties) {
  ToolRun run = RunTool({"info"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Each expected line is matched as a substring of stdout, in any order.
  for (const char* expected : {"'ADBE' 'kind' id 0: 'SPEA'", "entry point \"PluginMain\"", "Vantrel Labs > Vantrel...",
                               "\"ADM grody Dialog\" version 1", "type \"PIPL\" id 16000 language 1033: 78 bytes"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
  }
}

TEST(RotateToolTest, PreviewPrintsWhatTheWireFrameDrew) {
  // preview takes the dialog's angles without any drawing and, with --json, prints the wire frame
  // as JSON.
  ToolRun run = RunTool({"preview", "--x", "0", "--y", "0", "--z", "0", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Only the start is pinned: the frame's box and the first line's ends and colour.
  EXPECT_EQ(run.out.rfind("{\"frame\":[1,1,99,99],\"lines\":[{\"from\":[81,81],\"to\":[21,81],\"colour\":0},", 0), 0u) << run.out;
  // The output must end with a zero-length line at [51, 51] in colour 1.
  EXPECT_NE(run.out.find("{\"from\":[51,51],\"to\":[51,51],\"colour\":1}]}"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vantrel_test
