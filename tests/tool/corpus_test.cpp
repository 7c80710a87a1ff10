// Every drawing of the shared corpus: turned and read back, or refused with a
// clear message; never a crash, a hang or a changed input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/tool/drawing_comparison.h"
#include "tests/tool/tool_runner.h"

namespace vantrel_test {
namespace {

TEST(CorpusTest, EveryFileTurnsAndReadsBackOrIsRefusedClearly) {
  if (!std::filesystem::exists(VANTREL_CORPUS_DIR)) GTEST_SKIP() << "no corpus at " << VANTREL_CORPUS_DIR;
  ScratchDirectory dir;
  int files = 0, turned = 0, refused = 0;
  // The largest distance a point moved with --keep-size at angles 0, in its
  // shape's user units and on the page.
  double worstKept = 0, worstOnPage = 0;
  std::string worstFile;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(VANTREL_CORPUS_DIR)) {
    if (entry.path().extension() != ".svg") continue;
    ++files;
    std::string in = entry.path().string();
    SCOPED_TRACE(in);
    std::string before = ReadFile(in);
    std::string out = dir.Path("out.svg");
    std::filesystem::remove(out);
    ToolRun run = RunTool({"rotate", in, "-o", out, "--x", "30", "--y", "-20", "--z", "10", "-q"}, std::chrono::seconds(20));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(ReadFile(in), before);
    if (run.status == 0) {
      ++turned;
      ToolRun again = RunTool({"rotate", out, "-o", dir.Path("again.svg"), "-q"}, std::chrono::seconds(20));
      EXPECT_EQ(again.status, 0) << again.err;
      // At its own size and all angles 0, the drawing comes back.
      ToolRun kept = RunTool({"rotate", in, "-o", dir.Path("kept.svg"), "--keep-size", "-q"}, std::chrono::seconds(20));
      ASSERT_EQ(kept.status, 0) << kept.err;
      std::string keptText = ReadFile(dir.Path("kept.svg"));
      double onPage = WorstPointDistance(before, keptText, Units::Page);
      EXPECT_LE(onPage, std::max(0.001, SelectionWidth(before) / 131072));
      worstOnPage = std::max(worstOnPage, onPage);
      double distance = WorstPointDistance(before, keptText);
      if (distance > worstKept) {
        worstKept = distance;
        worstFile = entry.path().filename().string();
      }
    } else {
      ++refused;
      EXPECT_EQ(run.status, 1);
      EXPECT_FALSE(Exists(out));
      // One line that names the file.
      EXPECT_EQ(run.err.rfind("minihost: " + in + ": ", 0), 0u) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
  std::printf(
      "corpus: %d files, %d turned, %d refused; with --keep-size at angles 0 a point moved at most %.6f user units "
      "(%s), %.6f on the page\n",
      files, turned, refused, worstKept, worstFile.c_str(), worstOnPage);
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace vantrel_test
