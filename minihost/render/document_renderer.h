// Pictures of a drawing: the file as it was read and the file as written,
// each drawn by librsvg as a viewer would show it, side by side in a PNG file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace minihost::render {

struct DrawingFile {
  std::string_view text;
  std::string path;  // where references to other files in it are looked for
};

// Throws Error when a drawing cannot be drawn or the picture cannot be written.
void RenderBeforeAndAfter(const DrawingFile& before, const DrawingFile& after,
                          const std::string& pngPath);

// The drawing alone on white, fitted into width x height pixels as its own
// viewport asks: one 0xAARRGGBB word a pixel, row by row. Throws Error.
std::vector<uint32_t> DrawPixels(const DrawingFile& drawing, int width, int height);

}  // namespace minihost::render
