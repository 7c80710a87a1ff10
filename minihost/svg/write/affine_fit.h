// The affine map that best carries one set of points onto another, by least
// squares: exact when one is an affine image of the other.
#pragma once

#include <2geom/affine.h>
#include <2geom/point.h>

#include <vector>

namespace minihost::svg {

// `from` and `to` pair up by index. Points all on one line leave the map
// across the line open: then the closest turn and uniform scale is taken.
//
// `precision` is how far apart two points of `to` can be told, relative to
// the extent of `from`: what the fit says beyond it is noise, and the map is
// rounded to it (its linear part, and its move of the points' centre, each
// to a power of two), so that a turn by nothing fits as no turn at all and a
// quarter turn as a quarter turn.
Geom::Affine BestFitAffine(const std::vector<Geom::Point>& from, const std::vector<Geom::Point>& to,
                           double precision);

}  // namespace minihost::svg
