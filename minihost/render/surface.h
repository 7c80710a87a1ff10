// A cairo image surface to draw a picture on, written out as a PNG file.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace minihost::render {

class Surface {
 public:
  Surface(int width, int height);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface();
  cairo_t* context() { return context_; }
  // One 0xAARRGGBB word a pixel, row by row.
  std::vector<uint32_t> Pixels();
  // Throws Error naming the file when it cannot be written; leaves no partial file.
  void WritePng(const std::string& path);

 private:
  cairo_surface_t* surface_;
  cairo_t* context_;
};

}  // namespace minihost::render
