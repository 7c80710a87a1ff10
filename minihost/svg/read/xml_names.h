// An element of the XML tree as the reader sees it: its attributes, its
// name and its attributes' names resolved by their namespaces (any prefix
// bound to the SVG namespace is SVG, and an element called `path` in another
// namespace is not a path), and where its start tag stands in the text.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "minihost/svg/namespaces.h"

namespace minihost::svg {

// The element's own attribute of that name as written, or nullopt when it has none.
std::optional<std::string_view> Attribute(const pugi::xml_node& element, const char* name);

// Where the element's start tag, its '<', is in the text the tree was parsed from.
size_t TagOffset(const pugi::xml_node& element);

// The namespace declarations in force at an element, kept as a walk down the
// tree enters and leaves elements.
class NamespaceScope {
 public:
  // Takes the element's own declarations into the scope; returns the mark
  // that Leave goes back to.
  size_t Enter(const pugi::xml_node& element);
  void Leave(size_t mark) { bindings_.resize(mark); }
  // What the prefix (empty: the default namespace) stands for; empty for none.
  std::string_view Resolve(std::string_view prefix) const;
  // The namespace of the element or attribute of that qualified name. An
  // attribute without a prefix is in none, whatever the default namespace.
  std::string_view ElementNamespace(std::string_view name) const {
    return Resolve(SplitName(name).prefix);
  }
  std::string_view AttributeNamespace(std::string_view name) const;
  // The element's attribute in `space` of that local name, whatever prefix stands for it.
  std::optional<std::string_view> AttributeIn(const pugi::xml_node& element, std::string_view space,
                                              std::string_view local) const;

 private:
  std::vector<std::pair<std::string_view, std::string_view>> bindings_;  // innermost last
};

// For an element met on its own, outside a walk: what a prefix stands for
// there, its own namespace and that of an attribute of its, from the
// declarations of it and its ancestors.
std::string_view ResolveAt(const pugi::xml_node& element, std::string_view prefix);
std::string_view NamespaceOf(const pugi::xml_node& element);
std::string_view AttributeNamespaceOf(const pugi::xml_node& element, std::string_view attribute);
// Its attribute in `space` of that local name, whatever prefix stands for it.
std::optional<std::string_view> AttributeInAt(const pugi::xml_node& element, std::string_view space,
                                              std::string_view local);

}  // namespace minihost::svg
