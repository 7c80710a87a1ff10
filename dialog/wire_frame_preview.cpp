/*
 * Draws the dialog's wire-frame preview from whatever the three angle fields hold. DrawPreview
 * frames the area in black and copies the fixed points. It turns them with the filter's
 * MakeRotation and RotatePoint, projects them into a 100-unit square and joins them by the edge
 * table, drawing the last edge in the contrast colour. Unlike the filter, all three angles here
 * are divided by plus 360.
 */
#include "dialog/wire_frame_preview.h"

#include "filter/rotation.h"
#include "framework/suite_table.h"
#include "resources/resource_ids.h"

namespace {

constexpr Fixed kOne = 0x00010000;
constexpr Fixed kMinusOne = static_cast<Fixed>(0xFFFF0000);
constexpr Fixed kHalf = 0x00008000;
constexpr Fixed kMinusHalf = static_cast<Fixed>(0xFFFF8000);
constexpr Fixed kNineTenths = 0x0000E666;
constexpr Fixed kMinusSevenTenths = static_cast<Fixed>(0xFFFF4CCD);

constexpr Fixed kAreaSize = 0x00640000;  // 100
constexpr Fixed kTwo = 0x00020000;
constexpr Fixed kFocalFactor = 0x00026666;  // 2.4
constexpr Fixed kDepthShift = static_cast<Fixed>(0xFFFC0000);  // -4
constexpr Fixed kDegreesPerTurn = 0x01680000;

// The nearest whole pixel, halves upwards, as a signed 16-bit number.
int32_t Pixel(Fixed value) {
  // Adding in unsigned avoids signed overflow, and the shift then floors: 1.5 (0x18000) becomes 2
  // and -0.5 becomes 0.
  int32_t rounded = static_cast<int32_t>(static_cast<uint32_t>(value) + 0x8000u) >> 16;
  return static_cast<int16_t>(rounded);
}

}  // namespace

// Indices 0 to 3 are the square's corners, 4 to 7 the arrow, and 8 and 9 the depth axis.
const PreviewPoint PreviewPoints[kPreviewPointCount] = {
    {kMinusOne, kMinusOne, 0},  {kOne, kMinusOne, 0},        {kOne, kOne, 0},
    {kMinusOne, kOne, 0},       {kHalf, kHalf, 0},           {0, kNineTenths, 0},
    {kMinusHalf, kHalf, 0},     {0, kMinusSevenTenths, 0},   {0, 0, kMinusOne},
    {0, 0, kOne},
};

// The last edge, 8 to 9, is the depth axis, which is drawn in the contrast colour.
const PreviewEdge PreviewEdges[kPreviewEdgeCount] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 5}, {5, 7}, {8, 9},
};

extern "C" HostError HOST_API DrawPreview(ItemRef item, DrawerRef drawer) {
  const FixedMathSuite& m = *sFixedMath;
  DialogRef dialog = sADMItem->getDialog(item);
  Fixed angleX = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleXItem));
  Fixed angleY = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleYItem));
  Fixed angleZ = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleZItem));

  sADMItem->defaultDraw(item, drawer);
  PixelRect frame = {0, 0, 0, 0};
  sADMDrawer->getBoundsRect(drawer, &frame);
  // Insets the frame by one pixel on each side so the border stays inside the area.
  frame.left += 1;
  frame.top += 1;
  frame.right -= 1;
  frame.bottom -= 1;
  sADMDrawer->setColor(drawer, kBlackColour);
  sADMDrawer->drawRect(drawer, &frame);

  PreviewPoint points[kPreviewPointCount];
  // Copied because the table is const and the rotation works in place.
  for (int i = 0; i < kPreviewPointCount; ++i) points[i] = PreviewPoints[i];
  Fixed originX = m.fixedDiv(kAreaSize, kTwo);
  Fixed originY = m.fixedDiv(kAreaSize, kTwo);
  // The origin is at (50, 50) and the focal length is 50 × 2.4 = 120.
  Fixed focal = m.fixedMul(originY, kFocalFactor);

  Rotation rotation = MakeRotation(m.fixedDiv(angleX, kDegreesPerTurn), m.fixedDiv(angleY, kDegreesPerTurn),
                                   m.fixedDiv(angleZ, kDegreesPerTurn));
  for (PreviewPoint& p : points) RotatePoint(&p.x, &p.y, &p.z, rotation);
  for (PreviewPoint& p : points) ProjectPoint(&p.x, &p.y, &p.z, kDepthShift, focal, originX, originY);

  for (int e = 0; e < kPreviewEdgeCount; ++e) {
    const PreviewEdge& edge = PreviewEdges[e];
    sADMDrawer->setColor(drawer, e == kPreviewEdgeCount - 1 ? kContrastColour : kBlackColour);
    PixelPoint from = {frame.left + Pixel(points[edge.from].x), frame.top + Pixel(points[edge.from].y)};
    PixelPoint to = {frame.left + Pixel(points[edge.to].x), frame.top + Pixel(points[edge.to].y)};
    sADMDrawer->drawLine(drawer, &from, &to);
  }
  return 0;
}
