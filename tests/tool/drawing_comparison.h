// How far the points of a drawing's shapes moved between two versions of it.
#pragma once

#include <string>

namespace vantrel_test {

// The largest distance, in each shape's own user units or in page units,
// between a point of a shape in `before` and the same point in `after` (the
// same shapes, in the same order, with the same segments). Infinite when the
// shapes or their segments do not correspond.
enum class Units { User, Page };
double WorstPointDistance(const std::string& before, const std::string& after,
                          Units units = Units::User);

// The width on the page of the bounds of every visible shape of the drawing.
double SelectionWidth(const std::string& text);

// Two drawings drawn by librsvg into the same square of pixels, compared:
// how many pixels are drawn at all (not white) in the expected picture, how
// many differ visibly, and how many of those lie inside areas of the expected
// picture, away from its edges, where anti-aliasing cannot explain them.
struct PictureDifference {
  size_t drawn = 0;
  size_t differing = 0;
  size_t differingInside = 0;
};
PictureDifference ComparePictures(const std::string& expected, const std::string& actual,
                                  int size = 200);

}  // namespace vantrel_test
