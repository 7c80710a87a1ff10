// The commands of the minihost tool.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "minihost/cli/summary.h"

namespace minihost::cli {

// The plug-in beside the executable, where the build puts it, or where the
// installation does.
std::string DefaultPluginPath();

struct RotateOptions {
  std::string input;
  std::string output;
  std::string x = "0", y = "0", z = "0";  // as the user typed them
  std::string perspective = "5";
  // The ids of the elements whose paths turn (none: nothing is selected);
  // absent: every visible, unlocked path.
  std::optional<std::vector<std::string>> select;
  std::string plugin;
  std::string png;
  bool inPlace = false;
  bool quiet = false;
  // The turn shown at the selection's own size and place (keep_size.h).
  bool keepSize = false;
  Audience audience = Audience::CommandLine;  // who reads the messages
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
