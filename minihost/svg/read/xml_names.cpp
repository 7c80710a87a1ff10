#include "minihost/svg/read/xml_names.h"

#include <cstring>

namespace minihost::svg {

namespace {

// The prefix an attribute declares ("" for the default namespace), or false
// when the attribute declares nothing.
bool Declares(const pugi::xml_attribute& attribute, std::string_view* prefix) {
  const char* name = attribute.name();
  if (std::strncmp(name, "xmlns", 5) != 0) return false;
  if (name[5] == 0) {
    *prefix = {};
    return true;
  }
  if (name[5] != ':') return false;
  *prefix = std::string_view(name + 6);
  return true;
}

}  // namespace

QualifiedName SplitName(std::string_view name) {
  size_t colon = name.find(':');
  if (colon == std::string_view::npos) return {{}, name};
  return {name.substr(0, colon), name.substr(colon + 1)};
}

size_t NamespaceScope::Enter(const pugi::xml_node& element) {
  size_t mark = bindings_.size();
  for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
    std::string_view prefix;
    if (Declares(attribute, &prefix)) bindings_.emplace_back(prefix, attribute.value());
  }
  return mark;
}

std::string_view NamespaceScope::Resolve(std::string_view prefix) const {
  for (auto binding = bindings_.rbegin(); binding != bindings_.rend(); ++binding) {
    if (binding->first == prefix) return binding->second;
  }
  return {};
}

std::string_view NamespaceOf(const pugi::xml_node& element) {
  std::string_view wanted = SplitName(element.name()).prefix;
  for (pugi::xml_node at = element; at && at.type() == pugi::node_element; at = at.parent()) {
    for (pugi::xml_attribute attribute = at.first_attribute(); attribute; attribute = attribute.next_attribute()) {
      std::string_view prefix;
      if (Declares(attribute, &prefix) && prefix == wanted) return attribute.value();
    }
  }
  return {};
}

}  // namespace minihost::svg
