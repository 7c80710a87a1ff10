#include <CLI/CLI.hpp>
#include <iostream>
#include <unistd.h>

#include "minihost/cli/commands.h"
#include "minihost/core/error.h"

namespace minihost::cli {

std::string DefaultPluginPath() {
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (length <= 0) return "libvantrel.so";
  std::string path(self, static_cast<size_t>(length));
  return path.substr(0, path.find_last_of('/') + 1) + "libvantrel.so";
}

}  // namespace minihost::cli

int main(int argc, char** argv) {
  using namespace minihost::cli;
  CLI::App app{"minihost: a stand-in drawing host that runs the Vantrel filter plug-in"};
  app.set_version_flag("--version", std::string("minihost ") + VANTREL_VERSION);
  app.require_subcommand(1);

  std::string pluginPath = DefaultPluginPath();
  CLI::App* info = app.add_subcommand("info", "Start the plug-in and show its properties, menu entries and resources");
  info->add_option("--plugin", pluginPath, "The plug-in library to load");

  CLI11_PARSE(app, argc, argv);
  try {
    if (*info) return RunInfo(pluginPath);
  } catch (const minihost::Error& error) {
    std::cerr << "minihost: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
