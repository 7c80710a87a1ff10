// Runs the built minihost tool as a process, as a person would.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vantrel_test {

struct ToolRun {
  int status = -1;      // the exit status, or -1 when the tool did not exit by itself
  int signal = 0;       // the signal that ended it, if any
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Runs minihost with `args`; after `interruptAfter` (when positive), and once
// `readyToInterrupt` holds (when given), it gets SIGINT.
ToolRun RunTool(const std::vector<std::string>& args,
                std::chrono::milliseconds timeout = std::chrono::seconds(60),
                std::chrono::milliseconds interruptAfter = std::chrono::milliseconds(0),
                const std::function<bool()>& readyToInterrupt = nullptr);

// A fresh directory for one test, removed with it.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, const std::string& contents) const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);

}  // namespace vantrel_test
