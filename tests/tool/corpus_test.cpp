// Every drawing of the shared corpus: turned and read back, or refused with a
// clear message; never a crash, a hang or a changed input.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tool/tool_runner.h"

namespace vantrel_test {
namespace {

TEST(CorpusTest, EveryFileTurnsAndReadsBackOrIsRefusedClearly) {
  if (!std::filesystem::exists(VANTREL_CORPUS_DIR)) GTEST_SKIP() << "no corpus at " << VANTREL_CORPUS_DIR;
  ScratchDirectory dir;
  int files = 0, turned = 0, refused = 0;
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
    } else {
      ++refused;
      EXPECT_EQ(run.status, 1);
      EXPECT_FALSE(Exists(out));
      // One line that names the file.
      EXPECT_EQ(run.err.rfind("minihost: " + in + ": ", 0), 0u) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
  }
  std::printf("corpus: %d files, %d turned, %d refused\n", files, turned, refused);
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace vantrel_test
