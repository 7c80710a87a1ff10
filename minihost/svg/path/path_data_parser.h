// A fast reader of SVG path data that drives a lib2geom PathSink with the
// same calls, in the same order and with the same numbers as lib2geom's own
// parser, which reads at a tenth of the speed drawings of millions of
// segments need. Tests hold the two to agreement.
#pragma once

#include <2geom/path-sink.h>

#include <string_view>

namespace minihost::svg {

// Throws DrawingError ("invalid path data") at the first thing that is not
// path data, naming the element whose start tag is at `elementOffset`.
void ParsePathDataInto(std::string_view data, Geom::PathSink& sink, size_t elementOffset);

}  // namespace minihost::svg
