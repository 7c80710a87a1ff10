/*
 * Serves the art suite's bounds query: a null handle answers kBadArtError, and otherwise ArtBounds
 * computes the rectangle of the art.
 */
#include "minihost/core/document/art_bounds.h"
#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

HostError GetArtBounds(ArtHandle art, FixedRect* bounds) {
  if (HostError refused = Host::Current().calls().Enter(Op::ArtGetBounds)) return refused;
  if (art == nullptr) return kBadArtError;
  *bounds = ArtBounds(*Art::FromHandle(art));
  return 0;
}

}  // namespace

const ArtSuite kArtSuite = {.getArtBounds = Served<GetArtBounds>};

}  // namespace minihost
