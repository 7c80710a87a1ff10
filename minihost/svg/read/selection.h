// What is selected in a drawing: every visible shape, or the shapes that the
// given ids choose (an element, or a group or layer around it).
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "minihost/svg/read/tree_walk.h"

namespace minihost::svg {

struct Selection {
  // The text, images and clones among what is selected.
  std::vector<LeftAloneElement> leftAlone;
  // The first id asked for that no element has.
  std::optional<std::string> missingId;
};

// Marks the chosen shapes of `walked`; `ids` absent selects every one.
Selection SelectShapes(const pugi::xml_document& xml,
                       const std::optional<std::vector<std::string>>& ids, WalkedTree& walked);

}  // namespace minihost::svg
