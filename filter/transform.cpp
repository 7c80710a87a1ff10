/*
 * Does the filter's Go work. TransformSelection gathers the selected paths, stores their bounds in
 * the record through ComputeSelectionBounds and calls TransformPath for each. TransformPath
 * rewrites every segment's anchor and two tangents through the Path suite. Each point is moved
 * relative to the centre, scaled by half the larger side, rotated, projected and shifted back by
 * the top-left corner of the bounds.
 */
#include "filter/transform.h"

#include "filter/rotation.h"
#include "filter/rotation_params.h"
#include "filter/selection.h"
#include "filter/wrapping_arithmetic.h"
#include "framework/suite_table.h"

namespace {

constexpr Fixed kTwo = 0x20000;
constexpr Fixed kTenth = 0x1999;
constexpr Fixed kHalf = 0x8000;
constexpr Fixed kFocalFactor = 0x26666;  // 2.4
constexpr Fixed kMinusFour = static_cast<Fixed>(0xFFFC0000);
constexpr Fixed kDegreesPerTurn = 0x1680000;
constexpr Fixed kMinusDegreesPerTurn = static_cast<Fixed>(0xFE980000);

// What every point of a path shares, derived from the record once.
struct PathFrame {
  Fixed centerX, centerY;
  Fixed halfExtent;  // div(E, 2.0)
  Rotation rotation;
  Fixed depthShift, focal;
  Fixed originX, originY;  // halfWidth, halfHeight
  Fixed left, top;
};

// Y and Z are divided by minus 360 and X by plus 360. Example: bounds 200 wide and 100 high with
// perspective 5 give k of about 1, a focal length of about 50 × 2.4 = 120, a half-extent of 100
// and a depth shift of about −4.
PathFrame MakeFrame(const RotationParams& record) {
  const FixedMathSuite& m = *sFixedMath;
  PathFrame frame;
  Fixed width = m.fixedAdd(record.boundsRight, Negate(record.boundsLeft));
  Fixed height = m.fixedAdd(record.boundsBottom, Negate(record.boundsTop));
  Fixed halfWidth = m.fixedDiv(width, kTwo);
  Fixed halfHeight = m.fixedDiv(height, kTwo);
  Fixed k = m.fixedAdd(m.fixedMul(record.perspective, kTenth), kHalf);
  frame.focal = m.fixedMul(m.fixedMul(halfHeight, kFocalFactor), k);
  // The larger as signed values, not in magnitude.
  Fixed extent = width > height ? width : height;
  frame.halfExtent = m.fixedDiv(extent, kTwo);
  frame.rotation = MakeRotation(m.fixedDiv(record.angleX, kDegreesPerTurn),
                                m.fixedDiv(record.angleY, kMinusDegreesPerTurn),
                                m.fixedDiv(record.angleZ, kMinusDegreesPerTurn));
  frame.depthShift = m.fixedMul(kMinusFour, k);
  frame.centerX = record.centerX;
  frame.centerY = record.centerY;
  frame.originX = halfWidth;
  frame.originY = halfHeight;
  frame.left = record.boundsLeft;
  frame.top = record.boundsTop;
  return frame;
}

void TransformPoint(FixedPoint* point, const PathFrame& frame) {
  const FixedMathSuite& m = *sFixedMath;
  // Offsets from the record's centre, measured in units of half the larger side.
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
  // Built again for each path, but from the bounds stored before the loop, so all paths share one
  // frame.
  const PathFrame frame = MakeFrame(*RotationParamsOf(message));
  int16_t count = 0;
  HostError error = sPath->getPathSegmentCount(art, &count);
  if (error != 0) return error;
  for (int16_t s = 0; s < count; ++s) {
    PathSegment segment;
    // Reads, changes and writes back one segment at a time.
    error = sPath->getPathSegments(art, s, 1, &segment);
    if (error != 0) return error;
    TransformPoint(&segment.anchor, frame);
    TransformPoint(&segment.inTangent, frame);
    TransformPoint(&segment.outTangent, frame);
    error = sPath->setPathSegments(art, s, 1, &segment);
    if (error != 0) return error;
    // Progress within the path counts on from the segments of earlier paths.
    sUser->updateProgress(WrappingSum(segmentsDone, s), segmentTotal);
  }
  return 0;
}

HostError TransformSelection(FilterMessage* message) {
  RotationParams* record = RotationParamsOf(message);
  // The host sends "AI Get Parameters" first; without a record there is nothing to run with.
  if (record == nullptr) return kNoParametersError;
  MdHandle list = nullptr;
  int32_t count = 0;
  int32_t segmentTotal = 0;
  HostError result = GatherSelection(&list, &count, &segmentTotal);
  if (result != 0) return result;
  // If this fails the loop does not run, and the list is still disposed of below.
  result = ComputeSelectionBounds(list, count, record);
  int32_t segmentsDone = 0;
  for (int32_t i = 0; i < count && result == 0; ++i) {
    ArtHandle art = static_cast<const ArtHandle*>(*list)[i];
    int16_t segments = 0;
    // Counted again here so the running total can move past this path once it is done.
    result = sPath->getPathSegmentCount(art, &segments);
    if (result == 0) result = TransformPath(message, art, segmentsDone, segmentTotal);
    if (result != 0) break;
    segmentsDone = WrappingSum(segmentsDone, segments);
    sUser->updateProgress(segmentsDone, segmentTotal);
    // Cancelling is checked only between paths, so it never leaves a path half transformed.
    if (sUser->cancelled() != 0) result = kUserCancelledError;
  }
  sMdMemory->disposeHandle(list);
  return result;
}
