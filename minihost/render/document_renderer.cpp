/*
 * Draws SVG drawings through librsvg onto cairo surfaces, either two side by side with captions
 * for a before-and-after PNG, or one alone as raw pixels. DrawInto is the single place librsvg is
 * called, and any load or render failure becomes an Error naming the drawing's path.
 */
#include "minihost/render/document_renderer.h"

#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <memory>

#include "minihost/core/error.h"
#include "minihost/render/pictures.h"
#include "minihost/render/surface.h"

namespace minihost::render {

namespace {

constexpr int kPanel = 420;
constexpr int kMargin = 20;
constexpr int kCaption = 24;

template <typename T>
struct GObjectDeleter {
  // Lets unique_ptr drop the GObject reference it holds when it goes out of scope, including when
  // an exception passes through.
  void operator()(T* object) const {
    if (object != nullptr) g_object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

[[noreturn]] void Fail(const DrawingFile& drawing, GError* error) {
  std::string why = error != nullptr ? error->message : "librsvg gave no reason";
  // The GError is freed before the throw, since its message has already been copied into why.
  if (error != nullptr) g_error_free(error);
  throw Error(drawing.path + ": cannot draw the picture: " + why);
}

void DrawInto(cairo_t* cr, const DrawingFile& drawing, const RsvgRectangle& viewport) {
  // The file's path serves as the base, so relative references inside the drawing resolve from its
  // own directory.
  GObjectPtr<GFile> base(g_file_new_for_path(drawing.path.c_str()));
  // The stream reads drawing.text in place with no destroy function, so the text must outlive the
  // handle, which it does within this call.
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_data(
      drawing.text.data(), static_cast<gssize>(drawing.text.size()), nullptr));
  GError* error = nullptr;
  GObjectPtr<RsvgHandle> handle(rsvg_handle_new_from_stream_sync(
      stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &error));
  if (!handle) Fail(drawing, error);
  if (!rsvg_handle_render_document(handle.get(), cr, &viewport, &error)) Fail(drawing, error);
}

// The drawing, fitted into the panel's square as its own viewport asks.
void DrawPanel(cairo_t* cr, const DrawingFile& drawing, double originX, const char* caption) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 14);
  cairo_move_to(cr, originX + kMargin, kMargin + 4);
  cairo_show_text(cr, caption);
  // room is 420 - 2 * 20 = 380: the viewport is a 380 square starting 20 to the right of the
  // panel's edge and 44 from the top.
  double room = kPanel - 2.0 * kMargin;
  RsvgRectangle viewport{originX + kMargin, kCaption + kMargin, room, room};
  // The grey frame sits half a pixel outside the viewport, so its 1-wide line lies just outside
  // the drawing.
  cairo_rectangle(cr, viewport.x - 0.5, viewport.y - 0.5, room + 1, room + 1);
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  DrawInto(cr, drawing, viewport);
  cairo_restore(cr);
}

}  // namespace

bool PicturesInThisBuild() { return true; }

void RenderBeforeAndAfter(const DrawingFile& before, const DrawingFile& after,
                          const std::string& pngPath) {
  // 840 by 444: two 420-wide panels and the caption strip above them.
  int width = 2 * kPanel;
  int height = kPanel + kCaption;
  Surface surface(width, height);
  cairo_t* cr = surface.context();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  DrawPanel(cr, before, 0, "before");
  DrawPanel(cr, after, kPanel, "after");
  cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  // A divider on the pixel column at 420, between the two panels.
  cairo_move_to(cr, kPanel + 0.5, 0);
  cairo_line_to(cr, kPanel + 0.5, height);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  surface.WritePng(pngPath);
}

std::vector<uint32_t> DrawPixels(const DrawingFile& drawing, int width, int height) {
  Surface surface(width, height);
  cairo_t* cr = surface.context();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  DrawInto(cr, drawing,
           RsvgRectangle{0, 0, static_cast<double>(width), static_cast<double>(height)});
  return surface.Pixels();
}

}  // namespace minihost::render
