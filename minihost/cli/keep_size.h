// Showing the plug-in's turn at the selection's own size and place. The run
// scales the selection about its centre by 0.6 x its height / its width at
// depth 0 (and its arithmetic may overflow for a tall selection at steep
// angles); the host hands the plug-in the selection at a working scale of
// its own choosing, then maps every point the plug-in wrote back about the
// selection's centre by the inverse of both that scale and the run's own
// scale at depth 0. The plug-in's arithmetic is untouched: all angles 0 give
// back the input, a turn about Z alone is a plain turn in the page's plane,
// and turns about X and Y show the perspective at the drawing's own size.
#pragma once

#include <2geom/transforms.h>

#include <optional>

#include "host/host_types.h"
#include "minihost/core/document/document.h"

struct RotationParams;

namespace minihost::cli {

class KeepSize {
 public:
  // Moves the paths the filter will turn to the working scale for the
  // record's perspective, about the centre of their bounds. Nothing moves
  // when the selection is empty or has no width or height: the plug-in
  // refuses it as it stands.
  static KeepSize Prepare(Document& document, const RotationParams& record);

  // After the run, from the record as the run left it: maps every path the
  // plug-in wrote back to the drawing's own size and place. Returns false
  // when a point would leave the host's range.
  bool MapBack(Document& document, const RotationParams& record) const;

  // The working scale, 1 when nothing moved.
  double scale() const { return scale_; }

 private:
  double scale_ = 1;
  Geom::Point centre_{0, 0};  // of the selection's bounds, on the page
};

}  // namespace minihost::cli
