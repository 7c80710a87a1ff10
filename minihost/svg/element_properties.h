// What one element of the XML tree says about itself: its attributes, its
// style properties, whether it hides or locks what it holds, and the fill and
// stroke it inherits. Only the SVG reader sees the tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "minihost/svg/shape_style.h"

namespace minihost::svg {

// The element's own attribute, or nullopt when it has none.
std::optional<std::string_view> Attribute(const pugi::xml_node& element, const char* name);

// A property from the `style` attribute, else from the attribute of that name.
std::optional<std::string> StyleProperty(const pugi::xml_node& element, const char* name);

// `display: none` or `visibility: hidden` (or `collapse`) on the element itself.
bool IsHidden(const pugi::xml_node& element);

// Locked by the drawing program that wrote it.
bool IsLocked(const pugi::xml_node& element);

// Fill, stroke, their width and opacity, as the element inherits them.
ShapeStyle ResolveStyle(const pugi::xml_node& element);

}  // namespace minihost::svg
