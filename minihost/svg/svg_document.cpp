#include "minihost/svg/svg_document.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "minihost/core/error.h"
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
  *fixed = static_cast<Fixed>(std::llround(scaled));
  return true;
}

std::unique_ptr<SvgDocument> SvgDocument::Read(const std::string& path, Document& document,
                                               const ReadOptions& options) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path + ": cannot open the file");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Error(path + ": cannot read the file");
  return ReadText(std::move(text), path, document, options);
}

std::unique_ptr<SvgDocument> SvgDocument::ReadText(std::string text, const std::string& name,
                                                   Document& document, const ReadOptions& options) {
  std::unique_ptr<SvgDocument> svg(new SvgDocument());
  svg->name_ = name;
  svg->original_ = std::move(text);
  const std::string& original = svg->original_;
  if (original.empty()) throw Error(name + ": not an SVG document (the file is empty)");
  if (original.size() >= 2 && ((original[0] == '\xFF' && original[1] == '\xFE') ||
                               (original[0] == '\xFE' && original[1] == '\xFF'))) {
    throw Error(name + ": UTF-16 text is not supported; save the drawing as UTF-8");
  }
  if (original.find('\0') != std::string::npos) throw Error(name + ": not an SVG document (binary data)");
  svg->buffer_.assign(original.begin(), original.end());
  pugi::xml_parse_result parsed = svg->xml_.load_buffer_inplace(
      svg->buffer_.data(), svg->buffer_.size(), pugi::parse_full, pugi::encoding_utf8);
  if (!parsed) {
    size_t offset = static_cast<size_t>(parsed.offset);
    size_t line = 1 + static_cast<size_t>(std::count(original.begin(), original.begin() + std::min(offset, original.size()), '\n'));
    throw Error(name + ": malformed XML at line " + std::to_string(line) + ": " + parsed.description());
  }
  pugi::xml_node root = svg->xml_.document_element();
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
  svg->Select(options);
  for (const SvgShape& shape : svg->shapes_) {
    std::vector<std::vector<PathSegment>> segments;
    for (const Art* path : shape.paths) segments.push_back(path->segments());
    svg->readSegments_.push_back(std::move(segments));
  }
  return svg;
}

std::string SvgDocument::Label(const pugi::xml_node& element) const {
  std::string kind = element.name();
  if (!svgPrefix_.empty() && kind.compare(0, svgPrefix_.size(), svgPrefix_) == 0) kind.erase(0, svgPrefix_.size());
  std::string id = element.attribute("id").value();
  if (!id.empty()) return kind + " '" + id + "'";
  size_t offset = static_cast<size_t>(element.offset_debug());
  size_t line = 1 + static_cast<size_t>(std::count(original_.begin(), original_.begin() + std::min(offset, original_.size()), '\n'));
  return kind + " at line " + std::to_string(line);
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

    static const std::set<std::string_view> kDrawn = {"g",      "a",    "switch", "svg",      "path",   "rect",
                                                      "circle", "ellipse", "line", "polyline", "polygon"};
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
      group.name = Label(child);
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
      text.name = Label(child);
      if (childHidden) text.Hide();
    } else if (name == "image") {
      Art& image = document.AddGroup(&into, ArtType::PlacedImage);
      image.name = Label(child);
      if (childHidden) image.Hide();
    }
    // Everything else (definitions, references, metadata) draws nothing by itself.
  }
}

void SvgDocument::AddShape(const pugi::xml_node& element, ShapeKind kind, Art& into, const Geom::Affine& toPage,
                           bool hidden, Document& document) {
  std::string label = Label(element);
  Viewport viewport{pageWidth_, pageHeight_};
  PathGeometry geometry;
  switch (kind) {
    case ShapeKind::Path: {
      std::optional<std::string_view> data = Attribute(element, "d");
      if (data) geometry = ParsePathData(data->data(), name_ + ": " + label);
      break;
    }
    case ShapeKind::Rect: geometry = RectGeometry(element, viewport); break;
    case ShapeKind::Circle: geometry = CircleGeometry(element, viewport); break;
    case ShapeKind::Ellipse: geometry = EllipseGeometry(element, viewport); break;
    case ShapeKind::Line: geometry = LineGeometry(element, viewport); break;
    case ShapeKind::Polyline: geometry = PolyGeometry(element, false); break;
    case ShapeKind::Polygon: geometry = PolyGeometry(element, true); break;
  }
  if (geometry.empty()) return;
  double determinant = toPage.det();
  if (!(determinant != 0) || !std::isfinite(determinant)) {
    throw Error(name_ + ": " + label + ": its transform cannot be inverted, so it could not be written back");
  }

  SvgShape shape;
  shape.node = element;
  shape.kind = kind;
  shape.id = element.attribute("id").value();
  shape.label = label;
  shape.toPage = toPage;
  shape.hidden = hidden;
  Art* parent = &into;
  if (geometry.size() > 1) {
    parent = &document.AddGroup(&into, ArtType::CompoundPath);
    parent->name = label;
  }
  for (const Subpath& subpath : geometry) {
    if (subpath.nodes.size() > kMaxPathSegments) {
      throw Error(name_ + ": " + label + " has a path of " + std::to_string(subpath.nodes.size()) +
                  " segments, more than the host's limit of 32767 (NESS)");
    }
    std::vector<PathSegment> segments;
    segments.reserve(subpath.nodes.size());
    for (const CubicNode& node : subpath.nodes) {
      PathSegment segment{};
      const Geom::Point* points[3] = {&node.anchor, &node.in, &node.out};
      FixedPoint* targets[3] = {&segment.anchor, &segment.inTangent, &segment.outTangent};
      for (int i = 0; i < 3; ++i) {
        Geom::Point page = *points[i] * toPage;
        if (!PageToFixed(page[0], &targets[i]->h) || !PageToFixed(page[1], &targets[i]->v)) {
          double outside = std::fabs(page[0]) > std::fabs(page[1]) ? page[0] : page[1];
          char value[32];
          // Enough digits to tell a value just past the range from its edge.
          std::snprintf(value, sizeof(value), "%.11g", outside);
          throw Error(name_ + ": " + label + ": coordinate " + value +
                      " is outside the page range \xC2\xB1" "32767.99998");
        }
      }
      segments.push_back(segment);
    }
    Art& path = document.AddPath(std::move(segments), subpath.closed, parent);
    path.name = label;
    path.sourceIndex = shapes_.size();
    shape.paths.push_back(&path);
  }
  if (IsLocked(element)) {
    for (Art* path : shape.paths) path->Lock();
  }
  shapes_.push_back(std::move(shape));
}

void SvgDocument::Select(const ReadOptions& options) {
  if (options.selectIds.empty()) {
    for (SvgShape& shape : shapes_) {
      for (Art* path : shape.paths) path->Select();
    }
    return;
  }
  for (const std::string& id : options.selectIds) {
    pugi::xml_node element = xml_.find_node([&](const pugi::xml_node& node) {
      return node.type() == pugi::node_element && id == node.attribute("id").value();
    });
    if (!element) throw Error(name_ + ": no element has the id '" + id + "'");
    // The element's own shapes, or every shape inside it.
    for (SvgShape& shape : shapes_) {
      for (pugi::xml_node at = shape.node; at; at = at.parent()) {
        if (at == element) {
          for (Art* path : shape.paths) path->Select();
          break;
        }
      }
    }
  }
}

std::vector<const SvgShape*> SvgDocument::ChangedShapes() const {
  std::vector<const SvgShape*> changed;
  for (size_t i = 0; i < shapes_.size(); ++i) {
    for (size_t p = 0; p < shapes_[i].paths.size(); ++p) {
      const std::vector<PathSegment>& now = shapes_[i].paths[p]->segments();
      const std::vector<PathSegment>& then = readSegments_[i][p];
      if (now.size() != then.size() || std::memcmp(now.data(), then.data(), now.size() * sizeof(PathSegment)) != 0) {
        changed.push_back(&shapes_[i]);
        break;
      }
    }
  }
  return changed;
}

}  // namespace minihost::svg
