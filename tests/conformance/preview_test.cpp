// The wire-frame preview, drawn by the plug-in into the recording drawer.
#include <map>
#include <optional>

#include "tests/conformance/document_fixture.h"

namespace vantrel_test {
namespace {

using minihost::Drawing;
using minihost::UserAction;

// This is the item id of the preview drawing area in dialog 16100.
constexpr uint16_t kPreviewArea = 1002;

// A point's pixel offset from the frame's top-left corner.
struct Position {
  int h, v;
};

// The model's edges, by point index, in drawing order.
const std::pair<int, int> kEdges[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 5}, {5, 7}, {8, 9}};

// The fixture uses the same selected polyline as the parameters tests, so GetParameters opens the
// dialog.
class PreviewTest : public FilterTest {
 protected:
  void SetUp() override {
    FilterTest::SetUp();
    SelectedPolyline({P(0, 0), P(10, 10)}, false);
  }
  // Opens the dialog, types the angles, presses Preview and cancels.
  const Drawing& PreviewAfter(std::vector<UserAction> actions) {
    // Escape is appended so every script cancels. The returned drawing refers into the host's
    // session list.
    actions.push_back(UserAction::Escape());
    host().dialogs().QueueScript(actions);
    EXPECT_EQ(host().GetParameters(filter_), kUserCancelledError);
    const minihost::ModalSession& session = host().dialogs().sessions().back();
    EXPECT_EQ(session.resourceId, 16100);
    EXPECT_FALSE(session.drawings.empty());
    return session.drawings.back();
  }
  // Fields 3, 5 and 6 are the angle X, Y and Z fields.
  static std::vector<UserAction> Angles(const char* x, const char* y, const char* z) {
    return {UserAction::TypeInto(3, x), UserAction::TypeInto(5, y), UserAction::TypeInto(6, z)};
  }
};

TEST_F(PreviewTest, ModelPositionsForQuarterTurnsAboutEachAxis) {
  struct Case {
    const char* x;
    const char* y;
    const char* z;
    std::map<int, Position> points;  // relative to the inset frame's top-left corner
  };
  // Only the listed points are checked. A 90-degree Z turn, for example, moves point 0 from (80,
  // 80) to (20, 80).
  const Case cases[] = {
      {"0", "0", "0",
       {{0, {80, 80}}, {1, {20, 80}}, {2, {20, 20}}, {3, {80, 20}}, {4, {35, 35}}, {5, {50, 23}},
        {6, {65, 35}}, {7, {50, 71}}, {8, {50, 50}}, {9, {50, 50}}}},
      {"90", "0", "0",
       {{0, {74, 50}}, {1, {26, 50}}, {2, {10, 50}}, {3, {90, 50}}, {8, {50, 20}}, {9, {50, 80}}}},
      {"0", "90", "0",
       {{0, {50, 90}}, {1, {50, 74}}, {2, {50, 26}}, {3, {50, 10}}, {8, {80, 50}}, {9, {20, 50}}}},
      {"0", "0", "90",
       {{0, {20, 80}}, {1, {20, 20}}, {2, {80, 20}}, {3, {80, 80}}, {5, {77, 50}}, {7, {29, 50}},
        {8, {50, 50}}, {9, {50, 50}}}},
      // The arrow's barbs, points 4 and 6, land on exactly 35.5: a half goes to the next pixel.
      {"-336.7875", "0", "0", {{4, {34, 36}}, {5, {50, 23}}, {6, {66, 36}}, {8, {50, 40}}, {9, {50, 65}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + ", " + c.y + ", " + c.z);
    std::vector<UserAction> actions = Angles(c.x, c.y, c.z);
    actions.push_back(UserAction::Press(1000));
    const Drawing& drawing = PreviewAfter(actions);
    EXPECT_EQ(drawing.itemId, kPreviewArea);
    EXPECT_TRUE(drawing.defaultLook);
    // The 100 × 100 area with its frame one unit inside.
    EXPECT_EQ(drawing.bounds.right, 100);
    EXPECT_EQ(drawing.bounds.bottom, 100);
    ASSERT_EQ(drawing.rects.size(), 1u);
    EXPECT_EQ(drawing.rects[0].rect.left, 1);
    EXPECT_EQ(drawing.rects[0].rect.top, 1);
    EXPECT_EQ(drawing.rects[0].rect.right, 99);
    EXPECT_EQ(drawing.rects[0].rect.bottom, 99);
    EXPECT_EQ(drawing.rects[0].colour, 0);
    // There are nine lines, one per kEdges pair in order. The last edge, 8 to 9, is drawn in
    // colour 1 and the rest in colour 0.
    ASSERT_EQ(drawing.lines.size(), 9u);
    for (size_t e = 0; e < 9; ++e) {
      SCOPED_TRACE("edge " + std::to_string(e));
      const minihost::DrawnLine& line = drawing.lines[e];
      EXPECT_EQ(line.colour, e == 8 ? 1 : 0);
      // Expected positions are measured from the frame's corner at (1, 1), so each is shifted by
      // one. Point 0 at zero angles, (80, 80), is therefore drawn at (81, 81).
      auto expect = [&](int point, const PixelPoint& drawn) {
        auto known = c.points.find(point);
        if (known == c.points.end()) return;
        EXPECT_EQ(drawn.h, 1 + known->second.h) << "point " << point;
        EXPECT_EQ(drawn.v, 1 + known->second.v) << "point " << point;
      };
      expect(kEdges[e].first, line.from);
      expect(kEdges[e].second, line.to);
    }
  }
}

TEST_F(PreviewTest, PerspectiveFieldAloneChangesNothingDrawn) {
  std::vector<UserAction> plain = Angles("30", "20", "10");
  plain.push_back(UserAction::Press(1000));
  std::vector<UserAction> withPerspective = Angles("30", "20", "10");
  withPerspective.push_back(UserAction::TypeInto(9, "100"));
  withPerspective.push_back(UserAction::Press(1000));
  // The lines are copied out before the second dialog runs, so the comparison does not depend on
  // the first reference staying valid.
  std::vector<minihost::DrawnLine> first = PreviewAfter(plain).lines;
  std::vector<minihost::DrawnLine> second = PreviewAfter(withPerspective).lines;
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].from.h, second[i].from.h);
    EXPECT_EQ(first[i].from.v, second[i].from.v);
    EXPECT_EQ(first[i].to.h, second[i].to.h);
    EXPECT_EQ(first[i].to.v, second[i].to.v);
  }
}

TEST_F(PreviewTest, RepaintAfterCoverDrawsFromTheFieldsAsTheyStand) {
  std::vector<UserAction> actions = Angles("0", "0", "90");
  // Covering and then uncovering forces a repaint without pressing Preview.
  actions.push_back(UserAction::Cover());
  actions.push_back(UserAction::Uncover());
  const Drawing& drawing = PreviewAfter(actions);
  // Without Preview, the repaint already shows the typed Z turn: point 0 at (20, 80).
  EXPECT_EQ(drawing.lines[0].from.h, 1 + 20);
  EXPECT_EQ(drawing.lines[0].from.v, 1 + 80);
  const minihost::ModalSession& session = host().dialogs().sessions().back();
  EXPECT_EQ(session.drawings.size(), 2u);  // on opening, and after uncovering
  // The drawing made on opening, with zero angles, still has point 0 at (80, 80).
  EXPECT_EQ(session.drawings[0].lines[0].from.h, 1 + 80);
}

}  // namespace
}  // namespace vantrel_test
