/*
 * Runs the plug-in's About box and prints it. The host starts the plug-in and queues a press of OK
 * for the About dialog. After shutdown, the recorded session of that dialog gives its caption, its
 * non-button texts and, if asked, a PNG.
 */
#include <iostream>

#include "minihost/cli/commands.h"
#include "minihost/core/host.h"
#include "minihost/render/dialog_renderer.h"
#include "plugin/resources/resource_ids.h"

namespace minihost::cli {

int RunAbout(const std::string& pluginPath, const std::string& png) {
  Host host(pluginPath.empty() ? DefaultPluginPath() : pluginPath);
  host.Startup();
  // The script is queued before About, so the press is waiting when the dialog opens.
  host.dialogs().QueueScript({UserAction::Press(kOKItem)}, kAboutDialogId);
  host.About();
  host.Shutdown();
  for (const ModalSession& session : host.dialogs().sessions()) {
    if (session.resourceId != kAboutDialogId) continue;
    std::cout << session.caption << "\n";
    for (const DialogItem& item : session.finalItems) {
      if (item.itemClass != ItemClass::Button) std::cout << "  " << item.text << "\n";
    }
    if (!png.empty()) render::RenderDialog(session, png);
    return 0;
  }
  std::cerr << "minihost: the plug-in showed no About box\n";
  return kExitFailure;
}

}  // namespace minihost::cli
