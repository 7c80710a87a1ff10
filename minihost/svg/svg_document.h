// An SVG drawing opened in the host: every drawable shape becomes path art in
// the host's document, and the file can be written back with only the shapes
// that changed rewritten, every other byte as it was.
#pragma once

#include <2geom/affine.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "minihost/core/document.h"
#include "minihost/svg/file_text.h"
#include "minihost/svg/path_geometry.h"
#include "minihost/svg/svg_style.h"

namespace minihost::svg {

enum class ShapeKind { Path, Rect, Circle, Ellipse, Line, Polyline, Polygon };

struct SvgShape {
  size_t tagOffset = 0;  // where its start tag's '<' is in the file's text
  ShapeKind kind = ShapeKind::Path;
  std::string id;
  Geom::Affine toPage;     // its user space to the page, y up
  std::vector<Art*> paths;  // one per subpath, in order
  bool hidden = false;
  ShapeStyle style;

  // Whether the host has written into any of its paths.
  bool written() const {
    for (const Art* path : paths) {
      if (path->written()) return true;
    }
    return false;
  }
};

struct ReadOptions {
  // Elements whose shapes are selected: all visible shapes when empty.
  std::vector<std::string> selectIds;
};

class SvgDocument {
 public:
  // Reads the file into `document`. Throws Error naming the file (and the
  // element) when it is no SVG, malformed, or holds what the host cannot.
  static std::unique_ptr<SvgDocument> Read(const std::string& path, Document& document,
                                           const ReadOptions& options = {});
  static std::unique_ptr<SvgDocument> ReadText(std::string_view text, const std::string& name,
                                               Document& document, const ReadOptions& options = {});

  const std::string& name() const { return name_; }
  std::string_view text() const { return original_.view(); }
  std::vector<SvgShape>& shapes() { return shapes_; }
  const std::vector<SvgShape>& shapes() const { return shapes_; }
  double pageWidth() const { return pageWidth_; }
  double pageHeight() const { return pageHeight_; }

  // The file's text with the shapes whose paths the host has written rewritten
  // from their art, handed to `sink` piece by piece in order. Throws Error when
  // a shape's coordinates cannot be written so that they read back exactly.
  void WriteWithChanges(const std::function<void(std::string_view)>& sink) const;
  std::string TextWithChanges() const;
  // How messages name a shape: "path 'logo'", "rect at line 12".
  std::string LabelOf(const SvgShape& shape) const;
  // Shapes whose paths the host has written.
  std::vector<const SvgShape*> ChangedShapes() const;

 private:
  SvgDocument() = default;
  static std::unique_ptr<SvgDocument> ReadFileText(FileText text, const std::string& name, Document& document,
                                                   const ReadOptions& options);
  void Walk(const pugi::xml_node& parent, Art& into, const Geom::Affine& toPage, bool hidden, int depth,
            Document& document);
  void AddShape(const pugi::xml_node& element, ShapeKind kind, Art& into, const Geom::Affine& toPage,
                bool hidden, Document& document);
  std::string Label(const pugi::xml_node& element) const;
  size_t LineOf(size_t offset) const;

  // A shape whose place in the document is known and whose geometry is read later.
  struct PendingShape {
    SvgShape shape;          // all but its paths, which come last
    pugi::xml_node element;  // while the tree lives
    Art* place = nullptr;
    // Taken from the tree before it goes.
    bool locked = false;
    bool chosen = false;
    bool hasPathData = false;
    size_t pathDataBegin = 0;  // a path's data in the file's text...
    size_t pathDataLength = 0;
    bool pathDataDecoded = false;
    std::string decodedPathData;  // ...or as the XML parser decoded its character references
    PathGeometry geometry;        // a basic shape's
    // Read on every core once the tree is gone.
    std::vector<std::vector<PathSegment>> subpaths;
    std::vector<bool> closed;
    std::string error;
  };
  void TakeFromTree(PendingShape& pending, const char* treeText) const;
  void ReadGeometry(PendingShape& pending) const;
  void PlaceShapes(Document& document);
  std::vector<PendingShape> pending_;
  mutable std::vector<size_t> lineStarts_;
  mutable std::once_flag linesCounted_;
  // Marks the pending shapes the options select; returns the error for an id no element has.
  std::string Choose(const pugi::xml_document& xml, const ReadOptions& options);

  std::string name_;
  FileText original_;
  std::string svgPrefix_;
  double pageWidth_ = 0;
  double pageHeight_ = 0;
  std::vector<SvgShape> shapes_;
};

// Rounds a page coordinate to the nearest Fixed, halves away from zero; false when out of range.
bool PageToFixed(double value, Fixed* fixed);

}  // namespace minihost::svg
