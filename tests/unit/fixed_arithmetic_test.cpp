// minihost's arithmetic and number text, to the host's rounding rules.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "minihost/core/fixed/fixed_arithmetic.h"
#include "minihost/core/fixed/fixed_text.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {
namespace {

TEST(FixedArithmeticTest, AddWraps) {
  EXPECT_EQ(FixedAdd(INT_MAX, 1), INT_MIN);
  EXPECT_EQ(FixedAdd(INT_MIN, -1), INT_MAX);
  EXPECT_EQ(FixedAdd(0x10000, 0x8000), 0x18000);
}

TEST(FixedArithmeticTest, MultiplyRoundsHalvesUpwardsAndSaturates) {
  struct Case {
    Fixed a, b, product;
  };
  const Case cases[] = {
      {0x10000, 0x10000, 0x10000},
      {1, 0x8000, 1},          // 0.5 units rounds up
      {-1, 0x8000, 0},         // -0.5 units rounds up, to 0
      {3, 0x8000, 2},          // 1.5 → 2
      {-3, 0x8000, -1},        // -1.5 → -1
      {1, 0x7FFF, 0},          // just below a half
      {0x7FFFFFFF, 0x20000, INT_MAX},
      {INT_MIN, 0x20000, INT_MIN},
      {INT_MIN, INT_MIN, INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedMul(c.a, c.b), c.product) << c.a << " × " << c.b;
}

TEST(FixedArithmeticTest, DivideRoundsHalvesAwayFromZeroAndSaturates) {
  struct Case {
    Fixed a, b, quotient;
  };
  const Case cases[] = {
      {0x10000, 0x20000, 0x8000},
      {3, 0x20000, 2},     // 1.5 → 2
      {-3, 0x20000, -2},   // -1.5 → -2
      {3, -0x20000, -2},
      {1, 0x30000, 0},     // 1/3 → 0
      {2, 0x30000, 1},     // 2/3 → 1
      {0, 0, INT_MAX},
      {5, 0, INT_MAX},
      {-5, 0, INT_MIN},
      {INT_MAX, 1, INT_MAX},
      {INT_MIN, 1, INT_MIN},
      {INT_MIN, -1, INT_MAX},
      {INT_MIN, INT_MIN, 0x10000},
  };
  for (const Case& c : cases) EXPECT_EQ(FixedDiv(c.a, c.b), c.quotient) << c.a << " / " << c.b;
}

// The suite watches for results that leave the range without changing any:
// its add, multiply and divide give what the host's rules give, edges and all.
TEST(FixedArithmeticTest, TheSuiteGivesTheSameResults) {
  const FixedMathSuite& suite = kFixedMathSuite;
  std::vector<Fixed> values = {0, 1, -1, 0x8000, -0x8000, 0x10000, -0x10000, 0x7FFF, 3, -3, 0x20000,
                               INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1, 0x40000000, -0x40000000};
  std::mt19937 random(20261212);
  for (int i = 0; i < 2000; ++i) values.push_back(static_cast<Fixed>(random()));
  for (Fixed a : values) {
    for (Fixed b : {values[static_cast<size_t>(random()) % values.size()], values[static_cast<size_t>(a & 15)]}) {
      ASSERT_EQ(suite.fixedAdd(a, b), FixedAdd(a, b)) << a << " + " << b;
      ASSERT_EQ(suite.fixedMul(a, b), FixedMul(a, b)) << a << " × " << b;
      ASSERT_EQ(suite.fixedDiv(a, b), FixedDiv(a, b)) << a << " / " << b;
    }
  }
}

// The definition in signed 64-bit steps, against the host's faster division on magnitudes.
TEST(FixedArithmeticTest, DivideFollowsTheSignedDefinitionOverRandomInputs) {
  auto reference = [](Fixed a, Fixed b) -> Fixed {
    int64_t numerator = static_cast<int64_t>(a) * 65536;
    int64_t quotient = numerator / b;
    int64_t remainder = numerator % b;
    if (2 * (remainder < 0 ? -remainder : remainder) >= (b < 0 ? -static_cast<int64_t>(b) : b)) {
      quotient += (numerator < 0) != (b < 0) ? -1 : 1;
    }
    return quotient > INT_MAX ? INT_MAX : (quotient < INT_MIN ? INT_MIN : static_cast<Fixed>(quotient));
  };
  std::mt19937 random(8);
  for (int i = 0; i < 2000000; ++i) {
    auto a = static_cast<Fixed>(random());
    auto b = static_cast<Fixed>(random());
    // Small divisors and exact halves too, where the rounding decides.
    if (i % 4 == 1) b >>= 16;
    if (i % 4 == 2) a = static_cast<Fixed>((static_cast<int64_t>(b) * (a % 1000) + b / 2) / 65536);
    if (b == 0) continue;
    ASSERT_EQ(FixedDiv(a, b), reference(a, b)) << a << " / " << b;
  }
}

// The rule: the Fract nearest to sin(x / 65536) · 2^30 as double precision gives it.
Fract RuleSin(Fixed x) { return static_cast<Fract>(std::round(std::sin(x / 65536.0) * 1073741824.0)); }
Fract RuleCos(Fixed x) { return static_cast<Fract>(std::round(std::cos(x / 65536.0) * 1073741824.0)); }

TEST(FixedArithmeticTest, SineAndCosineFollowTheRuleForEveryWholeDegreeAngleTheFilterTurns) {
  EXPECT_EQ(FixedSin(0), 0);
  EXPECT_EQ(FixedCos(0), 1 << 30);
  int inputs = 0;
  for (int degrees = -360; degrees <= 360; ++degrees) {
    // Degrees to turns by +360 and by -360, then turns to radians as the filter does it.
    for (Fixed perTurn : {0x1680000, static_cast<Fixed>(0xFE980000)}) {
      Fixed turns = FixedDiv(degrees * 65536, perTurn);
      Fixed radians = FixedMul(FixedMul(turns, 0x20000), 0x3243F);
      EXPECT_EQ(FixedSin(radians), RuleSin(radians)) << degrees;
      EXPECT_EQ(FixedCos(radians), RuleCos(radians)) << degrees;
      ++inputs;
    }
  }
  EXPECT_EQ(inputs, 1442);
}

// Where the double product lands exactly on a half, double precision has
// already rounded the true value onto the tie; the nearest Fract then follows
// the true value, which eleven more bits of precision settle.
void ExpectRule(Fract ours, Fract rule, double product, long double precise, Fixed x) {
  if (ours == rule) return;
  EXPECT_EQ(std::fabs(product - std::trunc(product)), 0.5) << "x = " << x;
  EXPECT_EQ(ours, static_cast<Fract>(std::llroundl(precise))) << "x = " << x;
}

TEST(FixedArithmeticTest, SineAndCosineFollowTheRuleOverRandomInputs) {
  std::mt19937 random(7);
  for (int i = 0; i < 1000000; ++i) {
    Fixed x = static_cast<Fixed>(random());
    double angle = x / 65536.0;
    ExpectRule(FixedSin(x), RuleSin(x), std::sin(angle) * 1073741824.0, std::sin(static_cast<long double>(angle)) * 1073741824.0L, x);
    ExpectRule(FixedCos(x), RuleCos(x), std::cos(angle) * 1073741824.0, std::cos(static_cast<long double>(angle)) * 1073741824.0L, x);
    ASSERT_LE(FixedSin(x), 1 << 30);
    ASSERT_GE(FixedCos(x), -(1 << 30));
  }
}

TEST(FixedArithmeticTest, UnionEnclosesBothInYUpOrder) {
  FixedRect a{0, 10, 5, 0};
  FixedRect b{-3, 4, 2, -6};
  UnionFixedRect(a, b, &a);
  EXPECT_EQ(a.left, -3);
  EXPECT_EQ(a.top, 10);
  EXPECT_EQ(a.right, 5);
  EXPECT_EQ(a.bottom, -6);
}

TEST(FixedTextTest, NumberToText) {
  const std::pair<Fixed, const char*> cases[] = {
      {0, "0"},           {-108 * 65536, "-108"}, {0x000C8000, "12.5"}, {0x00008000, "0.5"},
      {1, "0"},           {-1, "0"},              {0x00010003, "1"},    {0x0001000D, "1.0002"},
      {0x1680000, "360"}, {INT_MIN, "-32768"},    {INT_MAX, "32768"},   {0x0000199A, "0.1"},
      // 0.03125 and 0.09375 lie halfway between four-digit texts: halves go away from zero.
      {0x800, "0.0313"},  {-0x800, "-0.0313"},    {0x1800, "0.0938"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FixedToText(value), text) << value;
}

TEST(FixedTextTest, TextToNumber) {
  const std::pair<const char*, Fixed> cases[] = {
      {"0", 0},
      {"-108", -108 * 65536},
      {"  12.5 ", 0x000C8000},
      {"+3", 0x30000},
      {"0.1", 0x199A},
      {".5", 0x8000},
      {"7.", 0x70000},
      {"0.00000762939453125", 1},               // exactly half a unit: away from zero
      {"-0.00000762939453125", -1},
      {"0.00000762939453124999999999", 0},      // just below the half
      {"0.000007629394531250000000001", 1},
      {"40000", INT_MAX},
      {"-40000", INT_MIN},
      {"99999999999999999999999", INT_MAX},
      {"32767.99999", INT_MAX},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(TextToFixed(text), value) << text;
  for (const char* bad : {"", "  ", "-", ".", "1e3", "12a", "1.2.3", "- 5", "0x10"}) {
    EXPECT_EQ(TextToFixed(bad), std::nullopt) << bad;
  }
}

TEST(FixedTextTest, TextOfEveryValueReadsBackWithinAHalfDigit) {
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) {
    Fixed value = static_cast<Fixed>(random());
    std::optional<Fixed> back = TextToFixed(FixedToText(value));
    ASSERT_TRUE(back.has_value());
    EXPECT_LE(std::llabs(static_cast<long long>(*back) - value), 4) << value;
  }
}

}  // namespace
}  // namespace minihost
