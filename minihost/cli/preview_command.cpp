/*
 * Opens the plug-in's parameters dialog on a one-path selection and drives it with a queued script
 * that types the three angles, presses Preview and then Cancel. It then reports what the preview
 * drew: as JSON on standard output, as a picture, or as a line count. The drawings come from the
 * dialog session the host recorded, and only that session's last drawing is printed or counted.
 */
#include <iostream>

#include "minihost/cli/commands.h"
#include "minihost/cli/dialog_values.h"
#include "minihost/cli/failure_report.h"
#include "minihost/core/host.h"
#include "minihost/render/dialog_renderer.h"
#include "plugin/resources/resource_ids.h"

namespace minihost::cli {

namespace {

void PrintJson(const Drawing& drawing) {
  // The frame is the first rectangle drawn, or the drawing's bounds when no rectangle was drawn.
  const PixelRect& frame = drawing.rects.empty() ? drawing.bounds : drawing.rects.front().rect;
  std::cout << "{\"frame\":[" << frame.left << "," << frame.top << "," << frame.right << "," << frame.bottom
            << "],\"lines\":[";
  for (size_t i = 0; i < drawing.lines.size(); ++i) {
    const DrawnLine& line = drawing.lines[i];
    std::cout << (i ? "," : "") << "{\"from\":[" << line.from.h << "," << line.from.v << "],\"to\":[" << line.to.h
              << "," << line.to.v << "],\"colour\":" << line.colour << "}";
  }
  std::cout << "]}\n";
}

}  // namespace

int RunPreview(const PreviewOptions& options) {
  if (std::optional<std::string> problem = CheckAngles(options.x, options.y, options.z)) {
    std::cerr << "minihost: " << *problem << "\n";
    return kExitUsage;
  }
  Host host(options.plugin.empty() ? DefaultPluginPath() : options.plugin);
  // The dialog opens only on a selection: one small path.
  host.document().AddPolyline({{0, 0}, {10 << 16, 10 << 16}}, false).Select();
  HostError result = host.Startup();
  if (result != 0) return ReportFailure(host, 0, result, "the plug-in could not start");
  // Sessions opened before this point are left out of any failure report.
  size_t since = host.dialogs().sessions().size();
  host.dialogs().QueueScript({UserAction::TypeInto(kAngleXItem, options.x), UserAction::TypeInto(kAngleYItem, options.y),
                              UserAction::TypeInto(kAngleZItem, options.z), UserAction::Press(kPreviewButtonItem),
                              UserAction::Press(kCancelItem)},
                             kParametersDialogId);
  result = host.GetParameters(host.filterHandle(0));
  // The script ends on Cancel, so cancellation is the expected result. A 0 means the dialog closed
  // some other way and is reported as a cancellation, and any other code is reported as itself.
  if (result != kUserCancelledError) {
    int status = ReportFailure(host, since, result == 0 ? kUserCancelledError : result, "the parameters dialog");
    host.Shutdown();
    return status;
  }
  const ModalSession* dialog = nullptr;
  // The loop keeps overwriting dialog, so the last session of the parameters dialog is the one
  // used.
  for (const ModalSession& session : host.dialogs().sessions()) {
    if (session.resourceId == kParametersDialogId) dialog = &session;
  }
  host.Shutdown();
  if (dialog == nullptr || dialog->drawings.empty()) {
    std::cerr << "minihost: the parameters dialog drew no preview\n";
    return kExitFailure;
  }
  if (options.json) PrintJson(dialog->drawings.back());
  if (!options.png.empty()) render::RenderDialog(*dialog, options.png);
  // Without --json or --png the command still succeeds and prints only how many lines were drawn.
  if (!options.json && options.png.empty()) {
    std::cout << "The preview drew " << dialog->drawings.back().lines.size()
              << " lines; give --json to see them or --png FILE to see the dialog.\n";
  }
  return 0;
}

}  // namespace minihost::cli
