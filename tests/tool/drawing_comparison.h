// How far the points of a drawing's shapes moved between two versions of it.
#pragma once

#include <string>

namespace vantrel_test {

// The largest distance, in each shape's own user units or in page units,
// between a point of a shape in `before` and the same point in `after` (the
// same shapes, in the same order, with the same segments). Infinite when the
// shapes or their segments do not correspond.
enum class Units { User, Page };
double WorstPointDistance(const std::string& before, const std::string& after, Units units = Units::User);

// The width on the page of the bounds of every visible shape of the drawing.
double SelectionWidth(const std::string& text);

}  // namespace vantrel_test
