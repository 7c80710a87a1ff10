// Shapes whose geometry an editor makes again from attributes of its own when
// it opens the file: Inkscape's arcs, stars, spirals and offsets, and paths
// with a live path effect of their own or of a group they are in (which draws
// each path in it from the path's inkscape:original-d). Their path data is
// what the drawing shows, and what turns; the attributes that would draw the
// old shape again go with the turn, as the editor's own conversion to a plain
// path drops them, and so does the effect of a group that holds a turned path.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "minihost/svg/read/xml_names.h"

namespace minihost::svg {

// The shape's attributes, by their names as the file writes them, that it
// gives up when it turns; none for most shapes. `underPathEffect`: a group it
// is in has a path effect.
std::vector<std::string> ShapeRegeneratingAttributes(const pugi::xml_node& shape,
                                                     const NamespaceScope& namespaces,
                                                     bool underPathEffect);

// The group's path effect attributes, which it gives up when a path in it
// turns; none for a group without one.
std::vector<std::string> GroupRegeneratingAttributes(const pugi::xml_node& group,
                                                     const NamespaceScope& namespaces);

}  // namespace minihost::svg
