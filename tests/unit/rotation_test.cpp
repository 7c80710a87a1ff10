// The filter's geometry, run against the host's arithmetic.
#include <gtest/gtest.h>

#include <climits>

#include "minihost/core/suites/served_suites.h"
#include "plugin/filter/rotation.h"
#include "plugin/framework/suite_table.h"

namespace {

// Counts the divisions the plug-in's code asks for and delegates each one to the host's suite.
int divisions = 0;
extern "C" Fixed HOST_API CountingDiv(Fixed a, Fixed b) {
  ++divisions;
  return minihost::kFixedMathSuite.fixedDiv(a, b);
}

// Ignores the angle and returns whatever the test has set.
Fract givenFract = 0;
extern "C" Fract HOST_API GivenFract(Fixed) { return givenFract; }

class RotationTest : public ::testing::Test {
 protected:
  // Copies the host's suite so one entry can be swapped, and points the plug-in's sFixedMath at
  // the copy.
  void SetUp() override {
    suite_ = minihost::kFixedMathSuite;
    suite_.fixedDiv = CountingDiv;
    sFixedMath = &suite_;
    divisions = 0;
  }
  // suite_ goes away with the fixture, so the plug-in's pointer must not outlive it.
  void TearDown() override { sFixedMath = nullptr; }
  FixedMathSuite suite_;
};

constexpr Fixed kOne = 0x10000;
// A quarter turn: angles here are in turns, not radians.
constexpr Fixed kQuarter = 0x4000;

struct Point3 {
  Fixed x, y, z;
};

TEST_F(RotationTest, TurnsOfZero) {
  EXPECT_EQ(CosTurns(0), kOne);
  EXPECT_EQ(SinTurns(0), 0);
  Fixed x = 123456, y = -98765, z = 4242;
  RotatePoint(&x, &y, &z, MakeRotation(0, 0, 0));
  EXPECT_EQ(x, 123456);
  EXPECT_EQ(y, -98765);
  EXPECT_EQ(z, 4242);
}

TEST_F(RotationTest, QuarterTurnsMoveTheUnitVectors) {
  struct Case {
    const char* name;
    Fixed ax, ay, az;
    Point3 from, to;
  };
  const Case cases[] = {
      {"Z takes x to y", 0, 0, kQuarter, {kOne, 0, 0}, {0, kOne, 0}},
      {"Z takes y to -x", 0, 0, kQuarter, {0, kOne, 0}, {-kOne, 0, 0}},
      {"Y takes x to -z", 0, kQuarter, 0, {kOne, 0, 0}, {0, 0, -kOne}},
      {"X takes y to z", kQuarter, 0, 0, {0, kOne, 0}, {0, 0, kOne}},
      // X first, then Z: a point on the Z axis stays there.
      {"X then Z keeps y on z", kQuarter, 0, kQuarter, {0, kOne, 0}, {0, 0, kOne}},
      {"X then Z takes x to y", kQuarter, 0, kQuarter, {kOne, 0, 0}, {0, kOne, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Point3 p = c.from;
    RotatePoint(&p.x, &p.y, &p.z, MakeRotation(c.ax, c.ay, c.az));
    // π is held as 0x3243F and every step rounds: a few units in the last place.
    EXPECT_NEAR(p.x, c.to.x, 4);
    EXPECT_NEAR(p.y, c.to.y, 4);
    EXPECT_NEAR(p.z, c.to.z, 4);
  }
}

TEST_F(RotationTest, SinesAndCosinesRoundFromFractToFixedWithHalvesUpwards) {
  suite_.fixedSin = GivenFract;
  suite_.fixedCos = GivenFract;
  // A Fract has 30 fraction bits and a Fixed has 16, so 0x2000 is half a Fixed unit. 0.5 rounds to
  // 1, -0.5 to 0, 1.5 to 2 and -1.5 to -1.
  const struct {
    Fract fract;
    Fixed fixed;
  } cases[] = {
      {0x40000000, kOne}, {0x2000, 1},  {0x1FFF, 0},   {0x6000, 2},
      {-0x2000, 0},       {-0x2001, -1}, {-0x6000, -1}, {-0x40000000, -kOne},
  };
  for (const auto& c : cases) {
    givenFract = c.fract;
    EXPECT_EQ(SinTurns(kQuarter), c.fixed) << std::hex << c.fract;
    EXPECT_EQ(CosTurns(kQuarter), c.fixed) << std::hex << c.fract;
  }
}

TEST_F(RotationTest, ProjectionOfADepthShiftedToZeroLandsOnTheOriginWithoutDividing) {
  Fixed x = 5 * kOne, y = -7 * kOne, z = 4 * kOne;
  // The depth is z plus the shift, 4 − 4 = 0. The point lands on the centre (50, 60) with no
  // division by zero.
  ProjectPoint(&x, &y, &z, -4 * kOne, 3 * kOne, 50 * kOne, 60 * kOne);
  EXPECT_EQ(x, 50 * kOne);
  EXPECT_EQ(y, 60 * kOne);
  EXPECT_EQ(z, 0);
  EXPECT_EQ(divisions, 0);
}

TEST_F(RotationTest, ProjectionScalesByFocalOverDepth) {
  Fixed x = kOne, y = -kOne, z = 0;
  // The depth is 0 − 4 = −4, and the scale is focal over depth, 2 / −4 = −0.5. So x = 1 goes to 10
  // − 0.5 = 9.5 and y = −1 to 10.5.
  ProjectPoint(&x, &y, &z, -4 * kOne, 2 * kOne, 10 * kOne, 10 * kOne);
  EXPECT_EQ(z, -4 * kOne);
  EXPECT_EQ(x, 10 * kOne - kOne / 2);  // mirrored towards the other side of the origin
  EXPECT_EQ(y, 10 * kOne + kOne / 2);
  // One division for each of x and y.
  EXPECT_EQ(divisions, 2);
}

TEST_F(RotationTest, ExtremeOperandsPassThroughWithoutFault) {
  // Only the absence of a fault is checked for rotation and projection. Negation wraps, so INT_MIN
  // negates to itself.
  const Fixed extremes[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX};
  for (Fixed a : extremes) {
    for (Fixed b : extremes) {
      Fixed x = a, y = b, z = a;
      RotatePoint(&x, &y, &z, MakeRotation(a, b, a));
      ProjectPoint(&x, &y, &z, b, a, b, a);
      EXPECT_EQ(Negate(Negate(a)), a);
    }
  }
  EXPECT_EQ(Negate(INT_MIN), INT_MIN);
}

}  // namespace
