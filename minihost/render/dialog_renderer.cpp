/*
 * Paints the end state of a modal dialog session into a PNG: a grey backdrop, then a window with a
 * caption bar and a face, then each shown item on top. RenderDialog translates the context by the
 * margin, and DrawWindow translates it again by the caption height, so every item rectangle is
 * drawn in the dialog face's own coordinates. An item with a draw procedure shows the last drawing
 * recorded for its id. Every other item, and one whose drawing was never recorded, gets the system
 * look of a button, an edit field or a static item.
 */
#include "minihost/render/dialog_renderer.h"

#include <cairo.h>

#include <map>
#include <sstream>

#include "minihost/render/surface.h"

namespace minihost::render {

namespace {

constexpr int kMargin = 16;
constexpr int kCaptionHeight = 22;
constexpr double kFontSize = 11;
// The low five bits of an item's style select the kind of a static item; only the value 7 is drawn
// as a frame.
constexpr uint32_t kStaticKindMask = 0x1F;
constexpr uint32_t kBlackFrame = 7;

void SetGrey(cairo_t* cr, double level) { cairo_set_source_rgb(cr, level, level, level); }

void Box(cairo_t* cr, const PixelRect& r) {
  // Half-pixel offsets put a 1-wide stroke on pixel centres, and one pixel less in each size keeps
  // it inside the rectangle: for left 10 and right 20 the stroke covers pixels 10 to 19.
  cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
}

// Left-aligned text, wrapped at words to the item's width.
void WrappedText(cairo_t* cr, const std::string& text, const PixelRect& r) {
  std::istringstream words(text);
  std::string word, line;
  double y = r.top + kFontSize;
  auto flush = [&]() {
    cairo_move_to(cr, r.left + 1, y);
    cairo_show_text(cr, line.c_str());
    y += kFontSize + 2;
    line.clear();
  };
  // A word too wide for the box still gets a line of its own, since a word moves down only when
  // the line already holds something; lines are kFontSize + 2 = 13 units apart.
  while (words >> word) {
    std::string candidate = line.empty() ? word : line + " " + word;
    cairo_text_extents_t extents;
    cairo_text_extents(cr, candidate.c_str(), &extents);
    if (!line.empty() && extents.x_advance > r.right - r.left - 2) {
      flush();
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.empty()) flush();
}

void CentredText(cairo_t* cr, const std::string& text, const PixelRect& r) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  // Centres the text by its advance width horizontally; vertically the baseline is put half the
  // font size below the middle, less one.
  cairo_move_to(cr, (r.left + r.right - extents.x_advance) / 2, (r.top + r.bottom + kFontSize) / 2 - 1);
  cairo_show_text(cr, text.c_str());
}

void DrawRecorded(cairo_t* cr, const Drawing& drawing, const PixelRect& at) {
  cairo_save(cr);
  cairo_translate(cr, at.left, at.top);
  // A default look paints the drawing's bounds white before the recorded strokes go on top.
  if (drawing.defaultLook) {
    SetGrey(cr, 1);
    cairo_rectangle(cr, drawing.bounds.left, drawing.bounds.top, drawing.bounds.right, drawing.bounds.bottom);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 1);
  auto colour = [&](int32_t code) {
    // Strokes with kContrastColour are red; every other colour code is drawn black.
    if (code == kContrastColour) {
      cairo_set_source_rgb(cr, 0.85, 0, 0);
    } else {
      SetGrey(cr, 0);
    }
  };
  for (const DrawnRect& rect : drawing.rects) {
    colour(rect.colour);
    Box(cr, rect.rect);
    cairo_stroke(cr);
  }
  for (const DrawnLine& line : drawing.lines) {
    colour(line.colour);
    cairo_move_to(cr, line.from.h + 0.5, line.from.v + 0.5);
    cairo_line_to(cr, line.to.h + 0.5, line.to.v + 0.5);
    cairo_stroke(cr);
  }
  // Restoring undoes the translation to the item's corner, so the next item is placed from the
  // dialog face again.
  cairo_restore(cr);
}

// The window: caption bar, then the dialog's face, which the items are drawn on.
void DrawWindow(cairo_t* cr, const std::string& caption, int width, int height) {
  cairo_set_source_rgb(cr, 0.16, 0.32, 0.62);
  cairo_rectangle(cr, 0, 0, width, kCaptionHeight);
  cairo_fill(cr);
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, kFontSize + 1);
  SetGrey(cr, 1);
  cairo_move_to(cr, 8, kCaptionHeight - 7);
  cairo_show_text(cr, caption.c_str());
  // The translation is left in place: everything drawn after this is offset below the caption bar.
  cairo_translate(cr, 0, kCaptionHeight);
  SetGrey(cr, 0.92);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
}

// A filled rectangle with a border of the given width.
void Panel(cairo_t* cr, const PixelRect& r, double fill, double border, double borderWidth) {
  SetGrey(cr, fill);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
  SetGrey(cr, border);
  cairo_set_line_width(cr, borderWidth);
  Box(cr, r);
  cairo_stroke(cr);
  // The line width goes back to 1, which later strokes rely on.
  cairo_set_line_width(cr, 1);
}

void DrawButton(cairo_t* cr, const DialogItem& item) {
  // The default button's border is 2 wide and the others 1; a disabled button's text is mid grey.
  Panel(cr, item.rect, 0.85, 0.35, item.IsDefaultButton() ? 2 : 1);
  SetGrey(cr, item.enabled ? 0 : 0.5);
  CentredText(cr, item.text, item.rect);
}

void DrawEdit(cairo_t* cr, const DialogItem& item) {
  const PixelRect& r = item.rect;
  Panel(cr, r, 1, 0.4, 1);
  SetGrey(cr, 0);
  cairo_move_to(cr, r.left + 3, (r.top + r.bottom + kFontSize) / 2 - 1);
  cairo_show_text(cr, item.text.c_str());
}

// A static item: a black frame, or its text.
void DrawStatic(cairo_t* cr, const DialogItem& item) {
  SetGrey(cr, 0);
  if ((item.style & kStaticKindMask) == kBlackFrame) {
    Box(cr, item.rect);
    cairo_stroke(cr);
  } else {
    WrappedText(cr, item.text, item.rect);
  }
}

// An item as the system draws it, when no draw procedure of the plug-in did.
void DrawItem(cairo_t* cr, const DialogItem& item) {
  switch (item.itemClass) {
    case ItemClass::Button: DrawButton(cr, item); break;
    case ItemClass::Edit: DrawEdit(cr, item); break;
    default: DrawStatic(cr, item); break;
  }
}

}  // namespace

void RenderDialog(const ModalSession& session, const std::string& pngPath) {
  int width = session.bounds.right - session.bounds.left;
  int height = session.bounds.bottom - session.bounds.top;
  // For a 200 by 100 dialog the picture is 232 by 154: a 16-pixel margin all round plus the
  // 22-pixel caption.
  Surface surface(width + 2 * kMargin, height + kCaptionHeight + 2 * kMargin);
  cairo_t* cr = surface.context();
  SetGrey(cr, 0.55);
  cairo_paint(cr);
  cairo_translate(cr, kMargin, kMargin);
  DrawWindow(cr, session.caption, width, height);

  std::map<uint16_t, const Drawing*> lastDrawing;
  // Later drawings of one item overwrite earlier ones, so only the last recorded drawing per id is
  // kept.
  for (const Drawing& drawing : session.drawings) lastDrawing[drawing.itemId] = &drawing;
  // The caption used a bold, larger face; items return to the normal weight and size.
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kFontSize);
  cairo_set_line_width(cr, 1);
  for (const DialogItem& item : session.finalItems) {
    if (!item.shown) continue;
    auto drawn = lastDrawing.find(item.id);
    // Both are needed: a recorded drawing without a draw procedure is ignored, and a draw
    // procedure with nothing recorded falls back to the system look.
    if (item.draw != nullptr && drawn != lastDrawing.end()) {
      DrawRecorded(cr, *drawn->second, item.rect);
    } else {
      DrawItem(cr, item);
    }
  }
  surface.WritePng(pngPath);
}

}  // namespace minihost::render
