#include "minihost/svg/read/svg_reader.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include <pugixml.hpp>

#include "minihost/core/error.h"
#include "minihost/concurrency/parallel_for.h"
#include "minihost/svg/read/element_kinds.h"
#include "minihost/svg/read/style/element_properties.h"
#include "minihost/svg/read/entities.h"
#include "minihost/svg/read/regenerated_shapes.h"
#include "minihost/svg/path/path_geometry.h"
#include "minihost/svg/read/shapes/shape_reading.h"
#include "minihost/svg/read/style/style_sheet.h"
#include "minihost/svg/svg_values.h"
#include "minihost/svg/read/shapes/viewport.h"
#include "minihost/svg/read/xml_names.h"

namespace minihost::svg {

namespace {

// Deeper nesting than any drawing needs; beyond it the file is refused.
constexpr int kMaxDepth = 256;
// The parent of art that goes straight into the document.
constexpr size_t kTopLevel = std::numeric_limits<size_t>::max();

// What an element passes down to what it holds.
struct Inherited {
  Geom::Affine toPage;  // its user space to the page, y up
  Viewport viewport;    // the size that percentages refer to
  bool displayNone = false;
  bool visible = true;
  bool underPathEffect = false;  // a group it is in has a path effect
  // Hidden for the host: art inside display:none, or a leaf that is not visible.
  bool HidesLeaf() const { return displayNone || !visible; }
};

// An art that the walk found, made once every shape's outline is read, so
// that a shape that draws nothing makes none. Entries are in document order.
struct ArtToMake {
  ArtType type;   // a group, text or image; Path for a shape
  size_t parent;  // the entry of the group that holds it, or kTopLevel
  bool hidden = false;
  bool locked = false;
  size_t shape = 0;  // for a shape: its entry among the shapes to read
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
  void ReadStyleSheets(const pugi::xml_document& xml);
  Inherited ReadPage(const pugi::xml_node& root);
  void Walk(const pugi::xml_node& parent, size_t parentArt, const Inherited& from, int depth);
  void Visit(const pugi::xml_node& element, const ElementKind& kind, size_t parentArt, const Inherited& from,
             int depth);
  bool IsSvg(std::string_view elementNamespace) const;
  EstablishedViewport ViewportOf(const pugi::xml_node& svg, const Viewport& parent) const;
  size_t AddArt(ArtToMake art);
  void NoteEntityUses(std::vector<Expansion> expansions);
  void NoteLeftAlone(const pugi::xml_node& element, const Inherited& from);
  void NoteEffectGroups();
  std::optional<std::string> Choose(const pugi::xml_document& xml);
  void MakeArt();
  void MakeShape(ShapeToRead& read, Art& parent, bool hidden);

  std::unique_ptr<SvgDocument> svg_;
  Document& document_;
  const ReadOptions& options_;
  std::string_view svgNamespace_;  // the root's: the SVG namespace, or none
  NamespaceScope namespaces_;
  StyleSheet sheet_;
  std::vector<ArtToMake> arts_;
  std::vector<ShapeToRead> shapes_;
  // Visible text, images and clones, which the filter does not turn: named
  // when they are among what is selected.
  std::vector<pugi::xml_node> leftAlone_;
  // Groups with a path effect; their shapes are counted among shapes_ until
  // the shapes that draw nothing are left out.
  std::vector<SvgDocument::EffectGroup> effectGroups_;
};

std::unique_ptr<SvgDocument> SvgReader::Read() {
  CheckText();
  // Shapes and values that come from the drawing's own entities are read, and
  // written, as the expanded text has them.
  std::vector<Expansion> expansions;
  try {
    if (std::optional<ExpandedText> expanded = ExpandEntities(svg_->text())) {
      svg_->text_ = io::FileText(expanded->text);
      expansions = std::move(expanded->expansions);
    }
  } catch (const Error& error) {
    Refuse(error.what());
  }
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
  Inherited page = ReadPage(root);
  ReadStyleSheets(xml);
  ShownAs shown = HowShown(root, sheet_);
  page.displayNone = shown.displayNone;
  page.visible = shown.visible.value_or(true);
  Walk(root, kTopLevel, page, 0);
  // What the shapes need of the tree is taken on every core; then the tree and
  // its copy of the text go, before the paths' data becomes segments.
  concurrency::ParallelFor(shapes_.size(), [&](size_t i) { TakeFromTree(shapes_[i], text, buffer.get()); });
  std::optional<std::string> missingId = Choose(xml);
  xml.reset();
  buffer.reset();
  concurrency::ParallelFor(shapes_.size(), [&](size_t i) {
    ShapeToRead& read = shapes_[i];
    // Named only when a message needs it: most shapes never do.
    ReadOutline(read, text, [&]() { return name() + ": " + svg_->LabelOf(read.shape); });
  });
  if (missingId) Refuse("no element has the id '" + *missingId + "'");
  NoteEffectGroups();
  MakeArt();
  NoteEntityUses(std::move(expansions));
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
  return svg_->Label(SplitName(element.name()).local, element.attribute("id").value(),
                     static_cast<size_t>(element.offset_debug()));
}

// The rules of every <style> element of the drawing, wherever it stands, in
// document order. A sheet of another type than CSS, or for other media than a
// screen, is left out.
void SvgReader::ReadStyleSheets(const pugi::xml_document& xml) {
  for (pugi::xml_node node = xml.document_element(); node;) {
    if (node.type() == pugi::node_element && SplitName(node.name()).local == "style" && IsSvg(NamespaceOf(node))) {
      std::string_view type = node.attribute("type").value();
      std::string_view media = Trim(node.attribute("media").value());
      if ((type.empty() || type == "text/css") && (media.empty() || media == "all" || media == "screen")) {
        std::string css;
        for (pugi::xml_node text = node.first_child(); text; text = text.next_sibling()) {
          if (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata) css += text.value();
        }
        sheet_.Add(css);
      }
    }
    if (node.first_child()) {
      node = node.first_child();
    } else {
      while (node && !node.next_sibling()) node = node.parent();
      if (node) node = node.next_sibling();
    }
  }
}

// The root element, the page's size and the transform from the root's user
// space to the page.
Inherited SvgReader::ReadPage(const pugi::xml_node& root) {
  std::string rootName = root ? root.name() : "";
  if (root) namespaces_.Enter(root);
  QualifiedName name = SplitName(rootName);
  svgNamespace_ = namespaces_.Resolve(name.prefix);
  if (name.local != "svg") Refuse("not an SVG document (the root element is <" + rootName + ">)");
  if (!svgNamespace_.empty() && svgNamespace_ != kSvgNamespace) {
    Refuse("not an SVG document (the root element is in the namespace " + std::string(svgNamespace_) + ")");
  }

  if (std::optional<std::array<double, 4>> viewBox = ParseViewBox(Attribute(root, "viewBox").value_or(""))) {
    svg_->pageWidth_ = (*viewBox)[2];
    svg_->pageHeight_ = (*viewBox)[3];
  } else {
    svg_->pageWidth_ = ParseLength(Attribute(root, "width").value_or(""), 0).value_or(0);
    svg_->pageHeight_ = ParseLength(Attribute(root, "height").value_or(""), 0).value_or(0);
  }
  // SVG's y grows downwards; the page's grows upwards from the bottom of the view box.
  Inherited page;
  page.toPage = Geom::Affine(1, 0, 0, -1, 0, svg_->pageHeight_);
  page.viewport = Viewport{svg_->pageWidth_, svg_->pageHeight_};
  if (std::optional<std::string_view> transform = Attribute(root, "transform")) {
    std::optional<Geom::Affine> own = ParseTransform(*transform);
    if (!own) Refuse(Label(root) + ": malformed transform");
    page.toPage = *own * page.toPage;
  }
  return page;
}

// An element of the SVG namespace: the root's, or none when the root has none.
bool SvgReader::IsSvg(std::string_view elementNamespace) const {
  return elementNamespace == kSvgNamespace || (elementNamespace.empty() && svgNamespace_.empty());
}

void SvgReader::Walk(const pugi::xml_node& parent, size_t parentArt, const Inherited& from, int depth) {
  if (depth > kMaxDepth) {
    Refuse(Label(parent) + ": elements are nested more than " + std::to_string(kMaxDepth) + " levels deep");
  }
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    size_t mark = namespaces_.Enter(child);
    QualifiedName name = SplitName(child.name());
    // Anything else draws nothing by itself: definitions, references, metadata, other namespaces.
    if (IsSvg(namespaces_.Resolve(name.prefix))) {
      if (const ElementKind* kind = FindElementKind(name.local)) {
        Visit(child, *kind, parentArt, from, depth);
      } else if (name.local == "use") {
        NoteLeftAlone(child, from);
      }
    }
    namespaces_.Leave(mark);
  }
}

void SvgReader::Visit(const pugi::xml_node& element, const ElementKind& kind, size_t parentArt,
                      const Inherited& from, int depth) {
  Inherited here = from;
  if (std::optional<std::string_view> transform = Attribute(element, "transform")) {
    std::optional<Geom::Affine> own = ParseTransform(*transform);
    // Drawing the paths without it, or leaving them out, would turn what the user does not see.
    if (!own) {
      if (kind.HoldsPaths()) Refuse(Label(element) + ": malformed transform");
      return;
    }
    here.toPage = *own * from.toPage;
  }
  // display:none on an element hides all it holds for good; visibility is
  // inherited, and an element inside can show itself again.
  ShownAs shown = HowShown(element, sheet_);
  here.displayNone = from.displayNone || shown.displayNone;
  here.visible = shown.visible.value_or(from.visible);
  switch (kind.role) {
    case ElementRole::Viewport: {
      EstablishedViewport viewport = ViewportOf(element, from.viewport);
      here.toPage = viewport.toParent * here.toPage;
      here.viewport = viewport.size;
      here.displayNone = here.displayNone || viewport.drawsNothing;
      [[fallthrough]];
    }
    case ElementRole::Group: {
      size_t group = AddArt({ArtType::Group, parentArt, here.displayNone, IsLocked(element)});
      std::vector<std::string> effect = GroupRegeneratingAttributes(element, namespaces_);
      if (effect.empty()) {
        Walk(element, group, here, depth + 1);
        break;
      }
      size_t at = effectGroups_.size();
      effectGroups_.push_back({static_cast<size_t>(element.offset_debug()) - 1, std::move(effect), shapes_.size()});
      here.underPathEffect = true;
      Walk(element, group, here, depth + 1);
      effectGroups_[at].endShape = shapes_.size();
      break;
    }
    case ElementRole::Shape: {
      ShapeToRead read;
      read.shape.kind = kind.shape;
      read.shape.toPage = here.toPage;
      read.shape.regenerating = ShapeRegeneratingAttributes(element, namespaces_, here.underPathEffect);
      read.kind = &kind;
      read.element = element;
      read.viewport = here.viewport;
      AddArt({ArtType::Path, parentArt, here.HidesLeaf(), false, shapes_.size()});
      shapes_.push_back(std::move(read));
      break;
    }
    case ElementRole::Text:
      AddArt({ArtType::Text, parentArt, here.HidesLeaf()});
      if (!here.HidesLeaf()) leftAlone_.push_back(element);
      break;
    case ElementRole::Image:
      AddArt({ArtType::PlacedImage, parentArt, here.HidesLeaf()});
      if (!here.HidesLeaf()) leftAlone_.push_back(element);
      break;
  }
}

// The groups with a path effect, their shapes counted among those that draw,
// which alone become the document's shapes.
void SvgReader::NoteEffectGroups() {
  if (effectGroups_.empty()) return;
  std::vector<size_t> drawnBefore(shapes_.size() + 1, 0);
  for (size_t i = 0; i < shapes_.size(); ++i) drawnBefore[i + 1] = drawnBefore[i] + (shapes_[i].subpaths.empty() ? 0 : 1);
  for (SvgDocument::EffectGroup& group : effectGroups_) {
    group.firstShape = drawnBefore[group.firstShape];
    group.endShape = drawnBefore[group.endShape];
    if (group.firstShape < group.endShape) svg_->effectGroups_.push_back(std::move(group));
  }
}

// A clone draws what it refers to, where it stands: the reference turns with
// what it refers to, and the clone itself is left as it is.
void SvgReader::NoteLeftAlone(const pugi::xml_node& element, const Inherited& from) {
  ShownAs shown = HowShown(element, sheet_);
  if (from.displayNone || shown.displayNone || !shown.visible.value_or(from.visible)) return;
  leftAlone_.push_back(element);
}

EstablishedViewport SvgReader::ViewportOf(const pugi::xml_node& svg, const Viewport& parent) const {
  ViewportAttributes attributes{Attribute(svg, "x"),       Attribute(svg, "y"),
                                Attribute(svg, "width"),   Attribute(svg, "height"),
                                Attribute(svg, "viewBox"), Attribute(svg, "preserveAspectRatio")};
  return EstablishViewport(attributes, parent);
}

size_t SvgReader::AddArt(ArtToMake art) {
  arts_.push_back(art);
  return arts_.size() - 1;
}

// Which shapes come from each of the file's references to its entities.
void SvgReader::NoteEntityUses(std::vector<Expansion> expansions) {
  const std::vector<SvgShape>& shapes = svg_->shapes_;
  auto at = [&](size_t offset) {
    auto found = std::lower_bound(shapes.begin(), shapes.end(), offset,
                                  [](const SvgShape& shape, size_t begin) { return shape.tagOffset < begin; });
    return static_cast<size_t>(found - shapes.begin());
  };
  for (Expansion& expansion : expansions) {
    SvgDocument::EntityUse use{std::move(expansion)};
    use.firstShape = at(use.expansion.begin);
    use.endShape = at(use.expansion.end);
    svg_->entityUses_.push_back(std::move(use));
  }
}

// Marks the shapes the options select and names what is selected but does
// not turn; returns the first id that no element has.
std::optional<std::string> SvgReader::Choose(const pugi::xml_document& xml) {
  if (!options_.selectIds) {
    for (ShapeToRead& read : shapes_) read.chosen = true;
    for (const pugi::xml_node& element : leftAlone_) svg_->leftAlone_.push_back(Label(element));
    return std::nullopt;
  }
  const std::vector<std::string>& ids = *options_.selectIds;
  // One walk over the document finds every id; then each shape looks for a
  // chosen element among itself and its ancestors.
  std::unordered_set<std::string_view> wanted(ids.begin(), ids.end());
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
  for (const std::string& id : ids) {
    if (found.count(id) == 0) return id;
  }
  auto isChosen = [&chosen](const pugi::xml_node& element) {
    for (pugi::xml_node at = element; at; at = at.parent()) {
      if (chosen.count(at.internal_object()) != 0) return true;
    }
    return false;
  };
  for (ShapeToRead& read : shapes_) read.chosen = isChosen(read.element);
  // Text is chosen by the id of a line in it too, as an editor may name it.
  auto holdsChosen = [&chosen](const pugi::xml_node& element) {
    return static_cast<bool>(element.find_node([&chosen](const pugi::xml_node& node) {
      return chosen.count(node.internal_object()) != 0;
    }));
  };
  for (const pugi::xml_node& element : leftAlone_) {
    if (isChosen(element) || holdsChosen(element)) svg_->leftAlone_.push_back(Label(element));
  }
  return std::nullopt;
}

void SvgReader::MakeArt() {
  std::vector<Art*> made(arts_.size(), nullptr);
  for (size_t i = 0; i < arts_.size(); ++i) {
    const ArtToMake& art = arts_[i];
    Art& parent = art.parent == kTopLevel ? document_.root() : *made[art.parent];
    if (art.type == ArtType::Path) {
      MakeShape(shapes_[art.shape], parent, art.hidden);
      continue;
    }
    made[i] = &document_.AddGroup(&parent, art.type);
    if (art.hidden) made[i]->Hide();
    if (art.locked) made[i]->Lock();
  }
}

// A shape's paths, each marked with the shape's index; one that draws nothing
// makes no art. A hidden shape's art is hidden for the host.
void SvgReader::MakeShape(ShapeToRead& read, Art& parent, bool hidden) {
  if (read.collapsed && read.chosen && !read.locked && !hidden) svg_->collapsed_.push_back(svg_->LabelOf(read.shape));
  if (read.subpaths.empty()) return;
  size_t index = svg_->shapes_.size();
  Art* into = &parent;
  if (read.subpaths.size() > 1) {
    into = &document_.AddGroup(&parent, ArtType::CompoundPath);
    if (hidden) into->Hide();
  }
  for (size_t p = 0; p < read.subpaths.size(); ++p) {
    Art& path = document_.AddPath(std::move(read.subpaths[p]), read.closed[p], into);
    path.SetOrigin(index);
    if (hidden) path.Hide();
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
