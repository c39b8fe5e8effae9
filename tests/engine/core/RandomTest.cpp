/*
 * Checks that Random repeats its sequence for a seed and that its draws stay in bounds and cover
 * the range. Float ranges accept their ends in either order, while int ranges exclude the maximum
 * and fall back to the minimum when there is no room. Seeds are fixed, so the statistical checks
 * give the same result on every run of the same build.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <set>
#include <vector>

namespace quench {
namespace {

// A mixed sequence, so every entry point takes part in the determinism checks.
std::vector<double> draw(Random& random, int n) {
  // Each round adds three numbers, so n = 200 gives 600. Floats and ints convert to double without
  // loss, which lets the sequences be compared exactly.
  std::vector<double> out;
  for (int i = 0; i < n; ++i) {
    out.push_back(random.value());
    out.push_back(random.range(-3.0f, 8.0f));
    out.push_back(random.range(0, 1000));
  }
  return out;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
  Random a(42);
  Random b(42);
  EXPECT_EQ(draw(a, 200), draw(b, 200));
}

TEST(RandomTest, ReseedRestartsTheSequence) {
  Random a(7);
  const auto first = draw(a, 50);
  // Moves the generator further on, so the reseed has to restart it from another state.
  draw(a, 10);
  a.reseed(7);
  EXPECT_EQ(draw(a, 50), first);
}

TEST(RandomTest, DifferentSeedsGiveDifferentSequences) {
  Random a(1);
  Random b(2);
  EXPECT_NE(draw(a, 50), draw(b, 50));
}

TEST(RandomTest, ValueStaysInTheUnitIntervalAndIsSpreadOverIt) {
  Random random(3);
  const int n = 100000;
  double sum = 0;
  int below = 0;
  for (int i = 0; i < n; ++i) {
    const float v = random.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    if (v < 0.25f) ++below;
  }
  // With 100000 draws the mean strays by about 0.001, so 0.01 leaves ample room for chance but
  // still shows a skewed spread.
  EXPECT_NEAR(sum / n, 0.5, 0.01);
  EXPECT_NEAR(static_cast<double>(below) / n, 0.25, 0.01);
}

// a and b are passed in the order given, while lo and hi are sorted: the swapped case calls
// range(5, -5) and expects -5 to 5.
struct FloatRangeCase {
  const char* name;
  float a;
  float b;
  float lo;  // the bounds every draw must stay within
  float hi;
};

class RandomFloatRangeTest : public ::testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomFloatRangeTest, StaysWithinBounds) {
  const auto& c = GetParam();
  Random random(11);
  float smallest = FLT_MAX;
  float largest = -FLT_MAX;
  for (int i = 0; i < 20000; ++i) {
    const float v = random.range(c.a, c.b);
    ASSERT_GE(v, c.lo) << c.name;
    ASSERT_LE(v, c.hi) << c.name;
    smallest = std::min(smallest, v);
    largest = std::max(largest, v);
  }
  // The draws cover the range, not just one corner of it (a point range covers trivially).
  const double width = static_cast<double>(c.hi) - c.lo;
  // Both extremes must come within 1% of the width: for -5 to 5, a draw at or below -4.9 and one
  // at or above 4.9. The width is a double because that of the whole float line overflows a float.
  EXPECT_LE(smallest - static_cast<double>(c.lo), width * 0.01) << c.name;
  EXPECT_LE(static_cast<double>(c.hi) - largest, width * 0.01) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RandomFloatRangeTest,
    ::testing::Values(FloatRangeCase{"unit", 0.0f, 1.0f, 0.0f, 1.0f},
                    FloatRangeCase{"symmetric", -5.0f, 5.0f, -5.0f, 5.0f},
                    FloatRangeCase{"swapped", 5.0f, -5.0f, -5.0f, 5.0f},
                    FloatRangeCase{"point", 2.5f, 2.5f, 2.5f, 2.5f},
                    FloatRangeCase{"tiny", 1.0f, 1.0000001f, 1.0f, 1.0000001f},
                    FloatRangeCase{"whole float line", -FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX}),
    [](const auto& info) {
      std::string name = info.param.name;
      // GoogleTest allows only letters, digits and underscores in these names, so "whole float
      // line" becomes "whole_float_line".
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

struct IntRangeCase {
  const char* name;
  int min;
  int maxExclusive;
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRangeTest, ReturnsEveryValueFromMinToBelowMax) {
  const auto& c = GetParam();
  Random random(5);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    const int v = random.range(c.min, c.maxExclusive);
    ASSERT_GE(v, c.min);
    ASSERT_LT(v, c.maxExclusive);
    seen.insert(v);
  }
  // With at most six possible values, 5000 draws all but surely hit each one; "negative" must
  // yield -3 to 1, five values.
  EXPECT_EQ(seen.size(), static_cast<size_t>(c.maxExclusive - c.min));
  EXPECT_EQ(*seen.begin(), c.min);
  EXPECT_EQ(*seen.rbegin(), c.maxExclusive - 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomIntRangeTest,
                         ::testing::Values(IntRangeCase{"die", 0, 6}, IntRangeCase{"negative", -3, 2},
                                         IntRangeCase{"single", 9, 10},
                                         IntRangeCase{"topOfInt", INT_MAX - 4, INT_MAX},
                                         IntRangeCase{"bottomOfInt", INT_MIN, INT_MIN + 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the float version, reversed bounds are not swapped: range(5, 3) gives 5.
TEST(RandomTest, IntRangeWithNoRoomReturnsMin) {
  Random random(8);
  const struct {
    int min;
    int max;
  } cases[] = {{5, 5}, {5, 3}, {INT_MAX, INT_MIN}, {-1, -1}};
  for (const auto& c : cases) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(random.range(c.min, c.max), c.min);
  }
}

// The width here is 2^32 - 1, too large for an int, so a width computed in int would overflow.
TEST(RandomTest, IntRangeOverTheWholeIntLineStaysInIt) {
  Random random(9);
  bool sawNegative = false;
  bool sawPositive = false;
  for (int i = 0; i < 1000; ++i) {
    const int v = random.range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    sawNegative |= v < 0;
    sawPositive |= v > 0;
  }
  EXPECT_TRUE(sawNegative);
  EXPECT_TRUE(sawPositive);
}

}  // namespace
}  // namespace quench
