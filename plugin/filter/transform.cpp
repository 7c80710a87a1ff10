#include "plugin/filter/transform.h"

#include "plugin/filter/fixed_constants.h"
#include "plugin/filter/rotation.h"
#include "plugin/filter/rotation_params.h"
#include "plugin/filter/selection.h"
#include "plugin/filter/wrapping_arithmetic.h"
#include "plugin/framework/suite_table.h"

namespace {

// What every point of a path shares, derived from the record once per path,
// as the record stands when the path begins.
struct PathFrame {
  Fixed centerX, centerY;
  Fixed halfExtent;  // div(E, 2.0)
  Rotation rotation;
  Fixed depthShift, focal;
  Fixed originX, originY;  // the half-width and the half of topToBottom
  Fixed left, top;
};

PathFrame MakeFrame(const RotationParams& params) {
  const FixedMathSuite& m = *sFixedMath;
  PathFrame frame;
  Fixed width = m.fixedAdd(params.boundsRight, Negate(params.boundsLeft));
  // The way from the top edge down to the bottom one, signed: negative for
  // every selection, since the host's y axis points up.
  Fixed topToBottom = m.fixedAdd(params.boundsBottom, Negate(params.boundsTop));
  Fixed halfWidth = m.fixedDiv(width, kTwo);
  Fixed halfTopToBottom = m.fixedDiv(topToBottom, kTwo);
  Fixed k = m.fixedAdd(m.fixedMul(params.perspective, kTenth), kHalf);
  // Negative with topToBottom, so that at the negative depth of the
  // projection the selection keeps its sides: it is not mirrored.
  frame.focal = m.fixedMul(m.fixedMul(halfTopToBottom, kFocalFactor), k);
  // The larger as signed values, not in magnitude.
  Fixed extent = width > topToBottom ? width : topToBottom;
  frame.halfExtent = m.fixedDiv(extent, kTwo);
  // The wire-frame preview projects its model mirrored left to right (a
  // positive focal length at a negative depth) and turns it by the angles as
  // typed. A mirror reverses turns about Y and Z but not about X, so the
  // selection, which is not mirrored, turns the opposite way about Y and Z:
  // then it turns on the page as the wire frame turns in the dialog.
  frame.rotation = MakeRotation(m.fixedDiv(params.angleX, kDegreesPerTurn),
                                m.fixedDiv(params.angleY, kMinusDegreesPerTurn),
                                m.fixedDiv(params.angleZ, kMinusDegreesPerTurn));
  frame.depthShift = m.fixedMul(kMinusFour, k);
  frame.centerX = params.centerX;
  frame.centerY = params.centerY;
  frame.originX = halfWidth;
  frame.originY = halfTopToBottom;
  frame.left = params.boundsLeft;
  frame.top = params.boundsTop;
  return frame;
}

void TransformPoint(FixedPoint* point, const PathFrame& frame) {
  const FixedMathSuite& m = *sFixedMath;
  Fixed x = m.fixedAdd(point->h, Negate(frame.centerX));
  Fixed y = m.fixedAdd(point->v, Negate(frame.centerY));
  x = m.fixedDiv(x, frame.halfExtent);
  y = m.fixedDiv(y, frame.halfExtent);
  Fixed z = 0;
  RotatePoint(&x, &y, &z, frame.rotation);
  ProjectPoint(&x, &y, &z, frame.depthShift, frame.focal, frame.originX, frame.originY);
  point->h = m.fixedAdd(x, frame.left);
  point->v = m.fixedAdd(y, frame.top);
}

}  // namespace

HostError TransformPath(FilterMessage* message, ArtHandle art, int32_t segmentsDone,
                        int32_t segmentTotal) {
  const PathFrame frame = MakeFrame(*RotationParamsOf(message));
  int16_t count = 0;
  HostError error = sPath->getPathSegmentCount(art, &count);
  if (error != 0) return error;
  for (int16_t s = 0; s < count; ++s) {
    PathSegment segment;
    error = sPath->getPathSegments(art, s, 1, &segment);
    if (error != 0) return error;
    TransformPoint(&segment.anchor, frame);
    TransformPoint(&segment.inTangent, frame);
    TransformPoint(&segment.outTangent, frame);
    error = sPath->setPathSegments(art, s, 1, &segment);
    if (error != 0) return error;
    sUser->updateProgress(WrappingSum(segmentsDone, s), segmentTotal);
  }
  return 0;
}

HostError TransformSelection(FilterMessage* message) {
  RotationParams* params = RotationParamsOf(message);
  // The host sends "AI Get Parameters" first; without a record there is nothing to run with.
  if (params == nullptr) return kNoParametersError;
  MdHandle list = nullptr;
  int32_t count = 0;
  int32_t segmentTotal = 0;
  HostError result = GatherSelection(&list, &count, &segmentTotal);
  if (result != 0) return result;
  result = ComputeSelectionBounds(list, count, params);
  // Refused before any point moves, as an empty selection is.
  if (result == 0 && SelectionIsFlat(*params)) result = kNoSelectionError;
  int32_t segmentsDone = 0;
  for (int32_t i = 0; i < count && result == 0; ++i) {
    ArtHandle art = static_cast<const ArtHandle*>(*list)[i];
    int16_t segments = 0;
    result = sPath->getPathSegmentCount(art, &segments);
    if (result == 0) result = TransformPath(message, art, segmentsDone, segmentTotal);
    if (result != 0) break;
    segmentsDone = WrappingSum(segmentsDone, segments);
    sUser->updateProgress(segmentsDone, segmentTotal);
    if (sUser->cancelled() != 0) result = kUserCancelledError;
  }
  sMdMemory->disposeHandle(list);
  return result;
}
