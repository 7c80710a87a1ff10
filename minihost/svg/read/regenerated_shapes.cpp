/*
 * Lists the editor attributes that a shape or group gives up when its path turns, by their names
 * as the file writes them. Attributes are first picked out by their resolved sodipodi or Inkscape
 * namespace. A sodipodi:type naming a known generator then selects which of them belong to that
 * generator. The path-effect pair is handled apart from any generator.
 */
#include "minihost/svg/read/regenerated_shapes.h"

#include <algorithm>
#include <array>

namespace minihost::svg {

namespace {

// A row's parameters are matched by local name within their own namespace; unused slots in the
// fixed-size arrays stay empty.
struct Generator {
  std::string_view type;  // the value of sodipodi:type
  // Its parameters: sodipodi's attributes, then Inkscape's.
  std::array<std::string_view, 10> sodipodi;
  std::array<std::string_view, 4> inkscape;
};

constexpr Generator kGenerators[] = {
    {"arc", {"cx", "cy", "rx", "ry", "start", "end", "open", "arc-type"}, {}},
    {"star",
     {"sides", "cx", "cy", "r1", "r2", "arg1", "arg2"},
     {"flatsided", "rounded", "randomized"}},
    {"spiral", {"cx", "cy", "expansion", "revolution", "radius", "argument", "t0"}, {}},
    {"inkscape:offset", {}, {"radius", "original", "href"}},
};

// A live path effect: the effects' list, and the path data they start from.
constexpr std::string_view kPathEffect[] = {"path-effect", "original-d"};

template <size_t N>
bool Holds(const std::array<std::string_view, N>& names, std::string_view name) {
  // The empty-name check keeps unused array slots, which are empty views, from matching.
  return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

struct Named {
  std::string_view written, space, local, value;
};

// The element's attributes in sodipodi's and Inkscape's namespaces, whatever
// prefixes stand for them.
std::vector<Named> EditorAttributes(const pugi::xml_node& element,
                                    const NamespaceScope& namespaces) {
  std::vector<Named> attributes;
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    // The namespace comes from the scope's prefix bindings, so an attribute is found whatever
    // prefix the file binds to the namespace.
    std::string_view space = namespaces.AttributeNamespace(attribute.name());
    if (space == kSodipodiNamespace || space == kInkscapeNamespace) {
      // written keeps the prefixed name exactly as the file has it, which is what the returned
      // list gives back.
      attributes.push_back(
          {attribute.name(), space, SplitName(attribute.name()).local, attribute.value()});
    }
  }
  return attributes;
}

bool HasPathEffect(const std::vector<Named>& attributes) {
  return std::any_of(attributes.begin(), attributes.end(), [](const Named& a) {
    return a.space == kInkscapeNamespace && a.local == kPathEffect[0];
  });
}

}  // namespace

std::vector<std::string> ShapeRegeneratingAttributes(const pugi::xml_node& shape,
                                                     const NamespaceScope& namespaces,
                                                     bool underPathEffect) {
  std::vector<Named> attributes = EditorAttributes(shape, namespaces);
  // Most shapes carry no editor attributes and return here.
  if (attributes.empty()) return {};
  const Generator* generator = nullptr;
  for (const Named& a : attributes) {
    if (a.space == kSodipodiNamespace && a.local == "type") {
      for (const Generator& g : kGenerators) {
        // An unknown type leaves generator null, so only the path-effect attributes can be
        // dropped.
        if (a.value == g.type) generator = &g;
      }
    }
  }
  bool pathEffect = HasPathEffect(attributes);
  std::vector<std::string> dropped;
  for (const Named& a : attributes) {
    bool drop = false;
    if (generator != nullptr) {
      // For sodipodi:type="star", the attributes sodipodi:sides, inkscape:rounded and
      // sodipodi:type itself are dropped. sodipodi:cx on a shape with no known type stays.
      drop = (a.space == kSodipodiNamespace &&
              (a.local == "type" || Holds(generator->sodipodi, a.local))) ||
             (a.space == kInkscapeNamespace && Holds(generator->inkscape, a.local));
    }
    // original-d goes when the shape has its own path-effect or sits under a group with one;
    // path-effect goes only when the shape has it. For example, a path in an effect group that
    // carries only inkscape:original-d loses just that attribute.
    if (a.space == kInkscapeNamespace) {
      drop = drop || (pathEffect && a.local == kPathEffect[0]) ||
             ((pathEffect || underPathEffect) && a.local == kPathEffect[1]);
    }
    if (drop) dropped.emplace_back(a.written);
  }
  return dropped;
}

std::vector<std::string> GroupRegeneratingAttributes(const pugi::xml_node& group,
                                                     const NamespaceScope& namespaces) {
  std::vector<std::string> dropped;
  for (const Named& a : EditorAttributes(group, namespaces)) {
    // Only the group's path-effect is given up; its other Inkscape attributes stay.
    if (a.space == kInkscapeNamespace && a.local == kPathEffect[0]) dropped.emplace_back(a.written);
  }
  return dropped;
}

}  // namespace minihost::svg
