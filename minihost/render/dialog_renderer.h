// A picture of a dialog as the person in front of it would see it at the end
// of a modal session: frame, caption, items with their texts, and whatever
// the plug-in drew into its own items.
#pragma once

#include <string>

#include "minihost/core/ui/dialog_manager.h"

namespace minihost::render {

// Throws Error when the picture cannot be written.
void RenderDialog(const ModalSession& session, const std::string& pngPath);

}  // namespace minihost::render
