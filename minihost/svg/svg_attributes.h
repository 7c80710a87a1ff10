// Reading SVG attribute values: transforms, lengths, number lists and style properties.
#pragma once

#include <2geom/affine.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace minihost::svg {

// The transform list of a `transform` attribute; nullopt when it is malformed.
std::optional<Geom::Affine> ParseTransform(std::string_view text);

// A length in user units: a number with an optional unit (px, pt, pc, mm, cm, in,
// em, ex, or % of `percentOf`); nullopt when it is no length.
std::optional<double> ParseLength(std::string_view text, double percentOf = 0);

// Numbers separated by spaces or commas, as far as they read.
std::vector<double> ParseNumberList(std::string_view text);

// A property from the `style` attribute, else from the attribute of that name.
std::optional<std::string> StyleProperty(const pugi::xml_node& element, const char* name);

// The element's own attribute, or nullopt when it has none.
std::optional<std::string_view> Attribute(const pugi::xml_node& element, const char* name);

}  // namespace minihost::svg
