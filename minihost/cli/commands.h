// The commands of the minihost tool.
#pragma once

#include <string>
#include <vector>

namespace minihost::cli {

// The plug-in beside the executable, where the build puts it.
std::string DefaultPluginPath();

struct RotateOptions {
  std::string input;
  std::string output;
  std::string x = "0", y = "0", z = "0";  // as the user typed them
  std::string perspective = "5";
  std::vector<std::string> select;  // empty: every visible, unlocked path
  std::string plugin;
  std::string png;
  bool inPlace = false;
  bool quiet = false;
};

struct PreviewOptions {
  std::string x = "0", y = "0", z = "0";
  std::string plugin;
  std::string png;
  bool json = false;
};

int RunRotate(const RotateOptions& options);
int RunPreview(const PreviewOptions& options);
int RunInfo(const std::string& pluginPath);
int RunAbout(const std::string& pluginPath, const std::string& png);

// Exit statuses.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitCancelled = 130;

}  // namespace minihost::cli
