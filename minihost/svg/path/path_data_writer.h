// A shape's paths as SVG path data, as they stand in the host's document:
// absolute commands, each point in the shape's own user space with the
// fewest decimals that read back to the very same Fixed point on the page.
#pragma once

#include <string>

#include "minihost/svg/svg_document.h"

namespace minihost::svg {

// Throws DrawingError at the shape when its coordinates cannot be written so
// that they read back exactly under its transform.
std::string PathDataText(const SvgShape& shape);

}  // namespace minihost::svg
