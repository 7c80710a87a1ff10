// An SVG drawing opened in the host: its text as it was read, and the shapes
// whose outlines became path art in the host's document.
#pragma once

#include <2geom/affine.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "minihost/core/document/document.h"
#include "minihost/io/file_text.h"
#include "minihost/svg/drawing_error.h"
#include "minihost/svg/paint.h"
#include "minihost/svg/shape_kind.h"
#include "minihost/svg/xml_text.h"

namespace minihost::svg {

struct SvgShape {
  size_t tagOffset = 0;  // where its start tag's '<' is in the text
  ShapeKind kind = ShapeKind::Path;
  std::string id;
  Geom::Affine toPage;      // its user space to the page, y up
  std::vector<Art*> paths;  // one per subpath, in order
  // Attributes from which an editor would draw the shape again, given up
  // when it turns (see read/regenerated_shapes.h).
  std::vector<std::string> regenerating;
  // Paint in user space that follows it when it turns, its segments on the
  // page before the turn (kept only then), and what does not follow: "mask",
  // "filter".
  std::vector<PaintReference> paints;
  std::vector<std::vector<PathSegment>> before;
  std::vector<std::string> unfollowed;

  // Whether the host has written into any of its paths.
  bool written() const;
};

// A run of a document's shapes, by index.
struct ShapeRange {
  size_t first = 0, end = 0;
  bool AnyWritten(const std::vector<SvgShape>& shapes) const;
};

// Where one of the file's references to its own entities stands in the text
// as read. It is written back as the file has it unless the host has written
// into a shape that came from it.
struct EntityUse {
  size_t begin = 0, end = 0;  // in the text as read, the entity expanded
  std::string reference;      // as the file has it: "&name;"
  ShapeRange shapes;
};

// A group with a path effect, which draws the paths in it again: it gives up
// `attributes` once the host writes into a shape in it.
struct EffectGroup {
  size_t tagOffset = 0;
  std::vector<std::string> attributes;
  ShapeRange shapes;
};

// Something selected that the filter does not turn, as the summary names it.
struct LeftAloneElement {
  enum class Kind { Text, Image, Clone } kind = Kind::Text;
  std::string name;  // its label (inkscape:label), else its id; empty for neither
  size_t tagOffset = 0;
};

// What a reader found in a drawing, in document order.
struct DrawingContents {
  io::FileText text;  // the file's, its entities expanded
  std::vector<SvgShape> shapes;
  std::vector<EntityUse> entityUses;
  std::vector<EffectGroup> effectGroups;
  // By their start tags: shapes that would have turned but draw nothing,
  // their transforms taking them to a point or a line.
  std::vector<size_t> collapsed;
  // The text, images and clones among what is selected, which do not turn.
  std::vector<LeftAloneElement> leftAlone;
  size_t rootTag = 0;
  // Every id the drawing gives an element, new ones must not be among them;
  // gathered only where a shape's paint follows it.
  std::unordered_set<std::string> ids;
};

class SvgDocument {
 public:
  SvgDocument(std::string name, DrawingContents contents);
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  const std::string& name() const { return name_; }
  // The text the shapes were read from: the file's, its entities expanded.
  std::string_view text() const { return contents_.text.view(); }
  std::vector<SvgShape>& shapes() { return contents_.shapes; }
  const std::vector<SvgShape>& shapes() const { return contents_.shapes; }
  const std::vector<EntityUse>& entityUses() const { return contents_.entityUses; }
  const std::vector<EffectGroup>& effectGroups() const { return contents_.effectGroups; }
  size_t rootTag() const { return contents_.rootTag; }
  const std::unordered_set<std::string>& ids() const { return contents_.ids; }

  // How messages name a shape: "path 'logo'", "rect at line 12".
  std::string LabelOf(const SvgShape& shape) const { return places_.ElementLabel(shape.tagOffset); }
  // The error as a person reads it, naming the file and the element.
  Error Named(const DrawingError& error) const { return error.Named(name_, places_); }
  // Shapes whose paths the host has written.
  std::vector<const SvgShape*> ChangedShapes() const;
  // Named: the shapes left as they are because they draw nothing.
  std::vector<std::string> CollapsedShapes() const;
  const std::vector<LeftAloneElement>& leftAlone() const { return contents_.leftAlone; }

 private:
  std::string name_;
  DrawingContents contents_;
  TextPlaces places_;
};

}  // namespace minihost::svg
