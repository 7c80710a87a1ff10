/*
 * Resolves XML namespace prefixes in two ways. A NamespaceScope keeps a stack of prefix and
 * namespace pairs. Enter pushes an element's declarations and Leave pops back to a mark, so a walk
 * down the tree can resolve a prefix from the innermost binding outward. ResolveAt and the
 * functions built on it instead climb from one element through its ancestors' attributes. Both
 * ways use Declares to recognize declarations and FindAttributeIn to match attributes by local
 * name and namespace.
 */
#include "minihost/svg/read/xml_names.h"

namespace minihost::svg {

namespace {

// The prefix an attribute declares ("" for the default namespace), or false
// when the attribute declares nothing.
bool Declares(const pugi::xml_attribute& attribute, std::string_view* prefix) {
  QualifiedName name = SplitName(attribute.name());
  // A bare `xmlns="…"` binds the default namespace, which is kept under the empty prefix.
  if (name.prefix.empty() && name.local == "xmlns") {
    *prefix = {};
    return true;
  }
  // For `xmlns:svg="…"` the split gives prefix "xmlns" and local "svg", so "svg" is the prefix
  // bound. For `xlink:href` the prefix is not "xmlns", so nothing is declared.
  if (name.prefix != "xmlns") return false;
  *prefix = name.local;
  return true;
}

// The element's first attribute of that local name whose namespace, as
// `namespaceOf` finds it from the attribute's qualified name, is `space`.
template <typename NamespaceOfName>
std::optional<std::string_view> FindAttributeIn(const pugi::xml_node& element,
                                                std::string_view space, std::string_view local,
                                                NamespaceOfName namespaceOf) {
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    std::string_view name = attribute.name();
    // The local name is compared first, so a prefix is resolved only for candidates. The first
    // match in attribute order wins, even if another prefix bound to the same namespace comes
    // later.
    if (SplitName(name).local == local && namespaceOf(name) == space)
      return std::string_view(attribute.value());
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> Attribute(const pugi::xml_node& element, const char* name) {
  pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) return std::nullopt;
  return std::string_view(attribute.value());
}

// pugixml gives the offset of the name, just after the '<'.
size_t TagOffset(const pugi::xml_node& element) {
  return static_cast<size_t>(element.offset_debug()) - 1;
}

size_t NamespaceScope::Enter(const pugi::xml_node& element) {
  // The mark is the count of bindings before this element's own declarations, so Leave(mark) drops
  // exactly those.
  size_t mark = bindings_.size();
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    std::string_view prefix;
    if (Declares(attribute, &prefix)) bindings_.emplace_back(prefix, attribute.value());
  }
  return mark;
}

std::string_view NamespaceScope::Resolve(std::string_view prefix) const {
  // Searching from the back meets the innermost binding first, so a child's redeclaration of a
  // prefix shadows its ancestor's.
  for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding) {
    if (binding->first == prefix) return binding->second;
  }
  return {};
}

std::string_view NamespaceScope::AttributeNamespace(std::string_view name) const {
  QualifiedName split = SplitName(name);
  // An unprefixed attribute is in no namespace, whatever the default is. An `xmlns:`-prefixed one
  // is a declaration and is given none as well.
  if (split.prefix.empty() || split.prefix == "xmlns") return {};
  return Resolve(split.prefix);
}

std::optional<std::string_view> NamespaceScope::AttributeIn(const pugi::xml_node& element,
                                                            std::string_view space,
                                                            std::string_view local) const {
  return FindAttributeIn(element, space, local,
                         [this](std::string_view name) { return AttributeNamespace(name); });
}

std::string_view NamespaceOf(const pugi::xml_node& element) {
  return ResolveAt(element, SplitName(element.name()).prefix);
}

std::string_view AttributeNamespaceOf(const pugi::xml_node& element, std::string_view attribute) {
  QualifiedName name = SplitName(attribute);
  if (name.prefix.empty() || name.prefix == "xmlns") return {};
  return ResolveAt(element, name.prefix);
}

std::optional<std::string_view> AttributeInAt(const pugi::xml_node& element, std::string_view space,
                                              std::string_view local) {
  return FindAttributeIn(element, space, local, [&element](std::string_view name) {
    return AttributeNamespaceOf(element, name);
  });
}

std::string_view ResolveAt(const pugi::xml_node& element, std::string_view wanted) {
  // The climb starts at the element itself, so its own declarations win over its ancestors'. It
  // stops at the first node that is not an element, such as the document node.
  for (pugi::xml_node at = element; at && at.type() == pugi::node_element; at = at.parent()) {
    for (pugi::xml_attribute attribute = at.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
      std::string_view prefix;
      if (Declares(attribute, &prefix) && prefix == wanted) return attribute.value();
    }
  }
  // An unbound prefix gives empty, the same as no namespace.
  return {};
}

}  // namespace minihost::svg
