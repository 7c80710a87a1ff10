// minihost.exe: the stand-in host on Windows, minihost core alone. It loads
// vantrel.dll, starts it, and shows its dialogs in real windows built by the
// system's dialog manager (or, with --headless, plays a script in the headless
// one), printing what the dialogs showed and drew and what the filter did.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "minihost/core/error.h"
#include "minihost/core/fixed/fixed_text.h"
#include "minihost/core/host.h"
#include "minihost/core/ui/live_dialogs_win32.h"

namespace {

using namespace minihost;

// 1 for failures after parsing; 2 only for bad command lines, through Usage.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr HostError kUserCancelled = 0x53544F50;  // 'STOP'

const char kUsage[] =
    "minihost: a stand-in drawing host that runs the Vantrel filter plug-in, with its dialogs in real windows\n"
    "Usage: minihost.exe COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  dialog      Select a square, show the parameters dialog, and after OK turn the square\n"
    "  about       Show the plug-in's About box\n"
    "\n"
    "Options:\n"
    "  -h,--help               Print this help message and exit\n"
    "  --version               Display program version information and exit\n"
    "  --x, --y, --z DEGREES   dialog: the angles the record holds before the dialog opens (-360 to 360)\n"
    "  --perspective AMOUNT    dialog: the perspective the record holds likewise (0 to 100)\n"
    "  --empty                 dialog: select nothing, so that the plug-in reports it\n"
    "  --plugin PATH           The plug-in library to load (default: vantrel.dll beside minihost.exe)\n"
    "  --headless              Run the dialogs in the headless dialog manager, playing these actions:\n"
    "  --type ID=TEXT          type TEXT into item ID\n"
    "  --press ID              press item ID\n"
    "  --escape                press Escape\n"
    "\n"
    "Prints each dialog's place and items (pixels; items from the dialog's face), what its\n"
    "items drew, how it ended, then the parameter record and the turned points.\n";

// The record values are optional so that RunDialog can tell whether any was given and build a
// record only then.
struct Options {
  std::string command;
  std::string plugin;
  std::optional<Fixed> x, y, z, perspective;
  bool empty = false;
  bool headless = false;
  DialogScript script;
};

// Exits with 2 without returning, so its callers may use their result unchecked after calling it.
[[noreturn]] void Usage(const std::string& problem) {
  std::fprintf(stderr, "minihost: %s\nRun with --help for more information.\n", problem.c_str());
  std::exit(kExitUsage);
}

// Bounds are inclusive and in 16.16: "--x 400" fails against 360 << 16, and text TextToFixed
// cannot read fails too.
Fixed NumberOption(const std::string& name, const char* text, Fixed low, Fixed high) {
  std::optional<Fixed> value = TextToFixed(text);
  if (!value || *value < low || *value > high) {
    Usage(name + ": not a number from " + FixedToText(low) + " to " + FixedToText(high) + ": " + text);
  }
  return *value;
}

uint16_t ItemOption(const std::string& name, const std::string& text) {
  char* end = nullptr;
  // Anything left after the digits ("12a"), an empty text or a value outside 0 to 65535 is a usage
  // error.
  long id = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || id < 0 || id > 0xFFFF) Usage(name + ": not an item id: " + text);
  return static_cast<uint16_t>(id);
}

Options Parse(int argc, char** argv) {
  Options options;
  // 360 in 16.16 fixed point, 23592960.
  constexpr Fixed kAngleLimit = 360 << 16;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    // Takes the next argument as this option's value and advances i so the loop skips it; at the
    // end of the line it is a usage error.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Usage(argument + " needs a value");
      return argv[++i];
    };
    if (argument == "-h" || argument == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (argument == "--version") {
      std::printf("minihost %s\n", VANTREL_VERSION);
      std::exit(0);
    } else if (argument == "--x") {
      options.x = NumberOption(argument, value(), -kAngleLimit, kAngleLimit);
    } else if (argument == "--y") {
      options.y = NumberOption(argument, value(), -kAngleLimit, kAngleLimit);
    } else if (argument == "--z") {
      options.z = NumberOption(argument, value(), -kAngleLimit, kAngleLimit);
    } else if (argument == "--perspective") {
      options.perspective = NumberOption(argument, value(), 0, 100 << 16);
    } else if (argument == "--plugin") {
      options.plugin = value();
    } else if (argument == "--empty") {
      options.empty = true;
    } else if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--type") {
      std::string typed = value();
      size_t equals = typed.find('=');
      if (equals == std::string::npos) Usage("--type: ID=TEXT expected: " + typed);
      options.script.push_back(UserAction::TypeInto(ItemOption(argument, typed.substr(0, equals)),
                                                    typed.substr(equals + 1)));
    } else if (argument == "--press") {
      options.script.push_back(UserAction::Press(ItemOption(argument, value())));
    } else if (argument == "--escape") {
      options.script.push_back(UserAction::Escape());
    } else if (options.command.empty() && (argument == "dialog" || argument == "about")) {
      options.command = argument;
    } else {
      Usage("unknown argument: " + argument);
    }
  }
  if (options.command.empty()) Usage("a command is required: dialog or about");
  // Played actions belong to the headless manager only; with live windows they are refused.
  if (!options.script.empty() && !options.headless) Usage("--type, --press and --escape play in --headless runs");
  return options;
}

std::string PluginBesideProgram() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string program(path, length);
  size_t slash = program.find_last_of("\\/");
  // Everything up to the last slash of the program's path, plus the library's name; with no slash,
  // the bare name.
  return (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + "vantrel.dll";
}

// Escapes '"' and '\' so a printed text stays one unambiguous token: a"b becomes "a\"b".
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// Printed by the live windows when a dialog is shown, before its "ready" line.
void PrintLayout(const OpenDialog& dialog) {
  const PixelRect& b = dialog.bounds;
  std::printf("dialog %d client %d %d %d %d\n", dialog.resourceId, b.left, b.top, b.right, b.bottom);
  for (const auto& item : dialog.items) {
    const PixelRect& r = item->rect;
    std::printf("item %u %d %d %d %d\n", item->id, r.left, r.top, r.right, r.bottom);
  }
}

void PrintDrawing(const Drawing& drawing) {
  // Width and height of the item, not its corners.
  std::printf("drawing %u %d %d\n", drawing.itemId, drawing.bounds.right - drawing.bounds.left,
              drawing.bounds.bottom - drawing.bounds.top);
  if (drawing.defaultLook) std::printf("default\n");
  for (const DrawnRect& r : drawing.rects) {
    std::printf("rect %d %d %d %d %d\n", r.rect.left, r.rect.top, r.rect.right, r.rect.bottom, r.colour);
  }
  for (const DrawnLine& l : drawing.lines) {
    std::printf("line %d %d %d %d %d\n", l.from.h, l.from.v, l.to.h, l.to.v, l.colour);
  }
  std::printf("end\n");
  // Flushed so a reader sees each drawing as soon as it is drawn, with live windows still open.
  std::fflush(stdout);
}

// After a modal call: in a headless run everything it showed and drew; in
// both, the items' final texts and how it ended.
void PrintSession(const ModalSession& session, bool headless) {
  // With live windows, onShown and onDrawn have already printed the layout and drawings, so only
  // headless runs print them here.
  if (headless) {
    const PixelRect& b = session.bounds;
    std::printf("dialog %d client %d %d %d %d\n", session.resourceId, b.left, b.top, b.right, b.bottom);
    for (const DialogItem& item : session.finalItems) {
      std::printf("item %u %d %d %d %d\n", item.id, item.rect.left, item.rect.top, item.rect.right, item.rect.bottom);
    }
    for (const Drawing& drawing : session.drawings) PrintDrawing(drawing);
  }
  for (const DialogItem& item : session.finalItems) {
    if (!item.text.empty()) std::printf("text %u %s\n", item.id, Quoted(item.text).c_str());
  }
  std::printf("ended %d %d\n", session.resourceId, session.endedWith);
  std::fflush(stdout);
}

void PrintResult(const char* what, HostError result) {
  // This one code is printed as the word STOP; every other code as a signed number.
  if (result == kUserCancelled) {
    std::printf("%s STOP\n", what);
  } else {
    std::printf("%s %d\n", what, static_cast<int>(result));
  }
}

// The square of the golden runs: (0, 0) to (100, 100), straight, closed.
Art& SelectSquare(Host& host) {
  std::vector<PathSegment> square;
  const int corners[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  for (int i = 0; i < 4; ++i) {
    // Corners in 16.16 fixed point, so 100 becomes 100 << 16.
    FixedPoint p{corners[i][0] << 16, corners[i][1] << 16};
    // Anchor and both tangents at the same point make each side straight; each segment's last
    // field gets its own value, the base plus its index.
    square.push_back(PathSegment{p, p, p, static_cast<int32_t>(0x5EED0000 + i)});
  }
  return host.document().AddPath(square, true).Select();
}

int RunDialog(Host& host, const Options& options) {
  FilterHandle filter = host.filterHandle(0);
  // With no value given, no record is made here and the plug-in is left to make its own.
  if (options.x || options.y || options.z || options.perspective) {
    // The record as the plug-in makes it, with the given values in place.
    MdHandle& parameters = host.parameters(filter);
    // 64 bytes, sixteen 32-bit slots; slot 1 and slots 5 to 15 stay zero, and perspective defaults
    // to 5 << 16, that is 5.0.
    host.memory().NewHandle(64, &parameters);
    auto* record = static_cast<int32_t*>(*parameters);
    std::memset(record, 0, 64);
    record[0] = options.x.value_or(0);
    record[2] = options.y.value_or(0);
    record[3] = options.z.value_or(0);
    record[4] = options.perspective.value_or(5 << 16);
  }
  Art* square = options.empty ? nullptr : &SelectSquare(host);
  // Sessions accumulate over the host's life, so only those opened by this call are printed.
  size_t before = host.dialogs().sessions().size();
  HostError result = host.GetParameters(filter);
  const auto& sessions = host.dialogs().sessions();
  for (size_t i = before; i < sessions.size(); ++i) PrintSession(sessions[i], options.headless);
  PrintResult("parameters", result);
  // Printed only when a handle exists and its block is allocated; slots 13 to 15 are printed as
  // plain integers, the rest as fixed.
  if (const MdHandle parameters = host.parameters(filter); parameters != nullptr && *parameters != nullptr) {
    const auto* record = static_cast<const int32_t*>(*parameters);
    std::printf("record x %s y %s z %s perspective %s position %d %d saved %d\n", FixedToText(record[0]).c_str(),
                FixedToText(record[2]).c_str(), FixedToText(record[3]).c_str(), FixedToText(record[4]).c_str(),
                record[13], record[14], record[15]);
  }
  // A refusal or cancel, or --empty, ends before Go with exit status 0, since the printed result
  // already tells it.
  if (result != 0 || square == nullptr) return 0;
  HostError go = host.Go(filter);
  PrintResult("go", go);
  const std::vector<PathSegment>& segments = square->segments();
  for (size_t i = 0; i < segments.size(); ++i) {
    const PathSegment& s = segments[i];
    // Raw 32-bit fixed values in hex, cast unsigned so negatives print as their bits, for exact
    // comparison between runs.
    std::printf("point %u 0x%08X 0x%08X 0x%08X 0x%08X 0x%08X 0x%08X\n", static_cast<unsigned>(i),
                static_cast<uint32_t>(s.anchor.h), static_cast<uint32_t>(s.anchor.v),
                static_cast<uint32_t>(s.inTangent.h), static_cast<uint32_t>(s.inTangent.v),
                static_cast<uint32_t>(s.outTangent.h), static_cast<uint32_t>(s.outTangent.v));
  }
  // Only Go failing makes the run fail.
  return go == 0 ? 0 : kExitFailure;
}

int Run(const Options& options) {
  Host host(options.plugin.empty() ? PluginBesideProgram() : options.plugin);
  LiveDialogs live(host.dialogs(), host.libraryHandle());
  live.onShown = [](const OpenDialog& dialog) {
    PrintLayout(dialog);
    std::printf("ready %d\n", dialog.resourceId);
    std::fflush(stdout);
  };
  live.onDrawn = PrintDrawing;
  // Headless runs queue the played actions; otherwise the live windows become the presenter.
  if (options.headless) {
    host.dialogs().QueueScript(options.script);
  } else {
    host.dialogs().SetPresenter(&live);
  }
  host.user().KeepReports(false);
  // A plug-in that fails to start ends the run with 1, before any command and without Shutdown.
  if (HostError started = host.Startup(); started != 0) {
    std::fprintf(stderr, "minihost: the plug-in could not start (%d)\n", static_cast<int>(started));
    return kExitFailure;
  }
  int status = 0;
  if (options.command == "about") {
    size_t before = host.dialogs().sessions().size();
    HostError result = host.About();
    const auto& sessions = host.dialogs().sessions();
    for (size_t i = before; i < sessions.size(); ++i) PrintSession(sessions[i], options.headless);
    PrintResult("about", result);
  } else {
    status = RunDialog(host, options);
  }
  // Called after either command so the plug-in always gets its shutdown once it has started.
  host.Shutdown();
  std::fflush(stdout);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Parsed outside the try: usage errors exit with 2 directly, while errors thrown by Run print
  // their message and give 1.
  Options options = Parse(argc, argv);
  try {
    return Run(options);
  } catch (const minihost::Error& error) {
    std::fprintf(stderr, "minihost: %s\n", error.what());
    return kExitFailure;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "minihost: %s\n", error.what());
    return kExitFailure;
  }
}
