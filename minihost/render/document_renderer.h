// Pictures of a drawing: the file as it was read and the file as written,
// each drawn by librsvg as a viewer would show it, side by side in a PNG file.
#pragma once

#include <string>
#include <string_view>

namespace minihost::render {

struct DrawingFile {
  std::string_view text;
  std::string path;  // where references to other files in it are looked for
};

// Throws Error when a drawing cannot be drawn or the picture cannot be written.
void RenderBeforeAndAfter(const DrawingFile& before, const DrawingFile& after, const std::string& pngPath);

}  // namespace minihost::render
