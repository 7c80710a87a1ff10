// Pictures of a drawing in the host: the shapes as they were read and as the
// filter left them, side by side, in a PNG file.
#pragma once

#include <string>

#include "minihost/svg/svg_document.h"

namespace minihost::render {

// Throws Error when the picture cannot be written.
void RenderBeforeAndAfter(const svg::SvgDocument& drawing, const std::string& pngPath);

}  // namespace minihost::render
