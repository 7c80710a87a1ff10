// What one element of the XML tree says about itself: its attributes, and
// whether it is shown or locked. Only the SVG reader sees the tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "minihost/svg/read/style/style_sheet.h"

namespace minihost::svg {

// The element's own attribute, or nullopt when it has none.
std::optional<std::string_view> Attribute(const pugi::xml_node& element, const char* name);

// How the element itself says it is shown, as the cascade decides `display`
// and `visibility` from the style sheets, its style attribute and its
// presentation attributes.
struct ShownAs {
  bool displayNone = false;     // neither it nor anything in it is drawn
  std::optional<bool> visible;  // unset: as its parent, for visibility inherits
};
ShownAs HowShown(const pugi::xml_node& element, const StyleSheet& sheet);

// Locked by the drawing program that wrote it.
bool IsLocked(const pugi::xml_node& element);

}  // namespace minihost::svg
