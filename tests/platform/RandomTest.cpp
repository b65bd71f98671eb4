/*
 * Checks the bounds of random draws, that equal seeds repeat, and that scripted values go first.
 */
#include "platform/Random.hpp"

#include <gtest/gtest.h>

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
