// The viewport of a nested <svg>: its view box scaled and aligned into its
// place as preserveAspectRatio says, and what percentages inside it refer to.
#include <gtest/gtest.h>

#include "minihost/svg/read/shapes/viewport.h"

namespace vantrel_test {
namespace {

using minihost::svg::EstablishViewport;
using minihost::svg::ViewportAttributes;

TEST(ViewportTest, ViewBoxesAreScaledAndAligned) {
  struct Case {
    const char* name;
    ViewportAttributes attributes;
    double scaleX, scaleY, moveX, moveY;  // the transform to the parent's space
    double width, height;                 // the size inside
    bool drawsNothing;
  };
  // A place 100 wide and 50 high at (10, 20) for a view box 10 by 10 at (1, 2).
  auto place = [](const char* ratio) {
    return ViewportAttributes{"10", "20", "100", "50", "1 2 10 10", ratio ? std::optional<std::string_view>(ratio) : std::nullopt};
  };
  const Case cases[] = {
      {"xMidYMid meet by default", place(nullptr), 5, 5, 10 - 5 + 25, 20 - 10, 10, 10, false},
      {"xMinYMin meet", place("xMinYMin meet"), 5, 5, 10 - 5, 20 - 10, 10, 10, false},
      {"xMaxYMax, meet implied", place("xMaxYMax"), 5, 5, 10 - 5 + 50, 20 - 10, 10, 10, false},
      {"xMidYMax slice", place("xMidYMax slice"), 10, 10, 10 - 10, 20 - 20 - 50, 10, 10, false},
      {"none stretches", place("none"), 10, 5, 10 - 10, 20 - 10, 10, 10, false},
      {"defer is read past", place("defer xMinYMin slice"), 10, 10, 10 - 10, 20 - 20, 10, 10, false},
      {"nonsense is the default", place("xMinYMid stretch"), 5, 5, 10 - 5 + 25, 20 - 10, 10, 10, false},
      {"no view box: a move", {"10", "20", "100", "50", std::nullopt, std::nullopt}, 1, 1, 10, 20, 100, 50, false},
      {"percentages of the parent", {"10%", "50%", "50%", "25%", std::nullopt, std::nullopt}, 1, 1, 20, 50, 100, 25, false},
      {"a size of zero draws nothing", {"0", "0", "0", "50", "0 0 10 10", std::nullopt}, 1, 1, 0, 0, 0, 50, true},
      {"a view box of zero draws nothing", {"0", "0", "100", "50", "0 0 0 10", std::nullopt}, 1, 1, 0, 0, 100, 50, true},
      {"a negative size is the parent's", {"0", "0", "-5", "50", std::nullopt, std::nullopt}, 1, 1, 0, 0, 200, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    minihost::svg::EstablishedViewport viewport = EstablishViewport(c.attributes, {200, 100});
    EXPECT_DOUBLE_EQ(viewport.toParent[0], c.scaleX);
    EXPECT_DOUBLE_EQ(viewport.toParent[3], c.scaleY);
    EXPECT_DOUBLE_EQ(viewport.toParent[4], c.moveX);
    EXPECT_DOUBLE_EQ(viewport.toParent[5], c.moveY);
    EXPECT_DOUBLE_EQ(viewport.size.width, c.width);
    EXPECT_DOUBLE_EQ(viewport.size.height, c.height);
    EXPECT_EQ(viewport.drawsNothing, c.drawsNothing);
  }
}

}  // namespace
}  // namespace vantrel_test
