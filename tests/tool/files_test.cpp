// The rotate command's files: a drawing read through a pipe as from a file,
// an output made as any new file is, standard output's copy that goes with
// the run, and stretches of text longer than the output's buffer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "minihost/core/document/document.h"
#include "minihost/svg/read/svg_reader.h"
#include "tests/tool/tool_runner.h"

namespace vantrel_test {
namespace {

const char kHead[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1000 1000\">\n";

// Paths of curves, `size` bytes or a little more.
std::string Curves(size_t size) {
  std::string text = kHead;
  for (int p = 0; text.size() < size; ++p) {
    text += "<path id=\"p" + std::to_string(p) + "\" d=\"M " + std::to_string(p % 997) + " 1";
    for (int s = 0; s < 200; ++s) {
      text += " C " + std::to_string((p * 7 + s * 13) % 1000) + ".5 2 30 40.25 " +
              std::to_string(s) + " 6";
    }
    text += "\"/>\n";
  }
  return text + "</svg>\n";
}

// The same drawing through a pipe, read as it comes, and from a file, which
// every core reads a piece of, turns the same.
void ExpectTheSameFromAPipe(const std::string& text) {
  ScratchDirectory dir;
  std::string in = dir.Write("in.svg", text);
  std::string pipe = dir.Path("pipe.svg");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::thread feeder([&]() {
    std::ofstream out(pipe, std::ios::binary);
    out << text;
  });
  ToolRun fromPipe = RunTool({"rotate", pipe, "-o", dir.Path("from-pipe.svg"), "--x", "30", "-q"});
  feeder.join();
  ToolRun fromFile = RunTool({"rotate", in, "-o", dir.Path("from-file.svg"), "--x", "30", "-q"});
  ASSERT_EQ(fromPipe.status, 0) << fromPipe.err;
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  EXPECT_TRUE(ReadFile(dir.Path("from-file.svg")) == ReadFile(dir.Path("from-pipe.svg")));
  EXPECT_TRUE(ReadFile(dir.Path("from-file.svg")) != text);
}

// Several reads of the pipe, several pieces of the file.
TEST(FilesTest, ADrawingReadsTheSameFromAFileAndFromAPipe) {
  ExpectTheSameFromAPipe(Curves(600 << 10));
}

TEST(FilesTest, ALargeDrawingReadsTheSameFromAFileAndFromAPipe) {
  ExpectTheSameFromAPipe(Curves(20u << 20));
}

// The output is made as any new file is, as the umask allows.
TEST(FilesTest, TheOutputTakesTheUsualPermissions) {
  ScratchDirectory dir;
  std::string in = dir.Write("in.svg", Curves(1000));
  mode_t mask = umask(022);
  ToolRun run = RunTool({"rotate", in, "-o", dir.Path("out.svg"), "--x", "30", "-q"});
  umask(mask);
  ASSERT_EQ(run.status, 0) << run.err;
  struct stat status;
  ASSERT_EQ(stat(dir.Path("out.svg").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

// What goes to standard output is kept until the run has succeeded in a file
// that nobody sees, and that goes with the run.
TEST(FilesTest, StandardOutputLeavesNoFileBehind) {
  ScratchDirectory dir, temporary;
  std::string in = dir.Write("in.svg", Curves(1000));
  const char* before = std::getenv("TMPDIR");
  std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("TMPDIR", temporary.Path("").c_str(), 1);
  ToolRun run = RunTool({"rotate", in, "-o", "-", "--x", "30"});
  if (saved) {
    setenv("TMPDIR", saved->c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(RunTool({"rotate", in, "-o", dir.Path("out.svg"), "--x", "30", "-q"}).status, 0);
  EXPECT_TRUE(run.out == ReadFile(dir.Path("out.svg")));
  EXPECT_TRUE(std::filesystem::is_empty(temporary.Path("")));
}

// Text longer than the output's buffer between shapes that turn is written
// whole, in its place, after what came before it.
TEST(FilesTest, AStretchLongerThanTheBufferIsWrittenInItsPlace) {
  ScratchDirectory dir;
  const std::string head = std::string(kHead) + "<path id=\"a\" d=\"M 0 0 L 10 10\"/>";
  const std::string stretch = "<desc>" + std::string(3 << 20, 'x') + "</desc>";
  std::string in =
      dir.Write("in.svg", head + stretch + "<path id=\"b\" d=\"M 20 20 L 30 30\"/></svg>\n");
  for (const char* output : {"out.svg", "-"}) {
    SCOPED_TRACE(output);
    std::string path = std::string(output) == "-" ? "-" : dir.Path(output);
    ToolRun run = RunTool({"rotate", in, "-o", path, "--x", "30", "-q"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string out = path == "-" ? run.out : ReadFile(path);
    EXPECT_EQ(out.rfind(std::string(kHead) + "<path id=\"a\" d=\"", 0), 0u);
    size_t at = out.find(stretch);
    ASSERT_NE(at, std::string::npos);
    minihost::Document document;
    std::unique_ptr<minihost::svg::SvgDocument> reread =
        minihost::svg::ReadSvgText(out, "out.svg", document);
    ASSERT_EQ(reread->shapes().size(), 2u);
    EXPECT_LT(reread->shapes()[0].tagOffset, at);
    EXPECT_GT(reread->shapes()[1].tagOffset, at);
  }
}

}  // namespace
}  // namespace vantrel_test
