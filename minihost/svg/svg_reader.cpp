#include "minihost/svg/svg_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_set>

#include <pugixml.hpp>

#include "minihost/core/error.h"
#include "minihost/io/parallel_for.h"
#include "minihost/svg/element_kinds.h"
#include "minihost/svg/element_properties.h"
#include "minihost/svg/path_geometry.h"
#include "minihost/svg/svg_values.h"

namespace minihost::svg {

namespace {

constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";
// Deeper nesting than any drawing needs; beyond it the file is refused.
constexpr int kMaxDepth = 256;
// The parent of art that goes straight into the document.
constexpr size_t kTopLevel = std::numeric_limits<size_t>::max();

// The viewBox's four numbers, when it has them and a positive size.
std::optional<std::array<double, 4>> ViewBox(const pugi::xml_node& svg) {
  std::vector<double> numbers = ParseNumberList(Attribute(svg, "viewBox").value_or(""));
  if (numbers.size() != 4 || !(numbers[2] > 0) || !(numbers[3] > 0)) return std::nullopt;
  return std::array<double, 4>{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// An art that the walk found, made once every shape's outline is read, so
// that a shape that draws nothing makes none. Entries are in document order.
struct ArtToMake {
  ArtType type;   // a group, text or image; Path for a shape
  size_t parent;  // the entry of the group that holds it, or kTopLevel
  bool hidden = false;
  bool locked = false;
  size_t shape = 0;  // for a shape: its entry among the shapes to read
};

// A shape whose place in the document is known and whose outline is read later.
struct ShapeToRead {
  SvgShape shape;  // all but its paths, which come last
  const ElementKind* kind = nullptr;
  pugi::xml_node element;  // while the tree lives
  // Taken from the tree before it goes.
  bool locked = false;
  bool chosen = false;
  bool hasPathData = false;
  size_t pathDataBegin = 0;  // a path's data in the file's text...
  size_t pathDataLength = 0;
  bool pathDataDecoded = false;
  std::string decodedPathData;  // ...or as the XML parser decoded its character references
  PathGeometry outline;         // a basic shape's
  // Read on every core once the tree is gone.
  std::vector<std::vector<PathSegment>> subpaths;
  std::vector<bool> closed;
};

}  // namespace

// Reads in three steps: the walk over the XML tree finds the art and what
// each shape needs from the tree; once the tree is gone, every core reads the
// shapes' outlines onto the page; then the art is made, in document order.
class SvgReader {
 public:
  SvgReader(io::FileText text, const std::string& name, Document& document, const ReadOptions& options)
      : svg_(new SvgDocument(name, std::move(text))), document_(document), options_(options) {}

  std::unique_ptr<SvgDocument> Read();

 private:
  const std::string& name() const { return svg_->name(); }
  [[noreturn]] void Refuse(const std::string& what) const { throw Error(name() + ": " + what); }
  std::string Label(const pugi::xml_node& element) const;

  void CheckText() const;
  void ReadPage(const pugi::xml_node& root);
  void Walk(const pugi::xml_node& parent, size_t parentArt, const Geom::Affine& toPage, bool hidden, int depth);
  Geom::Affine ViewportTransform(const pugi::xml_node& svg) const;
  size_t AddArt(ArtToMake art);
  void TakeFromTree(ShapeToRead& read, const char* treeText) const;
  std::optional<std::string> Choose(const pugi::xml_document& xml);
  void ReadOutline(ShapeToRead& read) const;
  std::vector<PathSegment> OnThePage(const ShapeToRead& read, const Subpath& subpath) const;
  void MakeArt();
  void MakeShape(ShapeToRead& read, Art& parent);

  std::unique_ptr<SvgDocument> svg_;
  Document& document_;
  const ReadOptions& options_;
  std::string svgPrefix_;  // "svg:" when the root element is <svg:svg>
  Geom::Affine pageTransform_;
  std::vector<ArtToMake> arts_;
  std::vector<ShapeToRead> shapes_;
};

std::unique_ptr<SvgDocument> SvgReader::Read() {
  CheckText();
  // The tree lives only while the file is read; writing works on the text itself.
  bool holdsZero = false;
  std::unique_ptr<char[]> buffer = svg_->text_.Copy(&holdsZero);
  std::string_view text = svg_->text();
  if (holdsZero) Refuse("not an SVG document (binary data)");
  pugi::xml_document xml;
  pugi::xml_parse_result parsed = xml.load_buffer_inplace(buffer.get(), text.size(), pugi::parse_full, pugi::encoding_utf8);
  if (!parsed) {
    size_t offset = std::min(static_cast<size_t>(parsed.offset), text.size());
    size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(offset), '\n'));
    Refuse("malformed XML at line " + std::to_string(line) + ": " + parsed.description());
  }
  pugi::xml_node root = xml.document_element();
  ReadPage(root);
  Walk(root, kTopLevel, pageTransform_, IsHidden(root), 0);
  // What the shapes need of the tree is taken on every core; then the tree and
  // its copy of the text go, before the paths' data becomes segments.
  io::ParallelFor(shapes_.size(), [&](size_t i) { TakeFromTree(shapes_[i], buffer.get()); });
  std::optional<std::string> missingId = Choose(xml);
  xml.reset();
  buffer.reset();
  io::ParallelFor(shapes_.size(), [&](size_t i) { ReadOutline(shapes_[i]); });
  if (missingId) Refuse("no element has the id '" + *missingId + "'");
  MakeArt();
  return std::move(svg_);
}

void SvgReader::CheckText() const {
  std::string_view text = svg_->text();
  if (text.empty()) Refuse("not an SVG document (the file is empty)");
  if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'))) {
    Refuse("UTF-16 text is not supported; save the drawing as UTF-8");
  }
}

std::string SvgReader::Label(const pugi::xml_node& element) const {
  std::string_view kind = element.name();
  if (!svgPrefix_.empty() && kind.substr(0, svgPrefix_.size()) == svgPrefix_) kind.remove_prefix(svgPrefix_.size());
  return svg_->Label(kind, element.attribute("id").value(), static_cast<size_t>(element.offset_debug()));
}

// The root element, the page's size and the transform from the root's user space to the page.
void SvgReader::ReadPage(const pugi::xml_node& root) {
  std::string rootName = root ? root.name() : "";
  size_t colon = rootName.find(':');
  std::string local = colon == std::string::npos ? rootName : rootName.substr(colon + 1);
  if (local != "svg") Refuse("not an SVG document (the root element is <" + rootName + ">)");
  svgPrefix_ = colon == std::string::npos ? "" : rootName.substr(0, colon + 1);

  if (std::optional<std::array<double, 4>> viewBox = ViewBox(root)) {
    svg_->pageWidth_ = (*viewBox)[2];
    svg_->pageHeight_ = (*viewBox)[3];
  } else {
    svg_->pageWidth_ = ParseLength(Attribute(root, "width").value_or(""), 0).value_or(0);
    svg_->pageHeight_ = ParseLength(Attribute(root, "height").value_or(""), 0).value_or(0);
  }
  // SVG's y grows downwards; the page's grows upwards from the bottom of the view box.
  pageTransform_ = Geom::Affine(1, 0, 0, -1, 0, svg_->pageHeight_);
  if (std::optional<std::string_view> transform = Attribute(root, "transform")) {
    std::optional<Geom::Affine> own = ParseTransform(*transform);
    if (!own) Refuse(Label(root) + ": malformed transform");
    pageTransform_ = *own * pageTransform_;
  }
}

void SvgReader::Walk(const pugi::xml_node& parent, size_t parentArt, const Geom::Affine& parentToPage, bool hidden,
                     int depth) {
  if (depth > kMaxDepth) {
    Refuse(Label(parent) + ": elements are nested more than " + std::to_string(kMaxDepth) + " levels deep");
  }
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const char* fullName = child.name();
    if (std::strncmp(fullName, svgPrefix_.c_str(), svgPrefix_.size()) != 0) continue;
    // An element that redeclares the default namespace as something else is not SVG.
    if (std::optional<std::string_view> ns = Attribute(child, "xmlns"); ns && *ns != kSvgNamespace) continue;
    const ElementKind* kind = FindElementKind(fullName + svgPrefix_.size());
    if (kind == nullptr) continue;  // draws nothing by itself: definitions, references, metadata

    Geom::Affine toPage = parentToPage;
    if (std::optional<std::string_view> transform = Attribute(child, "transform")) {
      std::optional<Geom::Affine> own = ParseTransform(*transform);
      if (!own) {
        // Drawing the paths without it, or leaving them out, would turn what the user does not see.
        if (kind->HoldsPaths()) Refuse(Label(child) + ": malformed transform");
        continue;
      }
      toPage = *own * parentToPage;
    }
    bool childHidden = hidden || IsHidden(child);
    switch (kind->role) {
      case ElementRole::Viewport:
        toPage = ViewportTransform(child) * toPage;
        [[fallthrough]];
      case ElementRole::Group: {
        size_t group = AddArt({ArtType::Group, parentArt, childHidden, IsLocked(child)});
        Walk(child, group, toPage, childHidden, depth + 1);
        break;
      }
      case ElementRole::Shape: {
        ShapeToRead read;
        read.shape.kind = kind->shape;
        read.shape.toPage = toPage;
        read.shape.hidden = childHidden;
        read.kind = kind;
        read.element = child;
        AddArt({ArtType::Path, parentArt, false, false, shapes_.size()});
        shapes_.push_back(std::move(read));
        break;
      }
      case ElementRole::Text:
        AddArt({ArtType::Text, parentArt, childHidden});
        break;
      case ElementRole::Image:
        AddArt({ArtType::PlacedImage, parentArt, childHidden});
        break;
    }
  }
}

// A nested svg's own viewport: its place, and its view box scaled into it.
Geom::Affine SvgReader::ViewportTransform(const pugi::xml_node& svg) const {
  double pageWidth = svg_->pageWidth(), pageHeight = svg_->pageHeight();
  double x = ParseLength(Attribute(svg, "x").value_or("0"), pageWidth).value_or(0);
  double y = ParseLength(Attribute(svg, "y").value_or("0"), pageHeight).value_or(0);
  if (std::optional<std::array<double, 4>> box = ViewBox(svg)) {
    double width = ParseLength(Attribute(svg, "width").value_or("100%"), pageWidth).value_or(0);
    double height = ParseLength(Attribute(svg, "height").value_or("100%"), pageHeight).value_or(0);
    if (width > 0 && height > 0) {
      double scale = std::min(width / (*box)[2], height / (*box)[3]);
      return Geom::Affine(scale, 0, 0, scale, x - (*box)[0] * scale, y - (*box)[1] * scale);
    }
  }
  return Geom::Affine(1, 0, 0, 1, x, y);
}

size_t SvgReader::AddArt(ArtToMake art) {
  arts_.push_back(art);
  return arts_.size() - 1;
}

void SvgReader::TakeFromTree(ShapeToRead& read, const char* treeText) const {
  const pugi::xml_node& element = read.element;
  read.shape.tagOffset = static_cast<size_t>(element.offset_debug()) - 1;
  read.shape.id = element.attribute("id").value();
  if (options_.withStyles) read.shape.style = ResolveStyle(element);
  read.locked = IsLocked(element);
  if (read.kind->outline != nullptr) {
    read.outline = read.kind->outline(element, Viewport{svg_->pageWidth(), svg_->pageHeight()});
    return;
  }
  pugi::xml_attribute data = element.attribute("d");
  if (!data) return;
  read.hasPathData = true;
  // Parsed in place, a value starts where it stood in the text, right after
  // its quote, and the text's own value runs to the closing one. Character
  // references are left to the parser's decoding.
  std::string_view text = svg_->text();
  const char* value = data.value();
  if (value >= treeText && value < treeText + text.size()) {
    auto begin = static_cast<size_t>(value - treeText);
    char quote = begin > 0 ? text[begin - 1] : '\0';
    size_t end = quote == '"' || quote == '\'' ? text.find(quote, begin) : std::string_view::npos;
    if (end != std::string_view::npos && text.substr(begin, end - begin).find('&') == std::string_view::npos) {
      read.pathDataBegin = begin;
      read.pathDataLength = end - begin;
      return;
    }
  }
  read.pathDataDecoded = true;
  read.decodedPathData = value;
}

// Marks the shapes the options select; returns the first id that no element has.
std::optional<std::string> SvgReader::Choose(const pugi::xml_document& xml) {
  if (options_.selectIds.empty()) {
    for (ShapeToRead& read : shapes_) read.chosen = true;
    return std::nullopt;
  }
  // One walk over the document finds every id; then each shape looks for a
  // chosen element among itself and its ancestors.
  std::unordered_set<std::string_view> wanted(options_.selectIds.begin(), options_.selectIds.end());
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
  for (const std::string& id : options_.selectIds) {
    if (found.count(id) == 0) return id;
  }
  for (ShapeToRead& read : shapes_) {
    for (pugi::xml_node at = read.element; at; at = at.parent()) {
      if (chosen.count(at.internal_object()) != 0) {
        read.chosen = true;
        break;
      }
    }
  }
  return std::nullopt;
}

// Reads one shape's outline onto the page; any thread may run it.
void SvgReader::ReadOutline(ShapeToRead& read) const {
  // Named only when a message needs it: most shapes never do.
  auto label = [&]() { return svg_->LabelOf(read.shape); };
  PathGeometry outline = std::move(read.outline);
  if (read.hasPathData) {
    std::string_view data = read.pathDataDecoded ? std::string_view(read.decodedPathData)
                                                 : svg_->text().substr(read.pathDataBegin, read.pathDataLength);
    outline = ParsePathData(data, [&]() { return name() + ": " + label(); });
  }
  if (outline.empty()) return;
  double determinant = read.shape.toPage.det();
  if (!(determinant != 0) || !std::isfinite(determinant)) {
    Refuse(label() + ": its transform cannot be inverted, so it could not be written back");
  }
  for (const Subpath& subpath : outline) {
    if (subpath.nodes.size() > kMaxPathSegments) {
      Refuse(label() + " has a path of " + std::to_string(subpath.nodes.size()) +
             " segments, more than the host's limit of 32767 (NESS)");
    }
    read.subpaths.push_back(OnThePage(read, subpath));
    read.closed.push_back(subpath.closed);
  }
}

std::vector<PathSegment> SvgReader::OnThePage(const ShapeToRead& read, const Subpath& subpath) const {
  std::vector<PathSegment> segments;
  segments.reserve(subpath.nodes.size());
  for (const CubicNode& node : subpath.nodes) {
    PathSegment segment{};
    const Geom::Point* points[3] = {&node.anchor, &node.in, &node.out};
    FixedPoint* targets[3] = {&segment.anchor, &segment.inTangent, &segment.outTangent};
    for (int i = 0; i < 3; ++i) {
      Geom::Point page = *points[i] * read.shape.toPage;
      if (!PageToFixed(page[0], &targets[i]->h) || !PageToFixed(page[1], &targets[i]->v)) {
        double outside = std::fabs(page[0]) > std::fabs(page[1]) ? page[0] : page[1];
        char value[32];
        // Enough digits to tell a value just past the range from its edge.
        std::snprintf(value, sizeof(value), "%.11g", outside);
        Refuse(svg_->LabelOf(read.shape) + ": coordinate " + value + " is outside the page range \xC2\xB1" "32767.99998");
      }
    }
    segments.push_back(segment);
  }
  return segments;
}

void SvgReader::MakeArt() {
  std::vector<Art*> made(arts_.size(), nullptr);
  for (size_t i = 0; i < arts_.size(); ++i) {
    const ArtToMake& art = arts_[i];
    Art& parent = art.parent == kTopLevel ? document_.root() : *made[art.parent];
    if (art.type == ArtType::Path) {
      MakeShape(shapes_[art.shape], parent);
      continue;
    }
    made[i] = &document_.AddGroup(&parent, art.type);
    if (art.hidden) made[i]->Hide();
    if (art.locked) made[i]->Lock();
  }
}

// A shape's paths, each marked with the shape's index; one that draws nothing makes no art.
void SvgReader::MakeShape(ShapeToRead& read, Art& parent) {
  if (read.subpaths.empty()) return;
  size_t index = svg_->shapes_.size();
  Art* into = read.subpaths.size() > 1 ? &document_.AddGroup(&parent, ArtType::CompoundPath) : &parent;
  for (size_t p = 0; p < read.subpaths.size(); ++p) {
    Art& path = document_.AddPath(std::move(read.subpaths[p]), read.closed[p], into);
    path.SetOrigin(index);
    if (read.locked) path.Lock();
    if (read.chosen) path.Select();
    read.shape.paths.push_back(&path);
  }
  svg_->shapes_.push_back(std::move(read.shape));
}

std::unique_ptr<SvgDocument> ReadSvgFile(const std::string& path, Document& document, const ReadOptions& options) {
  return SvgReader(io::FileText::Read(path), path, document, options).Read();
}

std::unique_ptr<SvgDocument> ReadSvgText(std::string_view text, const std::string& name, Document& document,
                                         const ReadOptions& options) {
  return SvgReader(io::FileText(text), name, document, options).Read();
}

}  // namespace minihost::svg
