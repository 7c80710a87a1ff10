/*
 * Owns a cairo ARGB32 image surface and its drawing context, which are created and destroyed
 * together. It hands the finished picture out either as a PNG file or as a vector of pixel words.
 */
#include "minihost/render/surface.h"

#include <cstdio>

#include "minihost/core/error.h"

namespace minihost::render {

Surface::Surface(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      context_(cairo_create(surface_)) {
  cairo_set_antialias(context_, CAIRO_ANTIALIAS_GRAY);
}

Surface::~Surface() {
  cairo_destroy(context_);
  cairo_surface_destroy(surface_);
}

void Surface::WritePng(const std::string& path) {
  cairo_surface_flush(surface_);
  // The PNG goes to path.partial and is renamed over path only when complete, so path never holds
  // a truncated picture.
  std::string temporary = path + ".partial";
  if (cairo_surface_write_to_png(surface_, temporary.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::remove(temporary.c_str());
    throw Error(path + ": cannot write the picture");
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw Error(path + ": cannot write the picture");
  }
}

std::vector<uint32_t> Surface::Pixels() {
  // Flushing makes cairo finish pending drawing before its memory is read directly.
  cairo_surface_flush(surface_);
  int width = cairo_image_surface_get_width(surface_),
      height = cairo_image_surface_get_height(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Rows are stride bytes apart, and the stride can exceed width * 4, so each row's width words
    // are copied on their own; cairo keeps these words premultiplied by alpha.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    pixels.insert(pixels.end(), row, row + width);
  }
  return pixels;
}

}  // namespace minihost::render
