#include "minihost/svg/svg_document.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <unordered_set>

#include "minihost/core/error.h"
#include "minihost/svg/parallel_for.h"
#include "minihost/svg/path_geometry.h"
#include "minihost/svg/shape_geometry.h"
#include "minihost/svg/svg_attributes.h"

namespace minihost::svg {

namespace {

constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";
// Deeper nesting than any drawing needs; beyond it the file is refused.
constexpr int kMaxDepth = 256;

bool IsHidden(const pugi::xml_node& element) {
  std::optional<std::string> display = StyleProperty(element, "display");
  std::optional<std::string> visibility = StyleProperty(element, "visibility");
  return (display && *display == "none") ||
         (visibility && (*visibility == "hidden" || *visibility == "collapse"));
}

bool IsLocked(const pugi::xml_node& element) {
  std::optional<std::string_view> insensitive = Attribute(element, "sodipodi:insensitive");
  return insensitive && (*insensitive == "true" || *insensitive == "1");
}

// The viewBox's four numbers, when it has them and a positive size.
std::optional<std::array<double, 4>> ViewBox(const pugi::xml_node& svg) {
  std::vector<double> numbers = ParseNumberList(Attribute(svg, "viewBox").value_or(""));
  if (numbers.size() != 4 || !(numbers[2] > 0) || !(numbers[3] > 0)) return std::nullopt;
  return std::array<double, 4>{numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace

bool PageToFixed(double value, Fixed* fixed) {
  double scaled = value * 65536.0;
  if (!(scaled > -2147483648.5 && scaled < 2147483647.5)) return false;
  // Halves away from zero; the fraction is exact to take. Without branches:
  // with real coordinates the rounding direction is a coin toss.
  auto whole = static_cast<int64_t>(scaled);
  double rest = scaled - static_cast<double>(whole);
  whole += static_cast<int64_t>(rest >= 0.5) - static_cast<int64_t>(rest <= -0.5);
  *fixed = static_cast<Fixed>(whole);
  return true;
}

std::unique_ptr<SvgDocument> SvgDocument::Read(const std::string& path, Document& document,
                                               const ReadOptions& options) {
  return ReadFileText(FileText::Read(path), path, document, options);
}

std::unique_ptr<SvgDocument> SvgDocument::ReadText(std::string_view text, const std::string& name,
                                                   Document& document, const ReadOptions& options) {
  return ReadFileText(FileText(text), name, document, options);
}

std::unique_ptr<SvgDocument> SvgDocument::ReadFileText(FileText text, const std::string& name, Document& document,
                                                       const ReadOptions& options) {
  std::unique_ptr<SvgDocument> svg(new SvgDocument());
  svg->name_ = name;
  svg->original_ = std::move(text);
  std::string_view original = svg->original_.view();
  if (original.empty()) throw Error(name + ": not an SVG document (the file is empty)");
  if (original.size() >= 2 && ((original[0] == '\xFF' && original[1] == '\xFE') ||
                               (original[0] == '\xFE' && original[1] == '\xFF'))) {
    throw Error(name + ": UTF-16 text is not supported; save the drawing as UTF-8");
  }
  // The tree lives only while the file is read; writing works on the text itself.
  bool holdsZero = false;
  std::unique_ptr<char[]> buffer = svg->original_.Copy(&holdsZero);
  if (holdsZero) throw Error(name + ": not an SVG document (binary data)");
  pugi::xml_document xml;
  pugi::xml_parse_result parsed =
      xml.load_buffer_inplace(buffer.get(), original.size(), pugi::parse_full, pugi::encoding_utf8);
  if (!parsed) {
    size_t offset = static_cast<size_t>(parsed.offset);
    size_t line = 1 + static_cast<size_t>(std::count(original.begin(), original.begin() + std::min(offset, original.size()), '\n'));
    throw Error(name + ": malformed XML at line " + std::to_string(line) + ": " + parsed.description());
  }
  pugi::xml_node root = xml.document_element();
  std::string rootName = root ? root.name() : "";
  size_t colon = rootName.find(':');
  std::string local = colon == std::string::npos ? rootName : rootName.substr(colon + 1);
  if (local != "svg") {
    throw Error(name + ": not an SVG document (the root element is <" + rootName + ">)");
  }
  svg->svgPrefix_ = colon == std::string::npos ? "" : rootName.substr(0, colon + 1);

  std::optional<std::array<double, 4>> viewBox = ViewBox(root);
  if (viewBox) {
    svg->pageWidth_ = (*viewBox)[2];
    svg->pageHeight_ = (*viewBox)[3];
  } else {
    svg->pageWidth_ = ParseLength(Attribute(root, "width").value_or(""), 0).value_or(0);
    svg->pageHeight_ = ParseLength(Attribute(root, "height").value_or(""), 0).value_or(0);
  }
  // SVG's y grows downwards; the page's grows upwards from the bottom of the view box.
  Geom::Affine toPage(1, 0, 0, -1, 0, svg->pageHeight_);
  if (std::optional<std::string_view> transform = Attribute(root, "transform")) {
    std::optional<Geom::Affine> local = ParseTransform(*transform);
    if (!local) throw Error(name + ": " + svg->Label(root) + ": malformed transform");
    toPage = *local * toPage;
  }
  svg->Walk(root, document.root(), toPage, IsHidden(root), 0, document);
  // What the shapes need of the tree is taken on every core; then the tree and
  // its copy of the text go, before the paths' data becomes segments.
  ParallelFor(svg->pending_.size(), [&](size_t i) { svg->TakeFromTree(svg->pending_[i], buffer.get()); });
  std::string selectionError = svg->Choose(xml, options);
  xml.reset();
  buffer.reset();
  svg->PlaceShapes(document);
  if (!selectionError.empty()) throw Error(selectionError);
  return svg;
}

std::string SvgDocument::Label(const pugi::xml_node& element) const {
  std::string kind = element.name();
  if (!svgPrefix_.empty() && kind.compare(0, svgPrefix_.size(), svgPrefix_) == 0) kind.erase(0, svgPrefix_.size());
  std::string id = element.attribute("id").value();
  if (!id.empty()) return kind + " '" + id + "'";
  return kind + " at line " + std::to_string(LineOf(static_cast<size_t>(element.offset_debug())));
}

void SvgDocument::Walk(const pugi::xml_node& parent, Art& into, const Geom::Affine& parentToPage, bool hidden,
                       int depth, Document& document) {
  if (depth > kMaxDepth) {
    throw Error(name_ + ": " + Label(parent) + ": elements are nested more than " + std::to_string(kMaxDepth) +
                " levels deep");
  }
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const char* fullName = child.name();
    if (std::strncmp(fullName, svgPrefix_.c_str(), svgPrefix_.size()) != 0) continue;
    std::string_view name(fullName + svgPrefix_.size());
    // An element that redeclares the default namespace as something else is not SVG.
    if (std::optional<std::string_view> ns = Attribute(child, "xmlns"); ns && *ns != kSvgNamespace) continue;

    static const std::set<std::string_view> kDrawn = {"g",      "a",       "switch", "svg",      "path",   "rect",
                                                      "circle", "ellipse", "line",   "polyline", "polygon"};
    Geom::Affine toPage = parentToPage;
    if (std::optional<std::string_view> transform = Attribute(child, "transform")) {
      std::optional<Geom::Affine> local = ParseTransform(*transform);
      if (!local) {
        // Drawing the paths without it, or leaving them out, would turn what the user does not see.
        if (kDrawn.count(name) != 0) throw Error(name_ + ": " + Label(child) + ": malformed transform");
        continue;
      }
      toPage = *local * parentToPage;
    }
    bool childHidden = hidden || IsHidden(child);

    if (name == "g" || name == "a" || name == "switch" || name == "svg") {
      if (name == "svg") {
        double x = ParseLength(Attribute(child, "x").value_or("0"), pageWidth_).value_or(0);
        double y = ParseLength(Attribute(child, "y").value_or("0"), pageHeight_).value_or(0);
        Geom::Affine viewport(1, 0, 0, 1, x, y);
        if (std::optional<std::array<double, 4>> box = ViewBox(child)) {
          double width = ParseLength(Attribute(child, "width").value_or("100%"), pageWidth_).value_or(0);
          double height = ParseLength(Attribute(child, "height").value_or("100%"), pageHeight_).value_or(0);
          if (width > 0 && height > 0) {
            double scale = std::min(width / (*box)[2], height / (*box)[3]);
            viewport = Geom::Affine(scale, 0, 0, scale, x - (*box)[0] * scale, y - (*box)[1] * scale);
          }
        }
        toPage = viewport * toPage;
      }
      Art& group = document.AddGroup(&into);
      if (childHidden) group.Hide();
      if (IsLocked(child)) group.Lock();
      Walk(child, group, toPage, childHidden, depth + 1, document);
    } else if (name == "path") {
      AddShape(child, ShapeKind::Path, into, toPage, childHidden, document);
    } else if (name == "rect") {
      AddShape(child, ShapeKind::Rect, into, toPage, childHidden, document);
    } else if (name == "circle") {
      AddShape(child, ShapeKind::Circle, into, toPage, childHidden, document);
    } else if (name == "ellipse") {
      AddShape(child, ShapeKind::Ellipse, into, toPage, childHidden, document);
    } else if (name == "line") {
      AddShape(child, ShapeKind::Line, into, toPage, childHidden, document);
    } else if (name == "polyline") {
      AddShape(child, ShapeKind::Polyline, into, toPage, childHidden, document);
    } else if (name == "polygon") {
      AddShape(child, ShapeKind::Polygon, into, toPage, childHidden, document);
    } else if (name == "text") {
      Art& text = document.AddGroup(&into, ArtType::Text);
      if (childHidden) text.Hide();
    } else if (name == "image") {
      Art& image = document.AddGroup(&into, ArtType::PlacedImage);
      if (childHidden) image.Hide();
    }
    // Everything else (definitions, references, metadata) draws nothing by itself.
  }
}

void SvgDocument::AddShape(const pugi::xml_node& element, ShapeKind kind, Art& into, const Geom::Affine& toPage,
                           bool hidden, Document&) {
  // Only a place in the tree now; the geometry is read for all shapes at once.
  Art& place = into.AddChild(ArtType::Path);
  PendingShape pending;
  pending.shape.kind = kind;
  pending.shape.toPage = toPage;
  pending.shape.hidden = hidden;
  pending.element = element;
  pending.place = &place;
  pending_.push_back(std::move(pending));
}

void SvgDocument::TakeFromTree(PendingShape& pending, const char* treeText) const {
  const pugi::xml_node& element = pending.element;
  pending.shape.tagOffset = static_cast<size_t>(element.offset_debug()) - 1;
  pending.shape.id = element.attribute("id").value();
  pending.shape.style = ResolveStyle(element);
  pending.locked = IsLocked(element);
  Viewport viewport{pageWidth_, pageHeight_};
  switch (pending.shape.kind) {
    case ShapeKind::Path: {
      pugi::xml_attribute data = element.attribute("d");
      if (!data) break;
      pending.hasPathData = true;
      // Parsed in place, a value starts where it stood in the text, right after
      // its quote, and the text's own value runs to the closing one. Character
      // references are left to the parser's decoding.
      std::string_view text = original_.view();
      const char* value = data.value();
      if (value >= treeText && value < treeText + text.size()) {
        auto begin = static_cast<size_t>(value - treeText);
        char quote = begin > 0 ? text[begin - 1] : '\0';
        size_t end = quote == '"' || quote == '\'' ? text.find(quote, begin) : std::string_view::npos;
        if (end != std::string_view::npos && text.substr(begin, end - begin).find('&') == std::string_view::npos) {
          pending.pathDataBegin = begin;
          pending.pathDataLength = end - begin;
          break;
        }
      }
      pending.pathDataDecoded = true;
      pending.decodedPathData = value;
      break;
    }
    case ShapeKind::Rect: pending.geometry = RectGeometry(element, viewport); break;
    case ShapeKind::Circle: pending.geometry = CircleGeometry(element, viewport); break;
    case ShapeKind::Ellipse: pending.geometry = EllipseGeometry(element, viewport); break;
    case ShapeKind::Line: pending.geometry = LineGeometry(element, viewport); break;
    case ShapeKind::Polyline: pending.geometry = PolyGeometry(element, false); break;
    case ShapeKind::Polygon: pending.geometry = PolyGeometry(element, true); break;
  }
}

// Reads one shape's geometry onto the page; any thread may run it.
void SvgDocument::ReadGeometry(PendingShape& pending) const {
  PathGeometry geometry = std::move(pending.geometry);
  if (pending.hasPathData) {
    std::string_view data = pending.pathDataDecoded
                                ? std::string_view(pending.decodedPathData)
                                : original_.view().substr(pending.pathDataBegin, pending.pathDataLength);
    try {
      geometry = ParsePathData(data, [&]() { return LabelOf(pending.shape); });
    } catch (const Error& error) {
      pending.error = error.what();
      return;
    }
  }
  if (geometry.empty()) return;
  double determinant = pending.shape.toPage.det();
  if (!(determinant != 0) || !std::isfinite(determinant)) {
    pending.error = LabelOf(pending.shape) + ": its transform cannot be inverted, so it could not be written back";
    return;
  }
  for (const Subpath& subpath : geometry) {
    if (subpath.nodes.size() > kMaxPathSegments) {
      pending.error = LabelOf(pending.shape) + " has a path of " + std::to_string(subpath.nodes.size()) +
                    " segments, more than the host's limit of 32767 (NESS)";
      return;
    }
    std::vector<PathSegment> segments;
    segments.reserve(subpath.nodes.size());
    for (const CubicNode& node : subpath.nodes) {
      PathSegment segment{};
      const Geom::Point* points[3] = {&node.anchor, &node.in, &node.out};
      FixedPoint* targets[3] = {&segment.anchor, &segment.inTangent, &segment.outTangent};
      for (int i = 0; i < 3; ++i) {
        Geom::Point page = *points[i] * pending.shape.toPage;
        if (!PageToFixed(page[0], &targets[i]->h) || !PageToFixed(page[1], &targets[i]->v)) {
          double outside = std::fabs(page[0]) > std::fabs(page[1]) ? page[0] : page[1];
          char value[32];
          // Enough digits to tell a value just past the range from its edge.
          std::snprintf(value, sizeof(value), "%.11g", outside);
          pending.error = LabelOf(pending.shape) + ": coordinate " + value + " is outside the page range \xC2\xB1" "32767.99998";
          return;
        }
      }
      segments.push_back(segment);
    }
    pending.subpaths.push_back(std::move(segments));
    pending.closed.push_back(subpath.closed);
  }
}

// Reads every shape's geometry, the cores sharing the work, and puts the
// paths in their places in document order.
void SvgDocument::PlaceShapes(Document& document) {
  ParallelFor(pending_.size(), [&](size_t i) { ReadGeometry(pending_[i]); });
  for (PendingShape& pending : pending_) {
    if (!pending.error.empty()) throw Error(name_ + ": " + pending.error);
  }
  std::unordered_set<const Art*> empty;
  for (PendingShape& pending : pending_) {
    if (pending.subpaths.empty()) {
      // It draws nothing: no art.
      empty.insert(pending.place);
      continue;
    }
    SvgShape shape = std::move(pending.shape);
    Art* parent = pending.place;
    if (pending.subpaths.size() > 1) {
      pending.place->Reset(ArtType::CompoundPath);
    }
    for (size_t p = 0; p < pending.subpaths.size(); ++p) {
      Art& path = pending.subpaths.size() > 1 ? document.AddPath({}, false, parent) : *pending.place;
      path.segments() = std::move(pending.subpaths[p]);
      path.SetClosed(pending.closed[p]);
      path.sourceIndex = shapes_.size();
      if (pending.locked) path.Lock();
      if (pending.chosen) path.Select();
      shape.paths.push_back(&path);
    }
    shapes_.push_back(std::move(shape));
  }
  // Taken out of their groups in one pass each, however many there are.
  std::unordered_set<Art*> parents;
  for (const Art* place : empty) parents.insert(place->parent());
  for (Art* parent : parents) parent->RemoveChildren(empty);
  pending_.clear();
  pending_.shrink_to_fit();
}

std::string SvgDocument::LabelOf(const SvgShape& shape) const {
  std::string kind;
  switch (shape.kind) {
    case ShapeKind::Path: kind = "path"; break;
    case ShapeKind::Rect: kind = "rect"; break;
    case ShapeKind::Circle: kind = "circle"; break;
    case ShapeKind::Ellipse: kind = "ellipse"; break;
    case ShapeKind::Line: kind = "line"; break;
    case ShapeKind::Polyline: kind = "polyline"; break;
    case ShapeKind::Polygon: kind = "polygon"; break;
  }
  if (!shape.id.empty()) return kind + " '" + shape.id + "'";
  return kind + " at line " + std::to_string(LineOf(shape.tagOffset));
}

size_t SvgDocument::LineOf(size_t offset) const {
  // Counted once, when a message first needs a line; threads may ask together.
  std::call_once(linesCounted_, [this]() {
    lineStarts_.push_back(0);
    std::string_view text = original_.view();
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') lineStarts_.push_back(i + 1);
    }
  });
  return static_cast<size_t>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin());
}

std::string SvgDocument::Choose(const pugi::xml_document& xml, const ReadOptions& options) {
  if (options.selectIds.empty()) {
    for (PendingShape& shape : pending_) shape.chosen = true;
    return "";
  }
  // One walk over the document finds every id; then each shape looks for a
  // chosen element among itself and its ancestors.
  std::unordered_set<std::string_view> wanted(options.selectIds.begin(), options.selectIds.end());
  std::unordered_set<const void*> chosen;
  std::unordered_set<std::string_view> found;
  for (pugi::xml_node node = xml.first_child(); node;) {
    if (node.type() == pugi::node_element) {
      std::string_view id = node.attribute("id").value();
      if (!id.empty() && wanted.count(id) != 0) {
        chosen.insert(node.internal_object());
        found.insert(id);
      }
    }
    if (node.first_child()) {
      node = node.first_child();
    } else {
      while (node && !node.next_sibling()) node = node.parent();
      if (node) node = node.next_sibling();
    }
  }
  for (const std::string& id : options.selectIds) {
    if (found.count(id) == 0) return name_ + ": no element has the id '" + id + "'";
  }
  for (PendingShape& shape : pending_) {
    for (pugi::xml_node at = shape.element; at; at = at.parent()) {
      if (chosen.count(at.internal_object()) != 0) {
        shape.chosen = true;
        break;
      }
    }
  }
  return "";
}

std::vector<const SvgShape*> SvgDocument::ChangedShapes() const {
  std::vector<const SvgShape*> changed;
  for (const SvgShape& shape : shapes_) {
    if (shape.written()) changed.push_back(&shape);
  }
  return changed;
}

}  // namespace minihost::svg
