/*
 * Finds the gradients, patterns and clip paths that a shape's fill, stroke and clip-path values
 * name by a local url(#id), and keeps only those drawn in user space. Find runs each property
 * through FindPaint. FindPaint takes the element's own declared value, or else what the groups
 * above passed on through PassedOn, pulls out the url and hands it to Resolve. Resolve looks the
 * id up in a map of every id, built on first use by walking the whole tree, then follows href
 * links to collect units and transform. Masks and filters are only noted by name.
 */
#include "minihost/svg/read/paint_references.h"

#include "minihost/svg/namespaces.h"
#include "minihost/svg/read/xml_names.h"
#include "minihost/svg/svg_values.h"

namespace minihost::svg {

namespace {

// Longer href chains than any drawing has; past it, and round a loop, the
// chain is taken to end.
constexpr int kMaxHrefChain = 16;

// One row per element that can be a server: its local name, its kind, the attribute that names its
// units, and whether it is in user space when no element on its chain writes that attribute.
struct ServerRow {
  std::string_view name;
  ServerKind kind;
  const char* unitsAttribute;
  bool userSpaceByDefault;
};

constexpr ServerRow kServers[] = {
    {"linearGradient", ServerKind::Gradient, "gradientUnits", false},
    {"radialGradient", ServerKind::Gradient, "gradientUnits", false},
    {"pattern", ServerKind::Pattern, "patternUnits", false},
    {"clipPath", ServerKind::ClipPath, "clipPathUnits", true},
};

// The paint server or clip path the element is, if it is one of SVG's.
const ServerRow* ServerOf(const pugi::xml_node& element) {
  std::string_view local = SplitName(element.name()).local;
  for (const ServerRow& row : kServers) {
    if (row.name != local) continue;
    std::string_view space = NamespaceOf(element);
    // A name that matches outside the SVG namespace gives null at once, without trying later rows;
    // an element whose namespace is empty counts as SVG.
    return space.empty() || space == kSvgNamespace ? &row : nullptr;
  }
  return nullptr;
}

// The url() that a paint or clip-path value begins with, when it names an
// element of this drawing: url(#a), url( "#a" ). Another file's is not ours
// to follow.
struct LocalUrl {
  std::string id;
  size_t begin = 0, end = 0;
};

// The url must come first, after any spaces. For example, in ' url( "#a" ) red', begin is 1 and
// close is 11. The trimmed inside '"#a"' loses its quotes, which gives the id 'a' and the span [1,
// 12) stored as urlBegin and urlEnd.
std::optional<LocalUrl> FindLocalUrl(std::string_view value) {
  size_t begin = 0;
  while (begin < value.size() && IsSpace(value[begin])) ++begin;
  if (!EqualsIgnoringCase(value.substr(begin, 4), "url(")) return std::nullopt;
  size_t close = value.find(')', begin + 4);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view inside = Trim(value.substr(begin + 4, close - begin - 4));
  if (inside.size() >= 2 && (inside.front() == '"' || inside.front() == '\'') &&
      inside.back() == inside.front()) {
    inside = inside.substr(1, inside.size() - 2);
  }
  // A bare '#', or any url that does not start with '#', yields nothing.
  if (inside.size() < 2 || inside[0] != '#') return std::nullopt;
  return LocalUrl{std::string(inside.substr(1)), begin, close + 1};
}

// An absent value counts as none.
bool IsNone(std::optional<std::string_view> value) {
  return !value || EqualsIgnoringCase(Trim(*value), "none");
}

}  // namespace

// The map is built once, on the first call. Its views point into the document's attribute strings,
// and emplace keeps the first element of a repeated id in traversal order.
const std::unordered_map<std::string_view, pugi::xml_node>& PaintServers::ById() const {
  if (gathered_) return byId_;
  gathered_ = true;
  struct ElementsWithIds : pugi::xml_tree_walker {
    explicit ElementsWithIds(std::unordered_map<std::string_view, pugi::xml_node>& byId)
        : byId(byId) {}
    bool for_each(pugi::xml_node& node) override {
      if (node.type() != pugi::node_element) return true;
      std::string_view id = node.attribute("id").value();
      if (!id.empty()) byId.emplace(id, node);
      return true;
    }
    std::unordered_map<std::string_view, pugi::xml_node>& byId;
  } walker(byId_);
  // traverse is a non-const member, so a node is made from the document to call it.
  pugi::xml_node(xml_).traverse(walker);
  return byId_;
}

// Copies the ids into owned strings that do not depend on the document's storage.
std::unordered_set<std::string> PaintServers::Ids() const {
  std::unordered_set<std::string> ids;
  for (const auto& [id, element] : ById()) ids.emplace(id);
  return ids;
}

// An own fill or stroke other than 'inherit' replaces the one from above; 'inherit', or no
// declaration, keeps it. For example, a group with fill url(#g) inside one with fill red passes on
// url(#g).
InheritedPaint PaintServers::PassedOn(const CascadedStyle& own, const InheritedPaint& from) {
  InheritedPaint passed = from;
  std::optional<std::string_view> fill = own[Property::Fill], stroke = own[Property::Stroke];
  if (fill && *fill != "inherit") passed.fill = *fill;
  if (stroke && *stroke != "inherit") passed.stroke = *stroke;
  return passed;
}

void PaintServers::Find(const CascadedStyle& own, const InheritedPaint& inherited,
                        SvgShape& shape) const {
  FindPaint("fill", own.Declared(Property::Fill), inherited.fill, shape);
  FindPaint("stroke", own.Declared(Property::Stroke), inherited.stroke, shape);
  // clip-path gets no inherited value, so only the shape's own declaration is followed.
  FindPaint("clip-path", own.Declared(Property::ClipPath), {}, shape);  // not inherited
  if (!IsNone(own[Property::Mask])) shape.unfollowed.emplace_back("mask");
  if (!IsNone(own[Property::Filter])) shape.unfollowed.emplace_back("filter");
}

void PaintServers::FindPaint(const char* property, const std::optional<CascadedValue>& own,
                             std::string_view inherited, SvgShape& shape) const {
  PaintReference reference;
  reference.property = property;
  // An own value of 'inherit' falls through to the inherited one, and place and importance keep
  // their defaults.
  if (own && own->value != "inherit") {
    reference.value = own->value;
    reference.important = own->important;
    switch (own->in) {
      case DeclaredIn::PresentationAttribute:
        reference.place = PaintReference::Place::PresentationAttribute;
        break;
      case DeclaredIn::StyleAttribute:
        reference.place = PaintReference::Place::StyleAttribute;
        break;
      case DeclaredIn::StyleSheet:
        reference.place = PaintReference::Place::Elsewhere;
        break;
    }
  } else if (!inherited.empty()) {
    reference.value = inherited;
  } else {
    return;
  }
  std::optional<LocalUrl> url = FindLocalUrl(reference.value);
  // A value that is not a local url, such as a colour, adds nothing.
  if (!url) return;
  reference.serverId = std::move(url->id);
  reference.urlBegin = url->begin;
  reference.urlEnd = url->end;
  // Only the references that Resolve accepts are kept.
  if (Resolve(reference)) shape.paints.push_back(std::move(reference));
}

// Finds the server and, through its href chain, the units and the transform
// it draws with; false unless it is one that follows a turn: in user space.
bool PaintServers::Resolve(PaintReference& reference) const {
  auto found = ById().find(reference.serverId);
  if (found == ById().end()) return false;
  const ServerRow* row = ServerOf(found->second);
  if (row == nullptr) return false;
  reference.kind = row->kind;
  reference.localName = std::string(row->name);
  reference.serverTag = TagOffset(found->second);
  std::optional<std::string_view> units, transform;
  pugi::xml_node at = found->second;
  // At most kMaxHrefChain elements are visited, so a loop ends. The nearest element that writes
  // units or a transform wins over those it refers to.
  for (int step = 0; at && step < kMaxHrefChain; ++step) {
    if (!units) units = Attribute(at, row->unitsAttribute);
    if (!transform) transform = Attribute(at, reference.TransformAttribute());
    // A clip path is read from itself alone.
    if (row->kind == ServerKind::ClipPath) break;
    at = Referenced(at);
    // A gradient hands down to a gradient of either kind, a pattern to a pattern.
    if (at && (ServerOf(at) == nullptr || ServerOf(at)->kind != row->kind)) break;
  }
  // The value is trimmed, then matched exactly, so ' userSpaceOnUse ' counts. When no element on
  // the chain writes units, the row's default decides, and only a clip path passes.
  bool userSpace = units ? Trim(*units) == "userSpaceOnUse" : row->userSpaceByDefault;
  if (!userSpace) return false;
  if (transform) {
    std::optional<Geom::Affine> own = ParseTransform(*transform);
    // A transform that does not parse rejects the whole reference.
    if (!own) return false;
    reference.transform = *own;
  }
  return true;
}

// The element that the element's href names, SVG 2's own or XLink's.
pugi::xml_node PaintServers::Referenced(const pugi::xml_node& element) const {
  // The plain href is tried before xlink:href.
  std::optional<std::string_view> href = Attribute(element, "href");
  if (!href) href = AttributeInAt(element, kXlinkNamespace, "href");
  if (!href) return {};
  std::string_view target = Trim(*href);
  // Only a local '#id' is followed; anything shorter, or pointing elsewhere, ends the chain.
  if (target.size() < 2 || target[0] != '#') return {};
  auto found = ById().find(target.substr(1));
  return found == ById().end() ? pugi::xml_node() : found->second;
}

}  // namespace minihost::svg
