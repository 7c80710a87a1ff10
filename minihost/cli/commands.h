// The commands of the minihost tool.
#pragma once

#include <string>

namespace minihost::cli {

// The plug-in beside the executable, where the build puts it.
std::string DefaultPluginPath();

int RunInfo(const std::string& pluginPath);

}  // namespace minihost::cli
