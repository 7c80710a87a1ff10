#include "minihost/render/document_renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "minihost/render/surface.h"
#include "minihost/svg/shape_style.h"

namespace minihost::render {

namespace {

constexpr int kPanel = 420;
constexpr int kMargin = 20;
constexpr int kCaption = 24;

struct PageBox {
  double left, bottom, right, top;  // page units, y up
};

PageBox Extent(const svg::SvgDocument& drawing, const Outlines& before, const Outlines& after) {
  PageBox box{0, 0, drawing.pageWidth(), drawing.pageHeight()};
  bool any = box.right > 0 && box.top > 0;
  // Take in everything drawn, before and after, so nothing falls off the picture.
  for (const Outlines* outlines : {&before, &after}) {
    for (const std::vector<Outlines::Path>& shape : outlines->shapes) {
      for (const Outlines::Path& path : shape) {
        for (const PathSegment& segment : path.segments) {
          for (const FixedPoint& point : {segment.anchor, segment.inTangent, segment.outTangent}) {
            double x = point.h / 65536.0, y = point.v / 65536.0;
            if (!any) box = {x, y, x, y};
            any = true;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.bottom = std::min(box.bottom, y);
            box.top = std::max(box.top, y);
          }
        }
      }
    }
  }
  if (box.right - box.left <= 0) box.right = box.left + 1;
  if (box.top - box.bottom <= 0) box.top = box.bottom + 1;
  return box;
}

void TracePath(cairo_t* cr, const std::vector<PathSegment>& segments, bool closed) {
  if (segments.empty()) return;
  auto point = [](const FixedPoint& p) { return std::pair{p.h / 65536.0, p.v / 65536.0}; };
  auto [x0, y0] = point(segments[0].anchor);
  cairo_move_to(cr, x0, y0);
  auto piece = [&](const PathSegment& from, const PathSegment& to) {
    auto [ax, ay] = point(from.outTangent);
    auto [bx, by] = point(to.inTangent);
    auto [cx, cy] = point(to.anchor);
    cairo_curve_to(cr, ax, ay, bx, by, cx, cy);
  };
  for (size_t i = 1; i < segments.size(); ++i) piece(segments[i - 1], segments[i]);
  if (closed) {
    piece(segments.back(), segments.front());
    cairo_close_path(cr);
  }
}

void DrawPanel(cairo_t* cr, const svg::SvgDocument& drawing, const Outlines& outlines, const PageBox& box,
               double originX, const char* caption) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 14);
  cairo_move_to(cr, originX + kMargin, kMargin + 4);
  cairo_show_text(cr, caption);
  double width = box.right - box.left;
  double height = box.top - box.bottom;
  double room = kPanel - 2.0 * kMargin;
  double scale = std::min(room / width, room / height);
  // Centred in the panel; page y grows upwards, the picture's downwards.
  double left = originX + kMargin + (room - width * scale) / 2;
  double bottom = kCaption + kMargin + room - (room - height * scale) / 2;
  cairo_translate(cr, left, bottom);
  cairo_scale(cr, scale, -scale);
  cairo_translate(cr, -box.left, -box.bottom);
  cairo_rectangle(cr, 0, 0, drawing.pageWidth(), drawing.pageHeight());
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
  cairo_set_line_width(cr, 1 / scale);
  cairo_stroke(cr);
  for (size_t i = 0; i < drawing.shapes().size(); ++i) {
    const svg::SvgShape& shape = drawing.shapes()[i];
    if (shape.hidden) continue;
    const svg::ShapeStyle& style = shape.style;
    cairo_new_path(cr);
    for (const Outlines::Path& path : outlines.shapes[i]) TracePath(cr, path.segments, path.closed);
    cairo_set_fill_rule(cr, style.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (style.fill) {
      cairo_set_source_rgba(cr, style.fill->red, style.fill->green, style.fill->blue, style.opacity);
      cairo_fill_preserve(cr);
    }
    if (style.stroke) {
      cairo_set_source_rgba(cr, style.stroke->red, style.stroke->green, style.stroke->blue, style.opacity);
      // The stroke width of the element's own space, roughly, on the page.
      double ownScale = std::sqrt(std::fabs(shape.toPage.det()));
      cairo_set_line_width(cr, std::max(style.strokeWidth * ownScale, 0.5 / scale));
      cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
  }
  cairo_restore(cr);
}

}  // namespace

Outlines::Outlines(const svg::SvgDocument& drawing) {
  shapes.reserve(drawing.shapes().size());
  for (const svg::SvgShape& shape : drawing.shapes()) {
    std::vector<Path>& paths = shapes.emplace_back();
    for (const Art* path : shape.paths) paths.push_back({path->segments(), path->closed()});
  }
}

void RenderBeforeAndAfter(const Outlines& before, const svg::SvgDocument& drawing, const std::string& pngPath) {
  int width = 2 * kPanel;
  int height = kPanel + kCaption;
  Surface surface(width, height);
  cairo_t* cr = surface.context();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  Outlines after(drawing);
  PageBox box = Extent(drawing, before, after);
  DrawPanel(cr, drawing, before, box, 0, "before");
  DrawPanel(cr, drawing, after, box, kPanel, "after");
  cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
  cairo_move_to(cr, kPanel + 0.5, 0);
  cairo_line_to(cr, kPanel + 0.5, height);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  surface.WritePng(pngPath);
}

}  // namespace minihost::render
