// The bounds that the host's Art suite gives: of a path, the tight bounds of
// its drawn curve; of a group, the union of its members'.
#pragma once

#include <optional>

#include "minihost/core/document/document.h"

namespace minihost {

// (left, top, right, bottom) with top >= bottom, rounded outwards to the Fixed
// grid; (0, 0, 0, 0) for a path without segments.
FixedRect PathBounds(const Art& path);
FixedRect ArtBounds(const Art& art);

// The union of the bounds of the selected paths (Document::SelectedPaths);
// nullopt when none is selected.
std::optional<FixedRect> SelectionBounds(const Document& document);

}  // namespace minihost
