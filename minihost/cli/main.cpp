/*
 * Parses the command line into exactly one of the rotate, preview, info and about subcommands and
 * hands its options to the matching Run function. A parse error becomes a usage exit, and
 * minihost::Error or running out of memory becomes a failure exit. Before parsing, each bare
 * "--select=" is split into "--select" and an empty argument, and the list is reversed for CLI11.
 * After parsing, any --png request is refused when the build cannot draw pictures.
 * DefaultPluginPath finds the plug-in library from the running program's own location.
 */
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "minihost/cli/commands.h"
#include "minihost/cli/dialog_values.h"
#include "minihost/core/error.h"
#include "minihost/render/pictures.h"

namespace minihost::cli {

// Finds the library from the running program's path, read through /proc/self/exe; when that link
// cannot be read it falls back to the bare file name.
std::string DefaultPluginPath() {
  char self[4096];
  // readlink writes no terminating zero, so the string below is built from the returned length,
  // with one byte of the buffer kept spare.
  ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (length <= 0) return "libvantrel.so";
  std::string path(self, static_cast<size_t>(length));
  // The folder keeps its trailing slash; with no slash at all, npos + 1 wraps to 0 and the folder
  // is empty, leaving a name relative to the working directory.
  std::string folder = path.substr(0, path.find_last_of('/') + 1);
  // Beside minihost in a build; installed, in the plug-in's own folder.
  std::string beside = folder + "libvantrel.so";
#ifdef VANTREL_INSTALLED_PLUGIN_DIR
  std::string installed = folder + VANTREL_INSTALLED_PLUGIN_DIR "/libvantrel.so";
  // The installed location is used only when nothing exists beside the program and the installed
  // file does exist; otherwise the path beside the program is returned, even if that file is
  // missing.
  if (access(beside.c_str(), F_OK) != 0 && access(installed.c_str(), F_OK) == 0) return installed;
#endif
  return beside;
}

}  // namespace minihost::cli

int main(int argc, char** argv) {
  using namespace minihost::cli;
  CLI::App app{
      "minihost: a stand-in drawing host that runs the Vantrel filter plug-in on SVG drawings"};
  app.set_version_flag("--version", std::string("minihost ") + VANTREL_VERSION);
  // Exactly one subcommand must be given, so after a successful parse one of the branches below is
  // taken.
  app.require_subcommand(1);

  RotateOptions rotate;
  CLI::App* rotateCommand =
      app.add_subcommand("rotate", "Turn the selected paths of a drawing in three dimensions");
  rotateCommand->add_option("input", rotate.input, "The SVG drawing to read")
      ->required()
      ->check(CLI::ExistingFile);
  rotateCommand
      ->add_option("-o,--output", rotate.output, "Where to write the result; - for standard output")
      ->required();
  const std::string angles = " (" + AngleRange() + "; " + kFieldNumbers + ")";
  rotateCommand->add_option("--x", rotate.x, "Rotation about the X axis, degrees" + angles);
  rotateCommand->add_option("--y", rotate.y, "Rotation about the Y axis, degrees" + angles);
  rotateCommand->add_option("--z", rotate.z, "Rotation about the Z axis, degrees" + angles);
  rotateCommand->add_option(
      "--perspective", rotate.perspective,
      "Perspective amount (" + PerspectiveRange() + "; " + kFieldNumbers + ")");
  std::vector<std::string> select;
  // The option is kept so that its count can show later whether --select appeared at all.
  CLI::Option* selectOption =
      rotateCommand
          ->add_option(
              "--select", select,
              "all (the default), or the ids of the elements whose paths to turn, comma-separated; "
              "a group or layer turns every path in it, and --select= selects nothing")
          ->delimiter(',')
          ->allow_extra_args(false);
  rotateCommand->add_option("--plugin", rotate.plugin, "The plug-in library to load");
  rotateCommand->add_option("--png", rotate.png,
                            "Also write a picture of the drawing before and after");
  rotateCommand->add_flag("--in-place", rotate.inPlace, "Allow the output to replace the input");
  std::string audience = "command-line";
  rotateCommand
      ->add_option(
          "--messages-for", audience,
          "Who reads the messages: command-line (the default), or inkscape (the extension's "
          "message box: plain sentences, Inkscape's menus, no file names)")
      ->check(CLI::IsMember({"command-line", "inkscape"}))
      ->type_name("READER");
  rotateCommand->add_flag(
      "--keep-size", rotate.keepSize,
      "Show the turn at the selection's own size and place: the filter itself scales the "
      "selection about its centre by 0.6 x its height / its width; with this, all angles 0 "
      "give back the drawing, and a turn about Z alone is a plain turn on the page");
  rotateCommand->add_flag("-q,--quiet", rotate.quiet, "No progress bar and no summary");

  PreviewOptions preview;
  CLI::App* previewCommand =
      app.add_subcommand("preview", "Show the parameters dialog with its wire-frame preview");
  previewCommand->add_option("--x", preview.x, "Angle X, degrees");
  previewCommand->add_option("--y", preview.y, "Angle Y, degrees");
  previewCommand->add_option("--z", preview.z, "Angle Z, degrees");
  previewCommand->add_option("--plugin", preview.plugin, "The plug-in library to load");
  previewCommand->add_option("--png", preview.png, "Write a picture of the dialog");
  previewCommand->add_flag("--json", preview.json, "Print what the preview drew, in item pixels");

  std::string infoPlugin;
  CLI::App* infoCommand = app.add_subcommand(
      "info", "Start the plug-in and show its properties, menu entries and resources");
  infoCommand->add_option("--plugin", infoPlugin, "The plug-in library to load");

  std::string aboutPlugin, aboutPng;
  CLI::App* aboutCommand = app.add_subcommand("about", "Show the plug-in's About box");
  aboutCommand->add_option("--plugin", aboutPlugin, "The plug-in library to load");
  aboutCommand->add_option("--png", aboutPng, "Write a picture of the About box");

  // "--select=" is an empty list, as "--select ''" is; CLI11 would take the next argument for it.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // The inserted empty string lands at i + 1 and is not "--select=", so the loop steps over it.
  // For example, "--select= in.svg" becomes "--select", "", "in.svg".
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--select=") {
      arguments[i] = "--select";
      arguments.insert(arguments.begin() + static_cast<ptrdiff_t>(i) + 1, "");
    }
  }
  std::reverse(arguments.begin(), arguments.end());  // as CLI11 takes them
  // Parsing from a vector gives CLI11 no program name, so it is set here for the help and error
  // text.
  app.name("minihost");
  try {
    app.parse(arguments);
  } catch (const CLI::ParseError& error) {
    // --help and --version, on standard output.
    if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(error);
    std::cerr << "minihost: " << error.what() << "\nRun with --help for more information.\n";
    // Any other parse error is a usage error, reported with a hint rather than the full help.
    return kExitUsage;
  }
  // This check runs before any command starts, so a --png that this build cannot honour stops the
  // run before the plug-in loads.
  for (const std::string* png : {&rotate.png, &preview.png, &aboutPng}) {
    if (!png->empty() && !minihost::render::PicturesInThisBuild()) {
      std::cerr << "minihost: " << minihost::render::kNoPictures << "\n";
      return kExitUsage;
    }
  }
  try {
    if (*rotateCommand) {
      // Empty entries come from "--select=" or stray commas and are dropped: "--select=a,,b" gives
      // a and b. A bare "--select=" gives an empty list that still counts as given, so nothing is
      // selected.
      std::erase(select, "");
      // rotate.select is set only when --select appeared and was not exactly "all"; "all,x" is
      // taken as two ids.
      if (selectOption->count() > 0 && select != std::vector<std::string>{"all"})
        rotate.select = select;
      rotate.audience = audience == "inkscape" ? Audience::Inkscape : Audience::CommandLine;
      return RunRotate(rotate);
    }
    if (*previewCommand) return RunPreview(preview);
    // Only info gets the default path resolved here. Rotate and preview resolve their own path
    // when --plugin is empty, and about gets the value as given.
    if (*infoCommand) return RunInfo(infoPlugin.empty() ? DefaultPluginPath() : infoPlugin);
    if (*aboutCommand) return RunAbout(aboutPlugin, aboutPng);
  } catch (const minihost::Error& error) {
    std::cerr << "minihost: " << error.what() << "\n";
    return kExitFailure;
  } catch (const std::bad_alloc&) {
    std::cerr << "minihost: out of memory\n";
    return kExitFailure;
  }
  // This line is reached only when no subcommand tested true.
  return 0;
}
