// Element names resolved by their namespaces: any prefix bound to the SVG
// namespace is SVG, and an element called `path` in another namespace is not
// a path.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace minihost::svg {

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

struct QualifiedName {
  std::string_view prefix;  // empty for none
  std::string_view local;
};
QualifiedName SplitName(std::string_view name);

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

 private:
  std::vector<std::pair<std::string_view, std::string_view>> bindings_;  // innermost last
};

// The namespace of an element met on its own, from the declarations of it
// and its ancestors.
std::string_view NamespaceOf(const pugi::xml_node& element);

}  // namespace minihost::svg
