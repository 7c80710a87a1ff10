#include "minihost/svg/read/tree_walk.h"

#include <algorithm>

#include "minihost/svg/read/element_kinds.h"
#include "minihost/svg/read/paint_references.h"
#include "minihost/svg/read/regenerated_shapes.h"
#include "minihost/svg/read/shapes/viewport.h"
#include "minihost/svg/read/style/element_properties.h"
#include "minihost/svg/read/xml_names.h"
#include "minihost/svg/svg_values.h"

namespace minihost::svg {

namespace {

// Deeper nesting than any drawing needs; beyond it the file is refused.
constexpr int kMaxDepth = 256;

// What a root without a view box whose width or height is not given (or
// given in percent, of a window it does not know) gives lengths in percent
// inside it, nested viewports among them: whatever shows such a drawing
// decides its size, and viewers give it one rather than none.
constexpr double kUnsizedRootExtent = 100;

bool SizeUnknown(std::optional<std::string_view> length) {
  return !length || (!Trim(*length).empty() && Trim(*length).back() == '%');
}

// Whether an element in `space` is SVG's, in a drawing whose root is in
// `rootSpace`: SVG's namespace, or none when the root is in none.
bool IsSvg(std::string_view space, std::string_view rootSpace) {
  return space == kSvgNamespace || (space.empty() && rootSpace.empty());
}

// What an element passes down to what it holds.
struct Inherited {
  Geom::Affine toPage;  // its user space to the page, y up
  Viewport viewport;    // the size that percentages refer to
  bool displayNone = false;
  bool visible = true;
  bool underPathEffect = false;  // a group it is in has a path effect
  InheritedPaint paint;
  // Hidden for the host: art inside display:none, or a leaf that is not visible.
  bool HidesLeaf() const { return displayNone || !visible; }
};

// The rules of every <style> element of the drawing, wherever it stands, in
// document order. A sheet of another type than CSS, or for other media than a
// screen, is left out.
StyleSheet ReadStyleSheets(const pugi::xml_document& xml, std::string_view svgNamespace) {
  struct StyleElements : pugi::xml_tree_walker {
    std::vector<pugi::xml_node> found;
    bool for_each(pugi::xml_node& node) override {
      if (node.type() == pugi::node_element && SplitName(node.name()).local == "style")
        found.push_back(node);
      return true;
    }
  } styles;
  pugi::xml_node(xml).traverse(styles);
  StyleSheet sheet;
  for (const pugi::xml_node& node : styles.found) {
    if (!IsSvg(NamespaceOf(node), svgNamespace)) continue;
    std::string_view type = node.attribute("type").value();
    std::string_view media = Trim(node.attribute("media").value());
    if ((type.empty() || type == "text/css") &&
        (media.empty() || media == "all" || media == "screen")) {
      std::string css;
      for (pugi::xml_node text = node.first_child(); text; text = text.next_sibling()) {
        if (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata)
          css += text.value();
      }
      sheet.Add(css);
    }
  }
  return sheet;
}

class TreeWalk {
 public:
  TreeWalk(const pugi::xml_document& xml, WalkedTree& out) : out_(out), servers_(xml) {}

  void Run(const pugi::xml_document& xml) {
    pugi::xml_node root = xml.document_element();
    Inherited page = ReadPage(root);
    out_.rootTag = TagOffset(root);
    sheet_ = ReadStyleSheets(xml, svgNamespace_);
    CascadedStyle style(root, sheet_);
    ShownAs shown = HowShown(style);
    page.displayNone = shown.displayNone;
    page.visible = shown.visible.value_or(true);
    page.paint = PaintServers::PassedOn(style, {});
    Walk(root, kTopLevel, page, 0);
    // New servers' ids must not repeat the drawing's; there are new servers
    // only where paint follows a shape.
    if (std::any_of(out_.shapes.begin(), out_.shapes.end(),
                    [](const ShapeToRead& read) { return !read.shape.paints.empty(); })) {
      out_.ids = servers_.Ids();
    }
  }

 private:
  Inherited ReadPage(const pugi::xml_node& root);
  void Walk(const pugi::xml_node& parent, size_t parentArt, const Inherited& from, int depth);
  void Visit(const pugi::xml_node& element, const ElementKind& kind, size_t parentArt,
             const Inherited& from, int depth);
  void VisitGroup(const pugi::xml_node& element, size_t parentArt, Inherited& here, int depth);
  bool IsLocked(const pugi::xml_node& element) const {
    std::optional<std::string_view> insensitive =
        namespaces_.AttributeIn(element, kSodipodiNamespace, "insensitive");
    return insensitive && (*insensitive == "true" || *insensitive == "1");
  }
  size_t AddArt(ArtToMake art) {
    out_.arts.push_back(art);
    return out_.arts.size() - 1;
  }

  WalkedTree& out_;
  PaintServers servers_;
  std::string_view svgNamespace_;  // the root's: the SVG namespace, or none
  NamespaceScope namespaces_;
  StyleSheet sheet_;
};

// The root element, and the transform from its user space to the page.
Inherited TreeWalk::ReadPage(const pugi::xml_node& root) {
  std::string rootName = root ? root.name() : "";
  if (root) namespaces_.Enter(root);
  svgNamespace_ = namespaces_.ElementNamespace(rootName);
  if (SplitName(rootName).local != "svg") {
    throw DrawingError::InDrawing("not an SVG document (the root element is <" + rootName + ">)");
  }
  if (!svgNamespace_.empty() && svgNamespace_ != kSvgNamespace) {
    throw DrawingError::InDrawing("not an SVG document (the root element is in the namespace " +
                                  std::string(svgNamespace_) + ")");
  }

  Viewport page;
  std::optional<std::array<double, 4>> viewBox =
      ParseViewBox(Attribute(root, "viewBox").value_or(""));
  if (viewBox) {
    page = Viewport{(*viewBox)[2], (*viewBox)[3]};
  } else {
    page.width = ParseLength(Attribute(root, "width").value_or(""), 0).value_or(0);
    page.height = ParseLength(Attribute(root, "height").value_or(""), 0).value_or(0);
  }
  // SVG's y grows downwards; the page's grows upwards from the bottom of the view box.
  Inherited inherited;
  inherited.toPage = Geom::Affine(1, 0, 0, -1, 0, page.height);
  inherited.viewport = page;
  if (!viewBox) {
    if (SizeUnknown(Attribute(root, "width"))) inherited.viewport.width = kUnsizedRootExtent;
    if (SizeUnknown(Attribute(root, "height"))) inherited.viewport.height = kUnsizedRootExtent;
  }
  if (std::optional<std::string_view> transform = Attribute(root, "transform")) {
    std::optional<Geom::Affine> own = ParseTransform(*transform);
    if (!own) throw DrawingError::AtElement(TagOffset(root), "malformed transform");
    inherited.toPage = *own * inherited.toPage;
  }
  return inherited;
}

void TreeWalk::Walk(const pugi::xml_node& parent, size_t parentArt, const Inherited& from,
                    int depth) {
  if (depth > kMaxDepth) {
    throw DrawingError::AtElement(
        TagOffset(parent),
        "elements are nested more than " + std::to_string(kMaxDepth) + " levels deep");
  }
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    size_t mark = namespaces_.Enter(child);
    // Anything else draws nothing by itself: definitions, metadata, other namespaces.
    if (IsSvg(namespaces_.ElementNamespace(child.name()), svgNamespace_)) {
      if (std::optional<ElementKind> kind = FindElementKind(SplitName(child.name()).local)) {
        Visit(child, *kind, parentArt, from, depth);
      }
    }
    namespaces_.Leave(mark);
  }
}

void TreeWalk::Visit(const pugi::xml_node& element, const ElementKind& kind, size_t parentArt,
                     const Inherited& from, int depth) {
  // display:none on an element hides all it holds for good; visibility is
  // inherited, and an element inside can show itself again.
  // Lives while the elements inside are walked: the paint they inherit is seen in it.
  CascadedStyle style(element, sheet_);
  ShownAs shown = HowShown(style);
  Inherited here = from;
  here.displayNone = from.displayNone || shown.displayNone;
  here.visible = shown.visible.value_or(from.visible);
  here.paint = PaintServers::PassedOn(style, from.paint);
  // A clone draws what it refers to, where it stands: the reference turns
  // with what it refers to, and the clone itself is left as it is.
  if (kind.role == ElementRole::Clone) {
    if (!here.HidesLeaf()) out_.leftAlone.push_back({element, LeftAloneElement::Kind::Clone});
    return;
  }
  if (std::optional<std::string_view> transform = Attribute(element, "transform")) {
    std::optional<Geom::Affine> own = ParseTransform(*transform);
    // Drawing the paths without it, or leaving them out, would turn what the user does not see.
    if (!own) {
      if (kind.HoldsPaths())
        throw DrawingError::AtElement(TagOffset(element), "malformed transform");
      return;
    }
    here.toPage = *own * from.toPage;
  }
  switch (kind.role) {
    case ElementRole::Viewport: {
      EstablishedViewport viewport = EstablishViewport(
          {Attribute(element, "x"), Attribute(element, "y"), Attribute(element, "width"),
           Attribute(element, "height"), Attribute(element, "viewBox"),
           Attribute(element, "preserveAspectRatio")},
          from.viewport);
      here.toPage = viewport.toParent * here.toPage;
      here.viewport = viewport.size;
      here.displayNone = here.displayNone || viewport.drawsNothing;
      VisitGroup(element, parentArt, here, depth);
      break;
    }
    case ElementRole::Group:
      VisitGroup(element, parentArt, here, depth);
      break;
    case ElementRole::Shape: {
      ShapeToRead read;
      read.shape.kind = kind.shape;
      read.shape.toPage = here.toPage;
      read.shape.regenerating =
          ShapeRegeneratingAttributes(element, namespaces_, here.underPathEffect);
      read.element = element;
      read.viewport = here.viewport;
      read.locked = IsLocked(element);
      servers_.Find(style, from.paint, read.shape);
      AddArt({ArtType::Path, parentArt, here.HidesLeaf(), false, out_.shapes.size()});
      out_.shapes.push_back(std::move(read));
      break;
    }
    case ElementRole::Text:
    case ElementRole::Image:
      AddArt({kind.role == ElementRole::Text ? ArtType::Text : ArtType::PlacedImage, parentArt,
              here.HidesLeaf()});
      if (!here.HidesLeaf()) {
        out_.leftAlone.push_back({element, kind.role == ElementRole::Text
                                               ? LeftAloneElement::Kind::Text
                                               : LeftAloneElement::Kind::Image});
      }
      break;
    case ElementRole::Clone:
      break;
  }
}

void TreeWalk::VisitGroup(const pugi::xml_node& element, size_t parentArt, Inherited& here,
                          int depth) {
  size_t group = AddArt({ArtType::Group, parentArt, here.displayNone, IsLocked(element)});
  std::vector<std::string> effect = GroupRegeneratingAttributes(element, namespaces_);
  if (effect.empty()) {
    Walk(element, group, here, depth + 1);
    return;
  }
  size_t at = out_.effectGroups.size();
  out_.effectGroups.push_back({TagOffset(element), std::move(effect), {out_.shapes.size(), 0}});
  here.underPathEffect = true;
  Walk(element, group, here, depth + 1);
  out_.effectGroups[at].shapes.end = out_.shapes.size();
}

}  // namespace

WalkedTree WalkTree(const pugi::xml_document& xml) {
  WalkedTree walked;
  TreeWalk(xml, walked).Run(xml);
  return walked;
}

}  // namespace minihost::svg
