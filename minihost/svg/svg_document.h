// An SVG drawing opened in the host: its text as it was read, and the shapes
// whose outlines became path art in the host's document.
#pragma once

#include <2geom/affine.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "minihost/core/document/document.h"
#include "minihost/io/file_text.h"
#include "minihost/svg/read/entities.h"

namespace minihost::svg {

enum class ShapeKind { Path, Rect, Circle, Ellipse, Line, Polyline, Polygon };

struct SvgShape {
  size_t tagOffset = 0;  // where its start tag's '<' is in the file's text
  ShapeKind kind = ShapeKind::Path;
  std::string id;
  Geom::Affine toPage;      // its user space to the page, y up
  std::vector<Art*> paths;  // one per subpath, in order
  // Attributes from which an editor would draw the shape again, given up
  // when it turns (see regenerated_shapes.h).
  std::vector<std::string> regenerating;

  // Whether the host has written into any of its paths.
  bool written() const {
    for (const Art* path : paths) {
      if (path->written()) return true;
    }
    return false;
  }
};

class SvgDocument {
 public:
  const std::string& name() const { return name_; }
  // The text the shapes were read from: the file's, its entities expanded.
  std::string_view text() const { return text_.view(); }
  // Where the file's references to its entities stand in the text, and the
  // shapes in each (indices into shapes()). A reference is written back as
  // the file has it unless the host has written into a shape in it.
  struct EntityUse {
    Expansion expansion;
    size_t firstShape = 0, endShape = 0;
    bool Written(const std::vector<SvgShape>& shapes) const {
      for (size_t i = firstShape; i < endShape; ++i) {
        if (shapes[i].written()) return true;
      }
      return false;
    }
  };
  const std::vector<EntityUse>& entityUses() const { return entityUses_; }
  // Groups with a path effect, which draws the paths in them again: each
  // gives up `attributes` once the host writes into a shape in it. In
  // document order.
  struct EffectGroup {
    size_t tagOffset = 0;
    std::vector<std::string> attributes;
    size_t firstShape = 0, endShape = 0;  // the shapes in it
    bool Written(const std::vector<SvgShape>& shapes) const {
      for (size_t i = firstShape; i < endShape; ++i) {
        if (shapes[i].written()) return true;
      }
      return false;
    }
  };
  const std::vector<EffectGroup>& effectGroups() const { return effectGroups_; }
  std::vector<SvgShape>& shapes() { return shapes_; }
  const std::vector<SvgShape>& shapes() const { return shapes_; }
  double pageWidth() const { return pageWidth_; }
  double pageHeight() const { return pageHeight_; }

  // How messages name a shape: "path 'logo'", "rect at line 12".
  std::string LabelOf(const SvgShape& shape) const;
  // The same for an element of the kind `kind` ("g", "path") with its id and
  // its start tag at `offset` in the text.
  std::string Label(std::string_view kind, std::string_view id, size_t offset) const;
  // Shapes whose paths the host has written.
  std::vector<const SvgShape*> ChangedShapes() const;
  // Shapes that would have turned but draw nothing, their transforms taking
  // them to a point or a line: left as they are, and named here.
  const std::vector<std::string>& collapsedShapes() const { return collapsed_; }
  // The text, images and clones among what is selected, named: they do not turn.
  const std::vector<std::string>& leftAlone() const { return leftAlone_; }

 private:
  friend class SvgReader;  // the one that fills a document
  SvgDocument(std::string name, io::FileText text) : name_(std::move(name)), text_(std::move(text)) {}
  size_t LineOf(size_t offset) const;

  std::string name_;
  io::FileText text_;
  double pageWidth_ = 0;
  double pageHeight_ = 0;
  std::vector<SvgShape> shapes_;
  std::vector<std::string> collapsed_;
  std::vector<std::string> leftAlone_;
  std::vector<EntityUse> entityUses_;
  std::vector<EffectGroup> effectGroups_;
  mutable std::vector<size_t> lineStarts_;
  mutable std::once_flag linesCounted_;
};

// Rounds a page coordinate to the nearest Fixed, halves away from zero; false when out of range.
bool PageToFixed(double value, Fixed* fixed);

}  // namespace minihost::svg
