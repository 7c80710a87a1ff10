/*
 * Serves the drawer suite to an item's draw procedure. Each operation counts the call and finds
 * the Drawing that the dialog manager has open for the drawer. It then reads the bounds from it or
 * records a colour, line or rectangle into it.
 */
#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

template <typename Record>
HostError WithDrawing(Op op, DrawerRef drawer, Record record) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(op)) return refused;
  // A drawer is only found while its Draw call is running; afterwards the lookup gives null and
  // the call answers kBadParameterError.
  Drawing* drawing = host.dialogs().CurrentDrawing(drawer);
  if (drawing == nullptr) return kBadParameterError;
  record(*drawing);
  return 0;
}

HostError GetBoundsRect(DrawerRef drawer, PixelRect* bounds) {
  return WithDrawing(Op::DrawerGetBounds, drawer, [&](Drawing& d) { *bounds = d.bounds; });
}

HostError SetColor(DrawerRef drawer, int32_t colour) {
  return WithDrawing(Op::DrawerSetColor, drawer, [&](Drawing& d) { d.colour = colour; });
}

HostError DrawLine(DrawerRef drawer, const PixelPoint* from, const PixelPoint* to) {
  // Each line takes the colour set last, so SetColor must come before the lines it should colour.
  return WithDrawing(Op::DrawerDrawLine, drawer, [&](Drawing& d) { d.lines.push_back({*from, *to, d.colour}); });
}

HostError DrawRect(DrawerRef drawer, const PixelRect* rect) {
  return WithDrawing(Op::DrawerDrawRect, drawer, [&](Drawing& d) { d.rects.push_back({*rect, d.colour}); });
}

}  // namespace

// No operation names a fallback, so each answers an exception with the host's error code.
const ADMDrawerSuite kADMDrawerSuite = {
    .getBoundsRect = Served<GetBoundsRect>,
    .setColor = Served<SetColor>,
    .drawLine = Served<DrawLine>,
    .drawRect = Served<DrawRect>,
};

}  // namespace minihost
