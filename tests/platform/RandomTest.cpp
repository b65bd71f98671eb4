#include "platform/Random.hpp"

#include <gtest/gtest.h>

#include <climits>

using engine::Random;

TEST(Random, IntegerDrawsExcludeTheUpperBoundAndFractionsReachBothEnds) {
  // A fixed seed repeats the same 2000 draws in each run.
  Random r(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawLow |= v == 0;
    sawHigh |= v == 2;
    const float f = r.Range(0.8f, 1.2f);
    ASSERT_GE(f, 0.8f);
    ASSERT_LE(f, 1.2f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range returns its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(Random, SameSeedSameRunAndScriptedValuesComeFirst) {
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  // The second value is out of range on purpose: 99 becomes 2.
  a.ScriptInts({2, 99});
  a.ScriptFloats({1.0f});
  EXPECT_EQ(a.Range(0, 3), 2);
  EXPECT_EQ(a.Range(0, 3), 2);  // clamped into [0, 3)
  EXPECT_FLOAT_EQ(a.Value(), 1.0f);
}

// The numbers of seed 1, whichever standard library the game is built with (a standard
// distribution draws others with libc++ than with libstdc++, and others again across versions).
TEST(Random, ASeedDrawsTheSameNumbersWithEveryStandardLibrary) {
  struct Draw {
    int min, max, value;
  };
  const Draw draws[] = {{0, 2, 1},
                        {1, 3, 2},
                        {1, 4, 1},
                        {0, 100, 68},
                        {-5, 5, -2},
                        {0, 1000000, 290313},
                        {INT_MIN, INT_MAX, -848975157},
                        {-(1 << 30), (1 << 30) + 1, 1069620868},
                        {0, 7, 0},
                        {10, 11, 10},
                        {0, 3, 2},
                        {-1000, 0, -751}};
  Random r(1);
  for (const Draw& d : draws) EXPECT_EQ(r.Range(d.min, d.max), d.value) << "[" << d.min << ", " << d.max << ")";
  EXPECT_FLOAT_EQ(r.Range(0.0f, 1.0f), 0.186260179f);
  EXPECT_EQ(r.Range(0, 100), 43);
}

// Over a span of 3 x 2^30 a plain remainder would land in the first third half of the time.
TEST(Random, AWideSpanIsDrawnEvenly) {
  Random r(3);
  int firstThird = 0;
  const int n = 30000;
  for (int i = 0; i < n; ++i) firstThird += r.Range(INT_MIN, 1 << 30) < -(1 << 30);
  EXPECT_NEAR(firstThird, n / 3, n / 100);
}
