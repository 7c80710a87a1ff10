/*
 * Reads properties straight off a pugixml element. A property set in the style attribute wins over
 * the attribute of the same name, and ResolveStyle folds those values down from the outermost
 * element to this one. The string views returned point into the pugixml document and last only as
 * long as it does.
 */
#include "minihost/svg/element_properties.h"

#include <cstring>
#include <vector>

#include "minihost/svg/svg_values.h"

namespace minihost::svg {

std::optional<std::string_view> Attribute(const pugi::xml_node& element, const char* name) {
  pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) return std::nullopt;
  return std::string_view(attribute.value());
}

std::optional<std::string> StyleProperty(const pugi::xml_node& element, const char* name) {
  if (std::optional<std::string_view> style = Attribute(element, "style")) {
    std::string_view rest = *style;
    size_t nameLength = std::strlen(name);
    std::optional<std::string> found;
    while (!rest.empty()) {
      size_t end = rest.find(';');
      std::string_view declaration = rest.substr(0, end);
      // The last declaration has no ';' after it, so npos empties rest and ends the loop; an empty
      // declaration from ';;' is skipped because it has no colon.
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      size_t colon = declaration.find(':');
      if (colon == std::string_view::npos) continue;
      std::string_view key = Trim(declaration.substr(0, colon));
      // Keys must match exactly after trimming, so 'Fill' does not match 'fill'.
      if (key.size() != nameLength || key.compare(0, nameLength, name) != 0) continue;
      // Later declarations overwrite earlier ones: 'fill:red;fill:blue' gives 'blue'.
      found = std::string(Trim(declaration.substr(colon + 1)));
    }
    if (found) return found;
  }
  // Reached only when the style attribute is missing or does not set the property.
  if (std::optional<std::string_view> value = Attribute(element, name)) return std::string(Trim(*value));
  return std::nullopt;
}

bool IsHidden(const pugi::xml_node& element) {
  std::optional<std::string> display = StyleProperty(element, "display");
  std::optional<std::string> visibility = StyleProperty(element, "visibility");
  // Looks only at the element itself; a hidden ancestor does not make it hidden here.
  return (display && *display == "none") ||
         (visibility && (*visibility == "hidden" || *visibility == "collapse"));
}

bool IsLocked(const pugi::xml_node& element) {
  std::optional<std::string_view> insensitive = Attribute(element, "sodipodi:insensitive");
  // Any other value, or no attribute at all, means not locked.
  return insensitive && (*insensitive == "true" || *insensitive == "1");
}

ShapeStyle ResolveStyle(const pugi::xml_node& element) {
  // Inherited properties: the nearest element that sets one decides it.
  std::vector<pugi::xml_node> chain;
  // Collects the element and its ancestors up to the document node, which is not an element and
  // stops the walk.
  for (pugi::xml_node at = element; at && at.type() == pugi::node_element; at = at.parent()) chain.push_back(at);
  ShapeStyle style;
  // Walks root first, so a nearer element's value replaces an outer one's.
  for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
    if (auto fill = StyleProperty(*at, "fill")) style.fill = ParsePaint(*fill);
    if (auto stroke = StyleProperty(*at, "stroke")) style.stroke = ParsePaint(*stroke);
    // A width that cannot be parsed falls back to 1.
    if (auto width = StyleProperty(*at, "stroke-width")) style.strokeWidth = ParseLength(*width, 100).value_or(1);
    if (auto rule = StyleProperty(*at, "fill-rule")) style.evenOdd = *rule == "evenodd";
    // Opacity is not inherited but multiplies down the tree.
    if (auto opacity = StyleProperty(*at, "opacity")) style.opacity *= ParseLength(*opacity).value_or(1);
  }
  // A group at opacity 0.5 holding a shape at 0.5 gives 0.25, multiplied onto ShapeStyle's
  // starting opacity.
  return style;
}

}  // namespace minihost::svg
