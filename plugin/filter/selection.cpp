/*
 * Collects the selected paths for the filter and derives their shared geometry. GatherSelection
 * lists them through the matching-art suite and totals their segments. ComputeSelectionBounds
 * reads that list and stores the union bounds and the centre in the record.
 */
#include "plugin/filter/selection.h"

#include "plugin/filter/fixed_constants.h"
#include "plugin/filter/wrapping_arithmetic.h"
#include "plugin/framework/suite_table.h"

HostError GatherSelection(MdHandle* list, int32_t* count, int32_t* segmentTotal) {
  *list = nullptr;
  *count = 0;
  // Mask and value are both the selected attribute, so each art type matches only when it is
  // selected.
  MatchSpec specs[2];
  specs[0].artType = kPathArtType;
  specs[0].attrMask = kArtSelectedAttribute;
  specs[0].attrValue = kArtSelectedAttribute;
  specs[1].artType = kSpecialPathArtType;
  specs[1].attrMask = kArtSelectedAttribute;
  specs[1].attrValue = kArtSelectedAttribute;

  HostError result = sMatchingArt->getMatchingArt(specs, 2, list, count);
  // A successful call that matches nothing counts as no selection.
  if (result == 0 && *count <= 0) result = kNoSelectionError;
  if (result == 0) {
    const ArtHandle* art = static_cast<const ArtHandle*>(**list);
    int32_t total = 0;
    // The loop stops at the first failing count, and the list is then disposed below.
    for (int32_t i = 0; i < *count && result == 0; ++i) {
      int16_t segments = 0;
      result = sPath->getPathSegmentCount(art[i], &segments);
      total = WrappingSum(total, segments);
    }
    if (result == 0) {
      *segmentTotal = total;
      return 0;
    }
  }
  if (*list != nullptr) sMdMemory->disposeHandle(*list);
  *list = nullptr;
  return result;
}

HostError ComputeSelectionBounds(MdHandle list, int32_t count, RotationParams* params) {
  const ArtHandle* art = static_cast<const ArtHandle*>(*list);
  FixedRect accumulator = {0, 0, 0, 0};
  for (int32_t i = 0; i < count; ++i) {
    FixedRect bounds;
    HostError error = sArt->getArtBounds(art[i], &bounds);
    if (error != 0) return error;
    // The first bounds seed the union, which would otherwise also take in the zero rectangle's
    // corner at the origin.
    if (i == 0) {
      accumulator = bounds;
    } else {
      error = sFixedMath->unionFixedRect(&accumulator, &bounds, &accumulator);
      if (error != 0) return error;
    }
  }
  // The centre lies halfway between the edges: left 10 and right 50 give 30.
  params->centerX = sFixedMath->fixedDiv(WrappingSum(accumulator.left, accumulator.right), kTwo);
  params->centerY = sFixedMath->fixedDiv(WrappingSum(accumulator.top, accumulator.bottom), kTwo);
  params->boundsLeft = accumulator.left;
  params->boundsTop = accumulator.top;
  params->boundsRight = accumulator.right;
  params->boundsBottom = accumulator.bottom;
  return 0;
}

bool SelectionIsFlat(const RotationParams& params) {
  return params.boundsLeft == params.boundsRight || params.boundsTop == params.boundsBottom;
}
