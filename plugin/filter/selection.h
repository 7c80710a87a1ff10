// The selected paths that the filter works on, and their common bounds.
#pragma once

#include "plugin/filter/rotation_params.h"

// On 0 the caller owns `list` (an array of `count` >= 1 art handles) and must
// dispose of it; on any other code the list is already disposed and `list` empty.
HostError GatherSelection(MdHandle* list, int32_t* count, int32_t* segmentTotal);

// Writes the union bounds of every listed art and their centre into `params`.
// Disposes of nothing.
HostError ComputeSelectionBounds(MdHandle list, int32_t count, RotationParams* params);

// Whether the bounds in `params` have no width or no height: then there is
// nothing to turn by (the frame would divide by a zero extent, or flatten the
// selection to a point).
bool SelectionIsFlat(const RotationParams& params);
