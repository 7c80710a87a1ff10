#include "plugin/dialogs/wire_frame_preview.h"

#include "plugin/filter/fixed_constants.h"
#include "plugin/filter/rotation.h"
#include "plugin/framework/suite_table.h"
#include "plugin/resources/resource_ids.h"

namespace {

// The model's coordinates: the square's half-side is 1.0.
constexpr Fixed kOne = kFixedOne;
constexpr Fixed kMinusOne = static_cast<Fixed>(0xFFFF0000);
constexpr Fixed kMinusHalf = static_cast<Fixed>(0xFFFF8000);
constexpr Fixed kNineTenths = 0x0000E666;
constexpr Fixed kMinusSevenTenths = static_cast<Fixed>(0xFFFF4CCD);

constexpr Fixed kAreaSize = kPreviewSize * kFixedOne;

struct PreviewPoint {
  Fixed x, y, z;
};
struct PreviewEdge {
  int from, to;
};

// The nearest whole pixel, halves upwards, as a signed 16-bit number.
int32_t Pixel(Fixed value) {
  int32_t rounded = static_cast<int32_t>(static_cast<uint32_t>(value) + 0x8000u) >> 16;
  return static_cast<int16_t>(rounded);
}

constexpr int kPreviewPointCount = 10;
constexpr int kPreviewEdgeCount = 9;

const PreviewPoint PreviewPoints[kPreviewPointCount] = {
    {kMinusOne, kMinusOne, 0},  {kOne, kMinusOne, 0},        {kOne, kOne, 0},
    {kMinusOne, kOne, 0},       {kHalf, kHalf, 0},           {0, kNineTenths, 0},
    {kMinusHalf, kHalf, 0},     {0, kMinusSevenTenths, 0},   {0, 0, kMinusOne},
    {0, 0, kOne},
};

// The last edge, the depth axis, is drawn in the contrasting colour.
const PreviewEdge PreviewEdges[kPreviewEdgeCount] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 5}, {5, 7}, {8, 9},
};

}  // namespace

extern "C" HostError HOST_API DrawPreview(ItemRef item, DrawerRef drawer) {
  const FixedMathSuite& m = *sFixedMath;
  DialogRef dialog = sADMItem->getDialog(item);
  Fixed angleX = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleXItem));
  Fixed angleY = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleYItem));
  Fixed angleZ = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleZItem));

  sADMItem->defaultDraw(item, drawer);
  PixelRect frame = {0, 0, 0, 0};
  sADMDrawer->getBoundsRect(drawer, &frame);
  frame.left += 1;
  frame.top += 1;
  frame.right -= 1;
  frame.bottom -= 1;
  sADMDrawer->setColor(drawer, kBlackColour);
  sADMDrawer->drawRect(drawer, &frame);

  PreviewPoint points[kPreviewPointCount];
  for (int i = 0; i < kPreviewPointCount; ++i) points[i] = PreviewPoints[i];
  Fixed originX = m.fixedDiv(kAreaSize, kTwo);
  Fixed originY = m.fixedDiv(kAreaSize, kTwo);
  Fixed focal = m.fixedMul(originY, kFocalFactor);

  // All three angles turn the model in the sense they are typed; the Go run
  // says why it divides two of them by -360.
  Rotation rotation = MakeRotation(m.fixedDiv(angleX, kDegreesPerTurn), m.fixedDiv(angleY, kDegreesPerTurn),
                                   m.fixedDiv(angleZ, kDegreesPerTurn));
  for (PreviewPoint& p : points) RotatePoint(&p.x, &p.y, &p.z, rotation);
  // A positive focal length at a negative depth: the model is seen mirrored through the centre.
  for (PreviewPoint& p : points) ProjectPoint(&p.x, &p.y, &p.z, kMinusFour, focal, originX, originY);

  for (int e = 0; e < kPreviewEdgeCount; ++e) {
    const PreviewEdge& edge = PreviewEdges[e];
    sADMDrawer->setColor(drawer, e == kPreviewEdgeCount - 1 ? kContrastColour : kBlackColour);
    PixelPoint from = {frame.left + Pixel(points[edge.from].x), frame.top + Pixel(points[edge.from].y)};
    PixelPoint to = {frame.left + Pixel(points[edge.to].x), frame.top + Pixel(points[edge.to].y)};
    sADMDrawer->drawLine(drawer, &from, &to);
  }
  return 0;
}
