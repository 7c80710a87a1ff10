#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>

#include "minihost/cli/commands.h"
#include "minihost/cli/dialog_values.h"
#include "minihost/cli/failure_report.h"
#include "minihost/cli/keep_size.h"
#include "minihost/cli/progress_bar.h"
#include "minihost/cli/summary.h"
#include "minihost/concurrency/concurrent_writer.h"
#include "minihost/core/fixed/fixed_text.h"
#include "minihost/core/host.h"
#include "minihost/io/file_text.h"
#include "minihost/io/output_file.h"
#include "minihost/render/document_renderer.h"
#include "minihost/svg/read/svg_reader.h"
#include "minihost/svg/write/svg_writer.h"
#include "plugin/filter/rotation_params.h"
#include "plugin/resources/resource_ids.h"

namespace minihost::cli {

namespace {

// With MINIHOST_TIMING set, how long each step took, on standard error.
class StepTimer {
 public:
  StepTimer()
      : enabled_(std::getenv("MINIHOST_TIMING") != nullptr),
        last_(std::chrono::steady_clock::now()) {}
  void Step(const char* name) {
    if (!enabled_) return;
    auto now = std::chrono::steady_clock::now();
    std::fprintf(stderr, "minihost: %-10s %8.1f ms\n", name,
                 std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
  }

 private:
  bool enabled_;
  std::chrono::steady_clock::time_point last_;
};

// The filter's parameter record, which the host keeps.
const RotationParams& RecordOf(Host& host, FilterHandle filter) {
  return *static_cast<const RotationParams*>(*host.parameters(filter));
}

extern "C" void OnInterrupt(int) { UserInteraction::RequestCancelFromSignal(); }

// Ctrl-C is the host's cancel.
class InterruptAsCancel {
 public:
  InterruptAsCancel() { previous_ = std::signal(SIGINT, OnInterrupt); }
  ~InterruptAsCancel() { std::signal(SIGINT, previous_); }

 private:
  void (*previous_)(int);
};

}  // namespace

int RunRotate(const RotateOptions& options) {
  if (std::optional<std::string> problem = CheckAngles(options.x, options.y, options.z)) {
    std::cerr << "minihost: " << *problem << "\n";
    return kExitUsage;
  }
  if (std::optional<std::string> problem = CheckPerspective(options.perspective)) {
    std::cerr << "minihost: " << *problem << "\n";
    return kExitUsage;
  }
  const bool toStandardOutput = options.output == io::kStandardOutput;
  if (!options.inPlace && io::SameFile(options.input, options.output)) {
    std::cerr << "minihost: " << options.output
              << ": the output would replace the input; give --in-place to allow it\n";
    return kExitUsage;
  }

  // Ctrl-C at any time asks the filter to stop; it stops after the path at hand.
  InterruptAsCancel interrupt;
  StepTimer timer;
  Host host(options.plugin.empty() ? DefaultPluginPath() : options.plugin);
  timer.Step("load");
  svg::ReadOptions readOptions;
  readOptions.selectIds = options.select;
  std::unique_ptr<svg::SvgDocument> drawing =
      svg::ReadSvgFile(options.input, host.document(), readOptions);
  timer.Step("read");
  host.user().KeepReports(false);

  // The output is opened before the filter runs, so that it can be written
  // while the filter works, shapes it has finished first.
  io::OutputFile output(options.output);
  auto append = [&output](std::string_view piece) { output.Append(piece); };
  svg::ChangeWriter changes(*drawing, append);

  HostError result = host.Startup();
  if (result != 0) return ReportFailure(host, 0, result, "the plug-in could not start");
  FilterHandle filter = host.filterHandle(0);

  size_t since = host.dialogs().sessions().size();
  host.dialogs().QueueScript(
      {UserAction::TypeInto(kAngleXItem, options.x), UserAction::TypeInto(kAngleYItem, options.y),
       UserAction::TypeInto(kAngleZItem, options.z),
       UserAction::TypeInto(kPerspectiveItem, options.perspective), UserAction::Press(kOKItem)},
      kParametersDialogId);
  result = host.GetParameters(filter);
  std::optional<concurrency::ConcurrentWriter> writer;
  std::optional<KeepSize> keepSize;
  if (result == 0) {
    ProgressBar progress(stderr, !options.quiet);
    host.user().SetReportListener(
        [&](int32_t current, int32_t maximum) { progress.Update(current, maximum); });
    timer.Step("dialog");
    // At its own size the result is known only once the run is over.
    if (options.keepSize) {
      keepSize = KeepSize::Prepare(host.document(), RecordOf(host, filter));
    } else {
      writer.emplace(changes, host.document());
    }
    host.outOfRange() = OutOfRange{};
    result = host.Go(filter);
    timer.Step("go");
    host.user().SetReportListener(nullptr);
  }
  int status = 0;
  if (result == 0) {
    status = ReportOutOfRange(host.outOfRange(), options.input, options.keepSize, options.audience);
  } else {
    std::string why =
        result == kNoSelectionError
            ? NothingToTurn(host.document(), *drawing, options.select.has_value(), options.audience)
            : std::string();
    status = ReportFailure(host, since, result, options.input, why, options.audience);
  }
  if (status == 0 && keepSize && !keepSize->MapBack(host.document(), RecordOf(host, filter))) {
    status = ReportNothingWritten(
        "at its own size the turned drawing leaves the host's coordinate range " + FixedRangeText(),
        options.input, options.audience);
  }
  host.Shutdown();
  if (status != 0) return status;

  // Every point is checked to read back exactly as it is written.
  if (!writer || !writer->Finish()) {
    output.Restart();
    svg::WriteWithChanges(*drawing, append);
  }
  output.Commit();
  timer.Step("write");
  if (!options.png.empty()) {
    if (toStandardOutput) {
      // What went out is not kept: it is made once more, beside the input.
      std::string written = svg::TextWithChanges(*drawing);
      render::RenderBeforeAndAfter({drawing->text(), options.input}, {written, options.input},
                                   options.png);
    } else {
      io::FileText written = io::FileText::Read(options.output);
      render::RenderBeforeAndAfter({drawing->text(), options.input},
                                   {written.view(), options.output}, options.png);
    }
  }
  if (!options.quiet) {
    std::vector<std::string> notes = TurnNotes(*drawing, options.audience);
    std::string joined;  // "; " before each note
    for (const std::string& note : notes) joined += "; " + note;
    size_t changed = drawing->ChangedShapes().size();
    if (options.audience == Audience::Inkscape) {
      // A plain success says nothing: Inkscape shows every line in a box.
      for (const std::string& note : notes) std::cerr << "minihost: " << note << "\n";
    } else if (!toStandardOutput) {
      std::cerr << "minihost: " << options.output << ": " << changed
                << (changed == 1 ? " shape" : " shapes") << " turned" << joined << "\n";
    } else if (!notes.empty()) {
      // Whatever reads the output shows this to its user: only what they must know.
      std::cerr << "minihost: " << options.input << ": " << joined.substr(2) << "\n";
    }
  }
  return 0;
}

}  // namespace minihost::cli
